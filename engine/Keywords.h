// The C and C++ keyword lists and the lookup the lexer uses.
#pragma once

#include <array>
#include <cstdint>
#include <span>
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

namespace keyword_lookup {

// For each first byte, a bit for each length a keyword starting with it has:
// most identifiers are turned away by this one load, in the token loop.
inline constexpr std::size_t kLengthBits = 32;

constexpr std::array<std::uint32_t, 256> BuildLengthsByFirstByte() {
    std::array<std::uint32_t, 256> lengths{};
    for (const auto& list : {std::span<const std::string_view>(C_KEYWORDS), std::span<const std::string_view>(CPP_KEYWORDS)})
        for (const std::string_view word : list)
            lengths[static_cast<unsigned char>(word[0])] |= std::uint32_t{1} << word.size();
    return lengths;
}

inline constexpr std::array<std::uint32_t, 256> kLengthsByFirstByte = BuildLengthsByFirstByte();

// The rest of the lookup: a hash set over both lists.
bool InKeywordSet(std::string_view text);

}  // namespace keyword_lookup

// True when text equals, case-sensitively and as a whole, a word of either list.
[[gnu::always_inline]] inline bool IsKeyword(std::string_view text) {
    using namespace keyword_lookup;
    if (text.empty() || text.size() >= kLengthBits ||
        !(kLengthsByFirstByte[static_cast<unsigned char>(text[0])] >> text.size() & 1))
        return false;
    return InKeywordSet(text);
}

}  // namespace kestrin
