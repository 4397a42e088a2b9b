// A token as the lexers find it: where it lies in the input window, its
// kind, and what the call found. Line breaks come with the line feed they
// stand for, so a writer can copy it along with the text around it.
#pragma once

#include "CToken.h"

namespace kestrin {

struct TokenSpan {
    GetResult result;
    TokenKind kind;
    // The text.
    const char* begin;
    const char* end;
    // For grLineBreak: the line feed (in the window, or a static one when
    // the input ended inside a block comment).
    const char* lineFeed;
};

}  // namespace kestrin
