// What a cross-referenced site needs of one translation unit: for every file
// of it under the tree's root, the colours of its names, the names that lead
// somewhere in the tree and where, and its #includes of the tree's headers.
#pragma once

#include "NameKind.h"
#include "SourceMeanings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrin::semantic {

// A name that references can lead to, the same in every unit (clang's USR).
struct Symbol {
    std::string usr;
    std::string name;
    NameKind kind;
    // As clang prints the declaration, without a body, cut to one line.
    std::string declaration;
    std::string file;        // absolute: where this unit saw the definition (else the first declaration)
    std::uint32_t line = 0;  // 1-based
    bool defined = false;    // file and line are the definition's
};

// A name written at offset (bytes of the raw file) that leads to a symbol.
struct Reference {
    std::uint32_t offset;
    std::uint32_t length;
    std::uint32_t symbol;  // into UnitReferences::symbols
    bool declares;         // the name as declared there, not a use of it
};

// The file name of an #include that names a header of the tree.
struct Inclusion {
    std::uint32_t offset;
    std::uint32_t length;
    std::string file;  // absolute
};

struct FileReferences {
    std::string path;  // absolute, lexically normal
    // Its names' kinds and the lines its #if leave out (for headers; a
    // source's own come from the reading of it alone, as the semantic lexer
    // colours it).
    SourceMeanings meanings;
    std::vector<Reference> references;  // by offset, one at each
    std::vector<Inclusion> includes;    // by offset
};

struct UnitReferences {
    std::vector<Symbol> symbols;
    std::vector<FileReferences> files;  // the files of the unit under the root, the source first
    // Every file the unit read, in the tree or not: the source and each
    // header, absolute, sorted. What a later run checks to know the reading
    // still holds.
    std::vector<std::string> inputs;
};

}  // namespace kestrin::semantic
