// Hands on a source without the carriage returns the lexer would skip
// anyway, keeping only one directly before "-" or a line feed: there the
// lexer looks back at the byte before ("1e" CR "-5" is no exponent, a
// backslash CR LF ends a preprocessor line) and must still see it. With every
// other carriage return gone, a token's bytes lie together in the input.
#pragma once

#include "ByteStreams.h"

#include <memory>

namespace kestrin {

class CarriageReturnFilter : public ByteSource {
public:
    explicit CarriageReturnFilter(ByteSource& raw);
    std::size_t Read(char* buffer, std::size_t capacity) override;

private:
    ByteSource& raw_;
    std::unique_ptr<char[]> staging_;
    const char* next_;
    const char* end_;
    bool atEnd_ = false;
    bool heldCarriageReturn_ = false;  // the last byte read was a CR: what follows decides
};

}  // namespace kestrin
