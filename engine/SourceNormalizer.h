// Reads a source as the converter's lexer must see it: every carriage return
// removed (a CR LF file converts like the same file with LF ends) and every
// tab widened to four blanks.
#pragma once

#include "ByteStreams.h"

#include <memory>

namespace kestrin {

class SourceNormalizer : public ByteSource {
public:
    explicit SourceNormalizer(ByteSource& raw);
    std::size_t Read(char* buffer, std::size_t capacity) override;

private:
    ByteSource& raw_;
    std::unique_ptr<char[]> staging_;
    const char* next_;
    const char* end_;
    int pendingBlanks_ = 0;  // blanks still owed for a tab cut at the buffer's end
};

}  // namespace kestrin
