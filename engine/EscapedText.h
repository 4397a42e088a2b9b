// Text as HTML character data: "<", ">" and "&" become "&lt;", "&gt;" and
// "&amp;"; every other byte is written as it is.
#pragma once

#include "OutputStream.h"

#include <cstddef>

namespace kestrin {

void WriteEscaped(OutputStream& out, const char* text, std::size_t size);

// The same for text followed by at least kReadAhead readable bytes (the
// lexer's window has them after every token): it is copied a block at a
// time, the last block read whole.
inline constexpr std::size_t kReadAhead = 32;
void WriteEscapedReadingAhead(OutputStream& out, const char* text, std::size_t size);

// Text on its way out, held back so that consecutive pieces lying next to
// each other in memory go out as one escaped copy. What it points at must
// stay in place until Flush().
class PendingText {
public:
    // From now on every text added has kReadAhead readable bytes after it.
    void ReadAhead() { readAhead_ = true; }

    void Add(OutputStream& out, const char* text, std::size_t size) {
        if (size == 0) return;
        if (text != end_) {
            Flush(out);
            begin_ = text;
        }
        end_ = text + size;
    }

    void Flush(OutputStream& out) {
        if (begin_ != end_) {
            const std::size_t size = static_cast<std::size_t>(end_ - begin_);
            if (readAhead_)
                WriteEscapedReadingAhead(out, begin_, size);
            else
                WriteEscaped(out, begin_, size);
        }
        begin_ = end_ = nullptr;
    }

private:
    bool readAhead_ = false;
    const char* begin_ = nullptr;
    const char* end_ = nullptr;
};

}  // namespace kestrin
