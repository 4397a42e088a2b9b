// Buffered output: collects small writes and hands the sink large chunks.
#pragma once

#include "ByteStreams.h"

#include <cstring>
#include <memory>
#include <string_view>

namespace kestrin {

class OutputStream {
public:
    // Large writes for the sink, small enough for an allocator's fast path.
    static constexpr std::size_t kBufferSize = 64 * 1024;

    explicit OutputStream(ByteSink& sink);
    // Does not flush: a failed write must surface, so callers Flush() themselves.
    ~OutputStream() = default;

    void Write(std::string_view bytes) {
        if (bytes.size() > static_cast<std::size_t>(limit_ - next_)) {
            WriteLarge(bytes);
            return;
        }
        std::memcpy(next_, bytes.data(), bytes.size());
        next_ += bytes.size();
    }

    void Put(char c) {
        if (next_ == limit_) Flush();
        *next_++ = c;
    }

    // Room for at least size bytes (size <= kBufferSize); fill it, then Commit.
    char* Reserve(std::size_t size) {
        if (size > static_cast<std::size_t>(limit_ - next_)) Flush();
        return next_;
    }
    void Commit(char* end) { next_ = end; }

    // Hands everything buffered to the sink.
    void Flush();

private:
    void WriteLarge(std::string_view bytes);

    ByteSink& sink_;
    std::unique_ptr<char[]> buffer_;
    char* next_;
    char* limit_;
};

}  // namespace kestrin
