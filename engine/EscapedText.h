// Text as HTML character data: "<", ">" and "&" become "&lt;", "&gt;" and
// "&amp;"; every other byte is written as it is.
#pragma once

#include "OutputStream.h"

#include <cstddef>

namespace kestrin {

void WriteEscaped(OutputStream& out, const char* text, std::size_t size);

// Text on its way out, held back so that consecutive pieces lying next to
// each other in memory go out as one escaped copy. What it points at must
// stay in place until Flush().
class PendingText {
public:
    void Add(OutputStream& out, const char* text, std::size_t size) {
        if (size == 0) return;
        if (text != end_) {
            Flush(out);
            begin_ = text;
        }
        end_ = text + size;
    }

    void Flush(OutputStream& out) {
        if (begin_ != end_) WriteEscaped(out, begin_, static_cast<std::size_t>(end_ - begin_));
        begin_ = end_ = nullptr;
    }

private:
    const char* begin_ = nullptr;
    const char* end_ = nullptr;
};

}  // namespace kestrin
