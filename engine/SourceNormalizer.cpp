#include "SourceNormalizer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace kestrin {

namespace {

constexpr std::size_t kStagingSize = 64 * 1024;
constexpr int kTabWidth = 4;

// The word tricks below read bytes in memory order from the low end.
static_assert(std::endian::native == std::endian::little);

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// A mask with the high bit set in each of the eight bytes of word that is a
// carriage return or a tab (the "has a zero byte" test applied to word xor
// the pattern). Bits above a true match may be set too, so only the lowest
// set bit says exactly where the first one is.
inline std::uint64_t CarriageReturnsAndTabs(std::uint64_t word) {
    const std::uint64_t cr = word ^ (kOnes * '\r');
    const std::uint64_t tab = word ^ (kOnes * '\t');
    return (((cr - kOnes) & ~cr) | ((tab - kOnes) & ~tab)) & kHighBits;
}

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
        // Copy eight bytes at a time up to the next carriage return or tab.
        while (end_ - next_ >= 8 && limit - out >= 8) {
            std::uint64_t word;
            std::memcpy(&word, next_, 8);
            std::memcpy(out, &word, 8);
            const std::uint64_t found = CarriageReturnsAndTabs(word);
            if (found == 0) {
                next_ += 8;
                out += 8;
                continue;
            }
            const int clean = std::countr_zero(found) / 8;
            next_ += clean;
            out += clean;
            break;
        }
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
