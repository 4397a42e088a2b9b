/*
 * Chooses the parsing options for a source. For gets a database from DatabaseFor, looks the source
 * up in it and falls back to the defaults when either yields nothing. Databases are cached by
 * folder, so sources sharing one share a single loaded database.
 */
#include "CompileFlags.h"

#include "ClangArguments.h"
#include "CompileCommandsSearch.h"

namespace kestrin::semantic {

CompileFlags::CompileFlags(const ClangLibrary& clang, std::optional<std::filesystem::path> commandsFolder,
                           std::vector<std::string> extra)
    : clang_(clang), commandsFolder_(std::move(commandsFolder)), extra_(std::move(extra)) {}

std::shared_ptr<const CompilationDatabase> CompileFlags::DatabaseFor(const std::string& path) {
    std::optional<std::filesystem::path> folder = commandsFolder_;
    if (!folder && !path.empty()) folder = FindCompileCommands(path);
    if (!folder) return nullptr;
    const std::lock_guard lock(mutex_);
    // A new slot starts null and is filled on first use. If loading throws, it stays null and the
    // next call tries again.
    std::shared_ptr<const CompilationDatabase>& database = databases_[*folder];
    if (!database) database = std::make_shared<const CompilationDatabase>(clang_, *folder);
    return database;
}

ChosenFlags CompileFlags::For(const std::string& path) {
    ChosenFlags chosen;
    const std::shared_ptr<const CompilationDatabase> database = DatabaseFor(path);
    // A fixed commandsFolder_ yields a database even for an empty path, hence the second test.
    const std::optional<CompileCommand> command =
        database && !path.empty() ? database->CommandFor(std::filesystem::absolute(path).lexically_normal().string())
                                  : std::nullopt;
    if (command) {
        chosen.arguments = ParsingArguments(command->arguments, command->directory);
        chosen.origin = (database->Folder() / kCompileCommandsName).string();
    } else {
        chosen.arguments = DefaultArguments(path);
    }
    chosen.arguments.insert(chosen.arguments.end(), extra_.begin(), extra_.end());
    return chosen;
}

}  // namespace kestrin::semantic
