// Walks a translation unit's cursors and notes, for each one about a name
// written in the main file, the kind that name has.
#pragma once

#include "ClangLibrary.h"
#include "NameKind.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kestrin::semantic {

struct NameSighting {
    std::uint32_t offset;          // of the name's first byte in the main file (or of the '~' of a destructor)
    std::optional<NameKind> kind;  // nullopt: an identifier that names nothing Kestrin colours
    bool macro;                    // a macro's name, which wins over what its expansion holds
};

// In the order the cursors were visited: the outer cursor before those
// within it. At one offset the outer is the one about the name written there
// (a member, not the implicit object it is taken from).
// What a cursor at offset says of the name written there: nothing, or a
// sighting (parent: the cursor's own, for a structured binding's names).
std::optional<NameSighting> SightingAt(const ClangLibrary& clang, CXCursor cursor, CXCursor parent,
                                       std::uint32_t offset);

// A name in the brackets of a structured binding: the C API shows it as an
// unexposed declaration within another, spelled as the brackets: "[key, value]".
bool IsBinding(const ClangLibrary& clang, CXCursor cursor, CXCursor parent);

// The kind of a declaration's name (a static data member is a field).
std::optional<NameKind> KindOfCursor(const ClangLibrary& clang, CXCursor declaration);

std::vector<NameSighting> CollectNames(const ClangLibrary& clang, CXTranslationUnit unit, CXFile mainFile);

}  // namespace kestrin::semantic
