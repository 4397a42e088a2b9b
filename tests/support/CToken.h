// The token record CParser fills: a token's text copied out of the lexer's
// window, for tests and fuzz targets that look at one token at a time.
#pragma once

#include "TokenSpan.h"

#include <cstdint>
#include <string_view>

namespace kestrin {

// Room for the longest piece a lexer hands on and the terminating NUL.
inline constexpr int kTokenTextSize = kMaxTokenLength + 1;

struct CToken {
    char text[kTokenTextSize];  // NUL-terminated; may also hold NUL bytes read from the input
    std::int32_t length;        // number of bytes in text, valid whenever GetToken returns
    TokenKind kind;

    std::string_view View() const { return {text, static_cast<std::size_t>(length)}; }
};

}  // namespace kestrin
