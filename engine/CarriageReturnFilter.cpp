#include "CarriageReturnFilter.h"

#include <algorithm>
#include <cstring>

namespace kestrin {

namespace {

constexpr std::size_t kStagingSize = 64 * 1024;

bool KeepsCarriageReturnBefore(char c) { return c == '-' || c == '\n'; }

}  // namespace

CarriageReturnFilter::CarriageReturnFilter(ByteSource& raw)
    : raw_(raw), staging_(new char[kStagingSize]), next_(staging_.get()), end_(staging_.get()) {}

std::size_t CarriageReturnFilter::Read(char* buffer, std::size_t capacity) {
    char* out = buffer;
    char* const limit = buffer + capacity;
    while (out != limit) {
        if (next_ == end_) {
            // Hand on what we have rather than wait on a pipe for more.
            if (out != buffer || atEnd_) break;
            const std::size_t got = raw_.Read(staging_.get(), kStagingSize);
            next_ = staging_.get();
            end_ = next_ + got;
            if (got == 0) {
                atEnd_ = true;  // a carriage return held at the very end has nothing to keep it
                heldCarriageReturn_ = false;
                break;
            }
        }
        if (heldCarriageReturn_) {
            heldCarriageReturn_ = false;
            if (KeepsCarriageReturnBefore(*next_)) *out++ = '\r';
            continue;
        }
        // Copy up to the next carriage return, then decide on it.
        const std::size_t room = std::min(static_cast<std::size_t>(end_ - next_), static_cast<std::size_t>(limit - out));
        const char* const cr = static_cast<const char*>(std::memchr(next_, '\r', room));
        const std::size_t plain = cr ? static_cast<std::size_t>(cr - next_) : room;
        std::memcpy(out, next_, plain);
        out += plain;
        next_ += plain;
        if (cr != nullptr) {
            ++next_;
            heldCarriageReturn_ = true;
        }
    }
    return static_cast<std::size_t>(out - buffer);
}

}  // namespace kestrin
