#include "InputStream.h"

namespace kestrin {

InputStream::InputStream(ByteSource& source)
    : source_(source), buffer_(new char[kBufferSize]), next_(buffer_.get()), end_(buffer_.get()) {}

int InputStream::Refill() {
    // Once the source has said "end", it is not asked again: a terminal or a
    // pipe could otherwise block for more.
    if (atEnd_) return -1;
    const std::size_t got = source_.Read(buffer_.get(), kBufferSize);
    if (got == 0) {
        atEnd_ = true;
        next_ = end_ = buffer_.get();
        return -1;
    }
    next_ = buffer_.get();
    end_ = next_ + got;
    return static_cast<unsigned char>(*next_++);
}

}  // namespace kestrin
