// One source through clang, for a conversion: its compile options chosen,
// the parse, and what to tell the user when clang could not resolve
// everything. A source clang cannot read at all still converts, with its
// names in their plain colour. One annotator per thread.
#pragma once

#include "ClangLibrary.h"
#include "CompileFlags.h"
#include "SemanticParser.h"
#include "SourceMeanings.h"

#include <string>
#include <string_view>

namespace kestrin::semantic {

struct Annotated {
    SourceMeanings meanings;  // empty when clang made nothing of the source
    // A sentence for the user naming the file when names were left
    // unresolved because of errors (or clang failed); empty otherwise.
    std::string warning;
    // With a tree's root asked for: what a cross-referenced site needs of the unit.
    UnitReferences references;
};

class Annotator {
public:
    // flags is shared by the annotators of every thread.
    Annotator(const ClangLibrary& clang, CompileFlags& flags);

    // path names the source for its compile options, its quoted includes
    // and messages; empty for one without a file (standard input, the
    // window's text), which gets the default options. Throws what
    // CompileFlags::For throws (a compile_commands.json that cannot be read).
    // unnamed: what messages call a source without a file.
    // treeRoot: an absolute folder whose files' references are wanted, or nullptr.
    Annotated Annotate(const std::string& path, std::string_view raw, std::string_view unnamed = "standard input",
                       const std::string* treeRoot = nullptr) const;
    // How the user gives compile options where none were found, for the
    // warning (the converter's options unless told otherwise).
    void SetOptionsHint(std::string hint) { optionsHint_ = std::move(hint); }

private:
    CompileFlags& flags_;
    std::string optionsHint_ = "give its folder with --compile-commands, or options with --clang-arg";
    SemanticParser parser_;
};

}  // namespace kestrin::semantic
