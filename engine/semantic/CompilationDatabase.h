// A build's compile_commands.json, read by libclang, which also makes up a
// command for a file the build does not list (a header) from the command of
// the listed file most like it.
#pragma once

#include "ClangLibrary.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kestrin::semantic {

struct CompileCommand {
    std::string file;                    // as listed; absolute, or relative to directory
    std::string directory;               // where the build runs it
    std::vector<std::string> arguments;  // the whole command, the compiler first
};

class CompilationDatabase {
public:
    // Reads folder/compile_commands.json. Throws std::runtime_error naming
    // the file and the cause.
    CompilationDatabase(const ClangLibrary& clang, const std::filesystem::path& folder);
    ~CompilationDatabase();
    CompilationDatabase(const CompilationDatabase&) = delete;
    CompilationDatabase& operator=(const CompilationDatabase&) = delete;

    // The command for file (the first, when the build compiles it more than
    // once); nullopt for a file no command covers.
    std::optional<CompileCommand> CommandFor(const std::string& file) const;
    // Every listed command, in the file's order.
    std::vector<CompileCommand> AllCommands() const;
    // The files the commands compile, each once, absolute, in the file's order.
    std::vector<std::string> ListedFiles() const;

    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::vector<CompileCommand> Commands(CXCompileCommands commands) const;

    const ClangLibrary& clang_;
    std::filesystem::path folder_;
    CXCompilationDatabase database_;
    mutable std::mutex mutex_;  // libclang promises nothing about queries from several threads
};

}  // namespace kestrin::semantic
