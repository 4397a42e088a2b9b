#include "Annotator.h"

#include <filesystem>
#include <vector>

namespace kestrin::semantic {

namespace {

// The name clang reads a source without a file under: a file of the current
// folder, whose quoted includes are looked for there, as the compiler looks
// for those of "-".
constexpr const char* kUnnamedFile = "stdin";

// clang's messages about a source without a file name it as the user does.
void NameUnnamedSource(std::vector<std::string>& errors, std::string_view unnamed) {
    const std::string file = std::filesystem::absolute(kUnnamedFile).lexically_normal().string();
    for (std::string& error : errors)
        if (error.starts_with(file + ":")) error.replace(0, file.size(), unnamed);
}

std::string WhereOptionsCameFrom(const ChosenFlags& flags, const std::string& hint) {
    if (!flags.origin.empty()) return "compile options from " + flags.origin;
    return "default compile options, as no compile_commands.json was found: " + hint;
}

std::string Warning(const std::string& name, const SourceMeanings& meanings, const ChosenFlags& flags,
                    const std::string& hint) {
    std::string warning = name + ": clang found " + std::to_string(meanings.errorCount) +
                          (meanings.errorCount == 1 ? " error" : " errors");
    if (!meanings.errors.empty()) warning += " (the first: " + meanings.errors.front() + ")";
    warning += "; " + std::to_string(meanings.unresolved) + " of " + std::to_string(meanings.identifiers) +
               " names are left in their plain colour (" + WhereOptionsCameFrom(flags, hint) + ")";
    return warning;
}

}  // namespace

Annotator::Annotator(const ClangLibrary& clang, CompileFlags& flags) : flags_(flags), parser_(clang) {}

Annotated Annotator::Annotate(const std::string& path, std::string_view raw, std::string_view unnamed,
                              const std::string* treeRoot) const {
    const ChosenFlags flags = flags_.For(path);
    const std::string name = path.empty() ? std::string(unnamed) : path;
    // clang needs a file name (the options' -x says the language).
    const std::string file = path.empty() ? kUnnamedFile : path;
    Annotated annotated;
    try {
        annotated.meanings = parser_.Read(file, raw, flags.arguments, treeRoot, &annotated.references);
    } catch (const ParseFailure& failure) {
        std::string why = failure.what();
        if (path.empty()) why.replace(0, file.size(), name);
        annotated.warning =
            why + "; its names are left in their plain colour (" + WhereOptionsCameFrom(flags, optionsHint_) + ")";
        return annotated;
    }
    if (path.empty()) NameUnnamedSource(annotated.meanings.errors, name);
    if (annotated.meanings.errorCount > 0) annotated.warning = Warning(name, annotated.meanings, flags, optionsHint_);
    return annotated;
}

}  // namespace kestrin::semantic
