/*
 * Searches upwards from a source's folder for compile_commands.json, by looking at the file system
 * only.
 */
#include "CompileCommandsSearch.h"

#include <system_error>

namespace kestrin::semantic {

namespace {

bool HasCompileCommands(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder / kCompileCommandsName, error);
}

}  // namespace

// For /p/src/a.cpp the order is /p/src, /p/src/build, /p, /p/build, / and /build; the first hit
// wins.
std::optional<std::filesystem::path> FindCompileCommands(const std::filesystem::path& source) {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::absolute(source, error).lexically_normal().parent_path();
    if (error) return std::nullopt;
    while (true) {
        if (HasCompileCommands(folder)) return folder;
        if (HasCompileCommands(folder / "build")) return folder / "build";
        // The root is its own parent, so without this test the loop would not end.
        if (!folder.has_relative_path()) return std::nullopt;  // the root
        folder = folder.parent_path();
    }
}

}  // namespace kestrin::semantic
