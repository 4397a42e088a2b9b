// A token as the lexers find it: where it lies in the input window, its
// kind, and what the call found. Line breaks come with the line feed they
// stand for, so a writer can copy it along with the text around it.
#pragma once

#include "TokenKind.h"

namespace kestrin {

// What a call for the next token found.
enum class LexResult : int {
    Token = 0,      // a token
    LineBreak = 1,  // a line feed was consumed (or the input ended inside a block comment)
    End = 2,        // the input is exhausted
};

// A longer token is handed on in pieces of at most this many bytes.
inline constexpr int kMaxTokenLength = 4095;

struct TokenSpan {
    LexResult result;
    TokenKind kind;
    // The text.
    const char* begin;
    const char* end;
    // For LexResult::LineBreak: the line feed (in the window, or a static
    // one when the input ended inside a block comment).
    const char* lineFeed;
};

}  // namespace kestrin
