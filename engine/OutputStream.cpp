/*
 * Bytes reach the sink in the order written, since buffered ones are flushed before a large write
 * bypasses the buffer.
 */
#include "OutputStream.h"

namespace kestrin {

OutputStream::OutputStream(ByteSink& sink)
    : sink_(sink), buffer_(new char[kBufferSize]), next_(buffer_.get()), limit_(buffer_.get() + kBufferSize) {}

void OutputStream::Flush() {
    const std::size_t size = static_cast<std::size_t>(next_ - buffer_.get());
    next_ = buffer_.get();  // a failed write is not retried by the next Flush
    if (size > 0) sink_.Write(buffer_.get(), size);
}

void OutputStream::WriteLarge(std::string_view bytes) {
    Flush();
    // The buffer is empty by now, so 65535 bytes still fit below; 65536 or more skip the copy.
    if (bytes.size() >= kBufferSize) {
        sink_.Write(bytes.data(), bytes.size());
        return;
    }
    std::memcpy(next_, bytes.data(), bytes.size());
    next_ += bytes.size();
}

}  // namespace kestrin
