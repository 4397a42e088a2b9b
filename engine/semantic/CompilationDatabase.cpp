/*
 * Loads a folder's compile_commands.json through libclang and hands its commands out as plain
 * structs. The constructor opens the database or throws, so a constructed object holds a handle
 * until its destructor disposes it. Queries lock the mutex, ask libclang for a command list and
 * pass it to Commands, which copies and frees it. ListedFiles builds on AllCommands.
 */
#include "CompilationDatabase.h"

#include "CompileCommandsSearch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <stdexcept>

namespace kestrin::semantic {

namespace {

// Copies before disposing, because the characters belong to the CXString and go with it. A null
// string becomes an empty one.
std::string Take(const ClangLibrary& clang, CXString text) {
    const char* const chars = clang.clang_getCString(text);
    std::string taken = chars != nullptr ? chars : "";
    clang.clang_disposeString(text);
    return taken;
}

// libclang says only that it failed; whether the file could be opened at
// all is the cause users most need, so it is looked at first.
[[noreturn]] void ThrowUnreadable(const std::filesystem::path& file) {
    // The file opens, so its content must be at fault; otherwise errno still holds the reason
    // fopen failed.
    if (std::FILE* const opened = std::fopen(file.c_str(), "rb")) {
        std::fclose(opened);
        throw std::runtime_error(file.string() +
                                 ": not a compilation database clang can read (a JSON array of "
                                 "commands with directory, file and command or arguments)");
    }
    throw std::runtime_error(file.string() + ": " + std::strerror(errno));
}

}  // namespace

CompilationDatabase::CompilationDatabase(const ClangLibrary& clang, const std::filesystem::path& folder)
    : clang_(clang), folder_(folder), database_(nullptr) {
    CXCompilationDatabase_Error error = CXCompilationDatabase_NoError;
    database_ = clang.clang_CompilationDatabase_fromDirectory(folder.c_str(), &error);
    if (error != CXCompilationDatabase_NoError || database_ == nullptr) {
        // A throwing constructor never runs the destructor, so a handle returned along with an
        // error has to be released here.
        if (database_ != nullptr) clang.clang_CompilationDatabase_dispose(database_);
        ThrowUnreadable(folder / kCompileCommandsName);
    }
}

CompilationDatabase::~CompilationDatabase() { clang_.clang_CompilationDatabase_dispose(database_); }

// Takes over the list and disposes it once every string is copied, so the result does not depend
// on libclang's memory. A null list gives an empty result. Does not lock: callers hold mutex_
// already.
std::vector<CompileCommand> CompilationDatabase::Commands(CXCompileCommands commands) const {
    std::vector<CompileCommand> result;
    if (commands == nullptr) return result;
    const unsigned count = clang_.clang_CompileCommands_getSize(commands);
    for (unsigned i = 0; i < count; ++i) {
        const CXCompileCommand command = clang_.clang_CompileCommands_getCommand(commands, i);
        CompileCommand& taken = result.emplace_back();
        taken.file = Take(clang_, clang_.clang_CompileCommand_getFilename(command));
        taken.directory = Take(clang_, clang_.clang_CompileCommand_getDirectory(command));
        const unsigned arguments = clang_.clang_CompileCommand_getNumArgs(command);
        for (unsigned j = 0; j < arguments; ++j)
            taken.arguments.push_back(Take(clang_, clang_.clang_CompileCommand_getArg(command, j)));
    }
    clang_.clang_CompileCommands_dispose(commands);
    return result;
}

std::optional<CompileCommand> CompilationDatabase::CommandFor(const std::string& file) const {
    const std::lock_guard lock(mutex_);
    std::vector<CompileCommand> commands =
        Commands(clang_.clang_CompilationDatabase_getCompileCommands(database_, file.c_str()));
    if (commands.empty()) return std::nullopt;
    return std::move(commands.front());
}

std::vector<CompileCommand> CompilationDatabase::AllCommands() const {
    const std::lock_guard lock(mutex_);
    return Commands(clang_.clang_CompilationDatabase_getAllCompileCommands(database_));
}

// Takes no lock itself: AllCommands does, and mutex_ is not recursive, so holding it here would
// deadlock.
std::vector<std::string> CompilationDatabase::ListedFiles() const {
    std::vector<std::string> files;
    std::set<std::string> seen;
    for (const CompileCommand& command : AllCommands()) {
        // An absolute file replaces the directory when joined. A relative one is resolved against
        // it: "/p/build" with "../src/a.cpp" gives "/p/src/a.cpp", so different spellings of one
        // path meet in the set.
        std::string file = (std::filesystem::path(command.directory) / command.file).lexically_normal().string();
        if (seen.insert(file).second) files.push_back(std::move(file));
    }
    return files;
}

}  // namespace kestrin::semantic
