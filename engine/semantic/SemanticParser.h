// Asks clang what each name of a source is. One parser per thread: clang's
// index is not shared between threads.
#pragma once

#include "ClangLibrary.h"
#include "CrossReferences.h"
#include "SourceMeanings.h"

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrin::semantic {

// clang made nothing of the source at all (as opposed to a source with
// errors, which still yields what clang resolved). The message names the
// file and the cause.
class ParseFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SemanticParser {
public:
    explicit SemanticParser(const ClangLibrary& clang);
    ~SemanticParser();
    SemanticParser(const SemanticParser&) = delete;
    SemanticParser& operator=(const SemanticParser&) = delete;

    // Parses contents as the file at path (which need not exist; its folder
    // is where quoted includes are looked for) with the given options, as
    // ParsingArguments keeps them. Throws ParseFailure. With treeRoot (an
    // absolute folder), *references gets what a cross-referenced site needs
    // of every file of the unit under it.
    SourceMeanings Read(const std::string& path, std::string_view contents, std::span<const std::string> arguments,
                        const std::string* treeRoot = nullptr, UnitReferences* references = nullptr) const;

private:
    const ClangLibrary& clang_;
    CXIndex index_;
};

}  // namespace kestrin::semantic
