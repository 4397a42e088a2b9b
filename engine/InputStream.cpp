#include "InputStream.h"

#include "CharClass.h"

namespace kestrin {

namespace {

// Scans [begin, end) backwards: true at a line feed, false at any other
// non-space byte, otherwise the answer for the bytes before begin.
bool OnlySpaceBackTo(const char* begin, const char* end, bool beforeBegin) {
    while (end != begin) {
        const int c = static_cast<unsigned char>(*--end);
        if (c == '\n') return true;
        if (!charclass::IsSpace(c)) return false;
    }
    return beforeBegin;
}

}  // namespace

InputStream::InputStream(ByteSource& source)
    : source_(source), buffer_(new char[kBufferSize]), next_(buffer_.get()), end_(buffer_.get()) {}

int InputStream::PreviousAt(const char* next) const {
    return next - 2 >= buffer_.get() ? static_cast<unsigned char>(next[-2]) : previousTail_;
}

bool InputStream::OnlySpaceSinceLineFeedAt(const char* next) const {
    return OnlySpaceBackTo(buffer_.get(), next - 1, onlySpaceBeforeBuffer_);
}

int InputStream::Refill() {
    // Once the source has said "end", it is not asked again: a terminal or a
    // pipe could otherwise block for more.
    if (atEnd_) return -1;
    // Everything in the buffer has been read: carry what the lexer may still
    // ask about it over to the next one.
    if (end_ != buffer_.get()) {
        onlySpaceBeforeBuffer_ = OnlySpaceBackTo(buffer_.get(), end_, onlySpaceBeforeBuffer_);
        previousTail_ = static_cast<unsigned char>(end_[-1]);
    }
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
