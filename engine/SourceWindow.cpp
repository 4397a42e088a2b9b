#include "SourceWindow.h"

#include "CharClass.h"

#include <cstring>

namespace kestrin {

namespace {

// Scans [begin, end) backwards: true at a line feed, false at any other
// byte that is no space character, otherwise the answer for before begin.
bool OnlySpaceBackTo(const char* begin, const char* end, bool beforeBegin) {
    while (end != begin) {
        const int c = static_cast<unsigned char>(*--end);
        if (c == '\n') return true;
        if (!charclass::IsSpace(c)) return false;
    }
    return beforeBegin;
}

}  // namespace

SourceWindow::SourceWindow(ByteSource& source)
    : source_(source), buffer_(new char[kCapacity + kPadding]), first_(buffer_.get()), end_(buffer_.get()) {
    std::memset(end_, 0, kPadding);
}

const char* SourceWindow::Refill(const char* p) {
    char* const limit = buffer_.get() + kCapacity;
    // Move the bytes to the front only when kAhead of them no longer fit
    // behind p: a source that hands out a few bytes at a time would
    // otherwise have the whole window moved for every token.
    if (static_cast<std::size_t>(limit - p) < kAhead) p = Compact(p);

    // Stop once a token fits, rather than wait on a pipe for a full buffer.
    while (!atEnd_ && static_cast<std::size_t>(end_ - p) < kAhead) {
        const std::size_t got = source_.Read(end_, static_cast<std::size_t>(limit - end_));
        if (got == 0) atEnd_ = true;
        end_ += got;
    }
    std::memset(end_, 0, kPadding);
    return p;
}

const char* SourceWindow::Compact(const char* p) {
    // Keep one byte before p for Previous(); what goes is summed up in the
    // two answers about the bytes before first_.
    const char* keep = p > first_ ? p - 1 : p;
    onlySpaceBeforeFirst_ = OnlySpaceBackTo(first_, keep, onlySpaceBeforeFirst_);
    if (keep > first_) previousOfFirst_ = static_cast<unsigned char>(keep[-1]);
    const std::size_t kept = static_cast<std::size_t>(end_ - keep);
    const std::size_t offset = static_cast<std::size_t>(p - keep);
    std::memmove(buffer_.get(), keep, kept);
    offsetOfFirst_ += static_cast<std::uint64_t>(keep - first_);
    first_ = buffer_.get();
    end_ = buffer_.get() + kept;
    return first_ + offset;
}

bool SourceWindow::OnlySpaceSinceLineFeed(const char* p) const {
    return OnlySpaceBackTo(first_, p, onlySpaceBeforeFirst_);
}

}  // namespace kestrin
