// The lexer's input: one byte per call with one byte of push-back, served
// from a large buffer so the per-byte cost is a compare and a load. It also
// answers the two questions the lexer asks about what came before, so the
// lexer need not keep a history on every byte.
#pragma once

#include "ByteStreams.h"

#include <memory>

namespace kestrin {

class InputStream {
public:
    static constexpr std::size_t kBufferSize = 64 * 1024;

    explicit InputStream(ByteSource& source);

    class Cursor;

private:
    friend class Cursor;

    // Loads the next chunk; the first byte of it, or -1 at the end.
    int Refill();
    int PreviousAt(const char* next) const;
    bool OnlySpaceSinceLineFeedAt(const char* next) const;

    ByteSource& source_;
    std::unique_ptr<char[]> buffer_;
    const char* next_;
    const char* end_;
    bool atEnd_ = false;
    int previousTail_ = -1;              // last byte of the buffer before this one
    bool onlySpaceBeforeBuffer_ = true;  // OnlySpaceSinceLineFeed() for the bytes before this buffer
};

// Reads an InputStream with the read position held in the cursor itself, so
// that, as a local of the reading function, it lives in registers: stores
// through a char pointer would otherwise force a reload on every byte. Only
// one cursor may be open on a stream at a time; it hands the position back
// when it goes out of scope.
class InputStream::Cursor {
public:
    explicit Cursor(InputStream& stream) : stream_(stream), next_(stream.next_), end_(stream.end_) {}
    ~Cursor() { stream_.next_ = next_; }
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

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

    // The byte before the one the last Get returned, or -1 when that was the
    // first. Only meaningful after a Get that returned a byte.
    int Previous() const { return stream_.PreviousAt(next_); }

    // True when every byte between the last line feed (or the start of the
    // input) and the byte the last Get returned is a space character.
    bool OnlySpaceSinceLineFeed() const { return stream_.OnlySpaceSinceLineFeedAt(next_); }

private:
    int Refill() {
        stream_.next_ = next_;
        const int c = stream_.Refill();
        next_ = stream_.next_;
        end_ = stream_.end_;
        return c;
    }

    InputStream& stream_;
    const char* next_;
    const char* end_;
};

}  // namespace kestrin
