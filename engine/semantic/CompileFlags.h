// The compile options each source is parsed with: those of the build's
// compile command for it (given folder, or found above the source), else
// the language's defaults; then the options the user added.
#pragma once

#include "ClangLibrary.h"
#include "CompilationDatabase.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kestrin::semantic {

struct ChosenFlags {
    std::vector<std::string> arguments;  // as SemanticParser::Read takes them
    // Where they come from, for messages: the compile_commands.json, or
    // empty for the defaults.
    std::string origin;
};

class CompileFlags {
public:
    // commandsFolder: --compile-commands; absent: looked for above each
    // source. extra: --clang-arg, checked with AreParsingArguments already.
    CompileFlags(const ClangLibrary& clang, std::optional<std::filesystem::path> commandsFolder,
                 std::vector<std::string> extra);

    // Throws std::runtime_error naming the compile_commands.json that could
    // not be read. path empty: a source with no file (standard input).
    ChosenFlags For(const std::string& path);

    // The database of the folder given or found for path; nullptr when there
    // is none. Throws as For does.
    std::shared_ptr<const CompilationDatabase> DatabaseFor(const std::string& path);

private:
    const ClangLibrary& clang_;
    std::optional<std::filesystem::path> commandsFolder_;
    std::vector<std::string> extra_;
    std::mutex mutex_;
    std::map<std::filesystem::path, std::shared_ptr<const CompilationDatabase>> databases_;
};

}  // namespace kestrin::semantic
