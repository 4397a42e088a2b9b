// The C and C++ keyword lists of the classic lexer and its lookup.
#pragma once

#include "WordSet.h"

#include <array>
#include <span>
#include <string_view>

namespace kestrin {

// clang-format off
inline constexpr std::array<std::string_view, 35> C_KEYWORDS = {
    "auto",     "break",  "case",     "char",     "const",   "continue",   "default",
    "do",       "double", "else",     "enum",     "extern",  "float",      "for",
    "goto",     "if",     "int",      "long",     "register", "return",    "short",
    "signed",   "sizeof", "static",   "struct",   "switch",  "typedef",    "union",
    "unsigned", "void",   "volatile", "while",    "__declspec", "dllexport", "define",
};

// "volatile" stands in both lists.
inline constexpr std::array<std::string_view, 36> CPP_KEYWORDS = {
    "asm",        "bad_cast",  "bad_typeid",   "bool",      "catch",            "class",
    "const_cast", "delete",    "dynamic_cast", "except",    "explicit",         "false",
    "finally",    "friend",    "inline",       "mutable",   "namespace",        "new",
    "operator",   "private",   "protected",    "public",    "reinterpret_cast", "static_cast",
    "template",   "this",      "throw",        "true",      "try",              "type_info",
    "typeid",     "typename",  "using",        "virtual",   "volatile",         "xalloc",
};
// clang-format on

inline constexpr WordSet<10, 72> kClassicKeywordSet{std::span<const std::string_view>(C_KEYWORDS),
                                                    std::span<const std::string_view>(CPP_KEYWORDS)};

// True when text equals, case-sensitively and as a whole, a word of either list.
inline bool IsKeyword(std::string_view text) { return kClassicKeywordSet.Contains(text); }

// The same for size bytes at p with readable bytes up to p + 16, as in the lexer's window.
[[gnu::always_inline]] inline bool IsKeywordReadingAhead(const char* p, std::size_t size) {
    return kClassicKeywordSet.ContainsReadingAhead(p, size);
}

}  // namespace kestrin
