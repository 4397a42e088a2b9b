#include "SourceNormalizer.h"

#include "CopyUntil.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kestrin {

namespace {

constexpr std::size_t kStagingSize = 64 * 1024;

}  // namespace

SourceNormalizer::SourceNormalizer(ByteSource& raw, TabExpansion tabs)
    : raw_(raw), tabs_(tabs), staging_(new char[kStagingSize]), next_(staging_.get()), end_(staging_.get()) {}

// Inline: the copy stops at every tab, and a call would cost about as much
// as the widening.
[[gnu::always_inline]] inline char* SourceNormalizer::ExpandTab(char* out, const char* limit) {
    if (tabs_.mode == TabExpansion::Mode::TabStops) CountColumns(out);
    const int blanks = tabs_.BlanksAt(column_.Value());
    if (blanks == 0) {
        *out = '\t';
        return out + 1;
    }
    // Most often the blanks fit: one fixed-size store.
    if (blanks <= 16 && limit - out >= 16) {
        std::memcpy(out, "                ", 16);
        return out + blanks;
    }
    pendingBlanks_ = blanks;
    return PayBlanks(out, limit);
}

char* SourceNormalizer::PayBlanks(char* out, const char* limit) {
    const int blanks = static_cast<int>(std::min<std::size_t>(pendingBlanks_, limit - out));
    std::memset(out, ' ', static_cast<std::size_t>(blanks));
    pendingBlanks_ -= blanks;
    return out + blanks;
}

bool SourceNormalizer::Refill() {
    const std::size_t got = raw_.Read(staging_.get(), kStagingSize);
    next_ = staging_.get();
    end_ = next_ + got;
    return got != 0;
}

std::size_t SourceNormalizer::Read(char* buffer, std::size_t capacity) {
    if (tabs_.mode == TabExpansion::Mode::Blanks && tabs_.width <= 16) return ReadWith<true>(buffer, capacity);
    return ReadWith<false>(buffer, capacity);
}

template <bool WidensInCopy>
std::size_t SourceNormalizer::ReadWith(char* buffer, std::size_t capacity) {
    char* out = buffer;
    char* const limit = buffer + capacity;
    countedTo_ = buffer;
    while (out != limit) {
        // Blanks a tab at the last buffer's end still owes.
        if (pendingBlanks_ > 0) {
            out = PayBlanks(out, limit);
            continue;
        }
        // Hand on what we have rather than wait on a pipe for more.
        if (next_ == end_ && (out != buffer || !Refill())) break;
        // Tabs of a fixed width are widened within the copy: most of the
        // text goes up to the next carriage return in one call.
        if constexpr (WidensInCopy) {
            const CopiedBytes copied = CopyWideningTabs(next_, static_cast<std::size_t>(end_ - next_), out,
                                                        static_cast<std::size_t>(limit - out), tabs_.width);
            next_ += copied.read;
            out += copied.written;
        }
        // Copy up to the next carriage return or tab in one go.
        const std::size_t room =
            std::min(static_cast<std::size_t>(end_ - next_), static_cast<std::size_t>(limit - out));
        const std::size_t copied = CopyUntilCarriageReturnOrTab(next_, room, out);
        out += copied;
        next_ += copied;
        if (next_ == end_ || out == limit) continue;
        // A carriage return goes; a tab becomes what the lexer asks.
        if (*next_++ == '\t') out = ExpandTab(out, limit);
    }
    if (tabs_.mode == TabExpansion::Mode::TabStops) CountColumns(out);
    return static_cast<std::size_t>(out - buffer);
}

}  // namespace kestrin
