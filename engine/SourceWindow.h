// The lexer's view of its input: one buffer in which the bytes ahead of the
// read position always include a whole token (kAhead of them, or everything
// up to the end), followed by zero bytes that stop every scan at the end. A
// token is therefore always one span of the buffer, and the lexer can scan
// many bytes at a time without checking where the buffer ends.
#pragma once

#include "ByteStreams.h"
#include "TokenSpan.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace kestrin {

class SourceWindow {
public:
    // The most one call of a lexer looks at: a token's text, what a
    // conversion may join to it (blanks, or a word it must see whole, a
    // token's worth) and a block of look-ahead.
    static constexpr std::size_t kAhead = 2 * (kMaxTokenLength + 1) + 64;
    // Zero bytes after the end, so that 16-byte loads there stay in the buffer.
    static constexpr std::size_t kPadding = 64;
    // Buffer and padding together in 64 KiB: far more than kAhead, so bytes
    // move to the front seldom, and small enough for an allocator's fast
    // path (a sanitizer maps larger blocks afresh for each conversion).
    static constexpr std::size_t kCapacity = 64 * 1024 - kPadding;

    explicit SourceWindow(ByteSource& source);

    // The read position to start from.
    const char* Begin() const { return first_; }
    // One past the last byte read so far; at the end of the input, the end.
    const char* End() const { return end_; }

    // Whether p has fewer than kAhead bytes ahead of it while more may come.
    bool NeedsRefill(const char* p) const { return static_cast<std::size_t>(end_ - p) < kAhead && !atEnd_; }

    // Moves the bytes from p on (and the one before it) to the front, reads
    // more until kAhead are ahead or the input ends, and returns where p is
    // now. Every pointer into the buffer is invalid after it.
    const char* Refill(const char* p);

    // The byte before p, 0..255, or -1 at the start of the input. p must not
    // be before the read position of the last Refill (nor before Begin()).
    int Previous(const char* p) const { return p > first_ ? static_cast<unsigned char>(p[-1]) : previousOfFirst_; }

    // True when every byte between the last line feed (or the start of the
    // input) and p is a space character.
    bool OnlySpaceSinceLineFeed(const char* p) const;

    // How many bytes of the input come before p, for overlays that point
    // into the source by offset. p must not be before Begin().
    std::uint64_t OffsetOf(const char* p) const { return offsetOfFirst_ + static_cast<std::uint64_t>(p - first_); }

private:
    // Moves the bytes from p on (and the one before it) to the front.
    const char* Compact(const char* p);

    ByteSource& source_;
    std::unique_ptr<char[]> buffer_;
    const char* first_;  // the oldest byte still held
    char* end_;
    bool atEnd_ = false;
    int previousOfFirst_ = -1;          // the byte before first_, or -1
    bool onlySpaceBeforeFirst_ = true;  // OnlySpaceSinceLineFeed(first_)
    std::uint64_t offsetOfFirst_ = 0;   // the input's bytes before first_
};

}  // namespace kestrin
