#include "Annotator.h"

namespace kestrin::semantic {

namespace {

// The name of a source without a file, for clang and for messages.
constexpr const char* kUnnamedSource = "standard input";

std::string WhereOptionsCameFrom(const ChosenFlags& flags) {
    if (!flags.origin.empty()) return "compile options from " + flags.origin;
    return "default compile options, as no compile_commands.json was found: give its folder with "
           "--compile-commands, or options with --clang-arg";
}

std::string Warning(const std::string& name, const SourceMeanings& meanings, const ChosenFlags& flags) {
    std::string warning = name + ": clang found " + std::to_string(meanings.errorCount) +
                          (meanings.errorCount == 1 ? " error" : " errors");
    if (!meanings.errors.empty()) warning += " (the first: " + meanings.errors.front() + ")";
    warning += "; " + std::to_string(meanings.unresolved) + " of " + std::to_string(meanings.identifiers) +
               " names are left in their plain colour (" + WhereOptionsCameFrom(flags) + ")";
    return warning;
}

}  // namespace

Annotator::Annotator(const ClangLibrary& clang, CompileFlags& flags) : flags_(flags), parser_(clang) {}

Annotated Annotator::Annotate(const std::string& path, std::string_view raw) const {
    const ChosenFlags flags = flags_.For(path);
    const std::string name = path.empty() ? kUnnamedSource : path;
    // clang needs a file name (the options' -x says the language); the
    // unnamed source's quoted includes are looked for in the current
    // folder, as the compiler looks for those of "-".
    const std::string file = path.empty() ? "stdin" : path;
    Annotated annotated;
    try {
        annotated.meanings = parser_.Read(file, raw, flags.arguments);
    } catch (const ParseFailure& failure) {
        annotated.warning = std::string(failure.what()) + "; its names are left in their plain colour (" +
                            WhereOptionsCameFrom(flags) + ")";
        return annotated;
    }
    if (annotated.meanings.errorCount > 0) annotated.warning = Warning(name, annotated.meanings, flags);
    return annotated;
}

}  // namespace kestrin::semantic
