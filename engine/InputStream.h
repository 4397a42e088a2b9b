// The lexer's input: one byte per call with one byte of push-back, served
// from a large buffer so the per-byte cost is a compare and a load.
#pragma once

#include "ByteStreams.h"

#include <memory>

namespace kestrin {

class InputStream {
public:
    static constexpr std::size_t kBufferSize = 64 * 1024;

    explicit InputStream(ByteSource& source);

    // The next byte as 0..255, or -1 at the end of the input (and on every call after).
    int Get() {
        if (next_ != end_) return static_cast<unsigned char>(*next_++);
        return Refill();
    }

    // Hands back the byte the last Get returned; -1 is ignored. At most one
    // push-back may happen between two calls of Get.
    void Unget(int c) {
        if (c != -1) --next_;
    }

private:
    int Refill();

    ByteSource& source_;
    std::unique_ptr<char[]> buffer_;
    const char* next_;
    const char* end_;
    bool atEnd_ = false;
};

}  // namespace kestrin
