#include "SourceNormalizer.h"

#include "CopyUntil.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kestrin {

namespace {

constexpr std::size_t kStagingSize = 64 * 1024;
constexpr int kTabWidth = 4;

}  // namespace

SourceNormalizer::SourceNormalizer(ByteSource& raw)
    : raw_(raw), staging_(new char[kStagingSize]), next_(staging_.get()), end_(staging_.get()) {}

std::size_t SourceNormalizer::Read(char* buffer, std::size_t capacity) {
    char* out = buffer;
    char* const limit = buffer + capacity;
    while (out != limit) {
        if (pendingBlanks_ > 0) {
            const int blanks = static_cast<int>(std::min<std::size_t>(pendingBlanks_, limit - out));
            std::memset(out, ' ', static_cast<std::size_t>(blanks));
            out += blanks;
            pendingBlanks_ -= blanks;
            continue;
        }
        if (next_ == end_) {
            // Hand on what we have rather than wait on a pipe for more.
            if (out != buffer) break;
            const std::size_t got = raw_.Read(staging_.get(), kStagingSize);
            if (got == 0) break;
            next_ = staging_.get();
            end_ = next_ + got;
        }
        // Copy up to the next carriage return or tab in one go.
        const std::size_t room = std::min(static_cast<std::size_t>(end_ - next_), static_cast<std::size_t>(limit - out));
        const std::size_t copied = CopyUntilCarriageReturnOrTab(next_, room, out);
        out += copied;
        next_ += copied;
        if (next_ == end_ || out == limit) continue;
        const char c = *next_++;
        if (c == '\r') continue;
        if (c == '\t') {
            pendingBlanks_ = kTabWidth;
            continue;
        }
        *out++ = c;
    }
    return static_cast<std::size_t>(out - buffer);
}

}  // namespace kestrin
