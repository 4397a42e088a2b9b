// What a token is: its kind, as the lexers give it and the formats style it.
#pragma once

#include <cstdint>

namespace kestrin {

enum TokenKind : std::uint8_t {
    tkSpace = 0,  // blanks and tabs; also the empty token of a line break
    tkIdent = 1,  // identifier; also the kind of a call that chose none
    tkKeyword = 2,
    // 3 is never produced
    tkNumber = 4,
    tkChar = 5,
    tkString = 6,
    tkSymbol = 7,
    tkPreproc = 8,
    tkComment = 9,
    tkBroken = 10,  // an unterminated literal or comment
    // Names by their meaning, and code an #if leaves out: only the semantic
    // lexer gives these, from what clang says about the source.
    tkType = 11,          // class, struct, union, enum, typedef, alias, template type parameter, concept
    tkFunction = 12,      // function, method, constructor, function template
    tkMacro = 13,         // where defined and where expanded
    tkNamespace = 14,     // namespace and namespace alias
    tkField = 15,         // data member
    tkEnumConstant = 16,  // enumerator
    tkParameter = 17,     // function parameter, template non-type parameter
    tkVariable = 18,      // local or global variable
    tkInactive = 19,      // the lines of a preprocessor branch that is not compiled
};

// One past the largest kind: tables keyed by kind have this many rows.
inline constexpr int kKindCount = 20;

}  // namespace kestrin
