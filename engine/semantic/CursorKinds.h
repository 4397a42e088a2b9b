// How clang's cursor kinds map to the kinds of names Kestrin colours.
#pragma once

#include "NameKind.h"

#include <clang-c/Index.h>

#include <optional>

namespace kestrin::semantic {

// What a cursor at a name's location says about that name.
enum class CursorRole {
    None,         // not about the name there (a call, an operator, a statement)
    Declaration,  // declares the name: its kind is the cursor's own
    Reference,    // uses a name declared elsewhere: its kind is the referenced cursor's
    Macro,        // a macro's definition or expansion
    NotAName,     // an identifier that names nothing Kestrin colours: a label, an attribute
};

CursorRole RoleOf(CXCursorKind kind);

// The kind of a declaration's name, or nullopt for declarations Kestrin does
// not colour (a using-declaration, a linkage specification, a friend).
// memberOfRecord: the declaration's semantic parent is a class, struct or
// union, which makes a variable a (static) data member.
std::optional<NameKind> KindOfDeclaration(CXCursorKind kind, bool memberOfRecord);

}  // namespace kestrin::semantic
