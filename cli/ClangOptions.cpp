/*
 * Turns the command line's clang options into reader options and opens clang with them.
 */
#include "ClangOptions.h"

namespace kestrin::cli {

std::shared_ptr<semantic::ClangSession> OpenClangFor(const Options& options) {
    semantic::ReaderOptions reader;
    if (options.compileCommands) reader.compileCommands = *options.compileCommands;
    reader.extraArguments = options.clangArgs;
    try {
        return semantic::OpenClang(reader);
    } catch (const semantic::RefusedOption& refused) {
        // Other exceptions pass through unchanged to the caller.
        throw UsageError(refused.what());
    }
}

}  // namespace kestrin::cli
