// Where a source's compile commands are, found as clangd finds them.
#pragma once

#include <filesystem>
#include <optional>

namespace kestrin::semantic {

inline constexpr const char* kCompileCommandsName = "compile_commands.json";

// The folder holding the compile_commands.json that covers source: the
// source's own folder or the nearest above it that has one, directly or in
// its build/ folder. nullopt when none up to the root has one.
std::optional<std::filesystem::path> FindCompileCommands(const std::filesystem::path& source);

}  // namespace kestrin::semantic
