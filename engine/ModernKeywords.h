// The keywords of C23 and of C++23, and the lookup the modern lexer colours by.
//
// The modern lexer colours one list in every file, whatever its language: the
// union of the three lists below. Two groups of words were weighed against
// what clang 14 reports for them when it parses C++ (-std=c++2b):
//  - The alternative tokens ("and", "bitor", "not_eq", ...) are in: clang
//    reports each of them as a keyword, and in C++ they are reserved words
//    that cannot name anything. In C they are macros from <iso646.h>.
//  - The identifiers with special meaning ("override", "final", "import",
//    "module") are out: clang reports them as identifiers, and they may name
//    variables and functions, which a keyword colour would get wrong.
#pragma once

#include "WordSet.h"

#include <array>
#include <span>
#include <string_view>

namespace kestrin {

// C23, with the underscore spellings it keeps beside alignas, alignof, bool,
// static_assert and thread_local.
// clang-format off
inline constexpr std::array<std::string_view, 59> C23_KEYWORDS = {
    "alignas", "alignof", "auto", "bool", "break", "case", "char", "const", "constexpr", "continue",
    "default", "do", "double", "else", "enum", "extern", "false", "float", "for", "goto", "if",
    "inline", "int", "long", "nullptr", "register", "restrict", "return", "short", "signed",
    "sizeof", "static", "static_assert", "struct", "switch", "thread_local", "true", "typedef",
    "typeof", "typeof_unqual", "union", "unsigned", "void", "volatile", "while", "_Alignas",
    "_Alignof", "_Atomic", "_BitInt", "_Bool", "_Complex", "_Decimal128", "_Decimal32",
    "_Decimal64", "_Generic", "_Imaginary", "_Noreturn", "_Static_assert", "_Thread_local",
};

inline constexpr std::array<std::string_view, 81> CPP23_KEYWORDS = {
    "alignas", "alignof", "asm", "auto", "bool", "break", "case", "catch", "char", "char8_t",
    "char16_t", "char32_t", "class", "concept", "const", "consteval", "constexpr", "constinit",
    "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete",
    "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false",
    "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new",
    "noexcept", "nullptr", "operator", "private", "protected", "public", "register",
    "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static",
    "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local", "throw",
    "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void",
    "volatile", "wchar_t", "while",
};

// The alternative spellings of operators, reserved in C++.
inline constexpr std::array<std::string_view, 11> CPP23_ALTERNATIVE_TOKENS = {
    "and", "and_eq", "bitand", "bitor", "compl", "not", "not_eq", "or", "or_eq", "xor", "xor_eq",
};
// clang-format on

inline constexpr WordSet<11, 160> kModernKeywordSet{std::span<const std::string_view>(C23_KEYWORDS),
                                                    std::span<const std::string_view>(CPP23_KEYWORDS),
                                                    std::span<const std::string_view>(CPP23_ALTERNATIVE_TOKENS)};

// True when text is, case-sensitively and as a whole, a word of any of the lists.
inline bool IsModernKeyword(std::string_view text) { return kModernKeywordSet.Contains(text); }

// The same for size bytes at p with readable bytes up to p + 16, as in the lexer's window.
[[gnu::always_inline]] inline bool IsModernKeywordReadingAhead(const char* p, std::size_t size) {
    return kModernKeywordSet.ContainsReadingAhead(p, size);
}

}  // namespace kestrin
