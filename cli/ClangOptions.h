// The converter's options for clang, as the semantic reader takes them.
#pragma once

#include "CommandLine.h"
#include "SemanticReader.h"

#include <memory>

namespace kestrin::cli {

// clang opened for a run with options (--compile-commands, --clang-arg).
// Throws UsageError when a --clang-arg is refused, std::runtime_error when
// libclang cannot be loaded or the folder holds no compile_commands.json.
std::shared_ptr<semantic::ClangSession> OpenClangFor(const Options& options);

}  // namespace kestrin::cli
