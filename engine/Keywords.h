// The C and C++ keyword lists and the lookup the lexer uses.
#pragma once

#include <array>
#include <string_view>

namespace kestrin {

extern const std::array<std::string_view, 35> C_KEYWORDS;
extern const std::array<std::string_view, 36> CPP_KEYWORDS;

// True when text equals, case-sensitively and as a whole, a word of either list.
bool IsKeyword(std::string_view text);

}  // namespace kestrin
