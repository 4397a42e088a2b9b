// The C and C++ keyword lists and the lookup the lexer uses.
#pragma once

#include <array>
#include <string_view>

namespace kestrin {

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

// True when text equals, case-sensitively and as a whole, a word of either list.
bool IsKeyword(std::string_view text);

}  // namespace kestrin
