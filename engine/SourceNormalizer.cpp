#include "SourceNormalizer.h"

#include "CopyUntil.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kestrin {

TabExpansion TabsFor(const ConversionOptions& options) {
    switch (options.lexer->tabs) {
    case TabRule::FourBlanks: return {TabExpansion::Mode::Blanks, 4};
    case TabRule::TabStops: return {TabExpansion::Mode::TabStops, options.tabWidth};
    }
    return {};
}

namespace {

constexpr std::size_t kStagingSize = 64 * 1024;

}  // namespace

SourceNormalizer::SourceNormalizer(ByteSource& raw, TabExpansion tabs)
    : raw_(raw), tabs_(tabs), staging_(new char[kStagingSize]), next_(staging_.get()), end_(staging_.get()) {}

void SourceNormalizer::CountColumns(const char* end) {
    const char* p = countedTo_;
    // Only the part after the last line feed counts; a long line is counted
    // once, a piece at a time.
    if (const void* lineFeed = memrchr(p, '\n', static_cast<std::size_t>(end - p))) {
        column_ = 0;
        p = static_cast<const char*>(lineFeed) + 1;
    }
    for (; p != end; ++p) column_ += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
    countedTo_ = end;
}

std::size_t SourceNormalizer::Read(char* buffer, std::size_t capacity) {
    char* out = buffer;
    char* const limit = buffer + capacity;
    countedTo_ = buffer;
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
            switch (tabs_.mode) {
            case TabExpansion::Mode::Blanks:
                // Most often the blanks fit: one fixed-size store.
                if (tabs_.width <= 16 && limit - out >= 16) {
                    std::memcpy(out, "                ", 16);
                    out += tabs_.width;
                    continue;
                }
                pendingBlanks_ = tabs_.width;
                continue;
            case TabExpansion::Mode::TabStops:
                CountColumns(out);
                pendingBlanks_ = tabs_.width - static_cast<int>(column_ % static_cast<std::uint64_t>(tabs_.width));
                continue;
            case TabExpansion::Mode::Keep: break;
            }
        }
        *out++ = c;
    }
    if (tabs_.mode == TabExpansion::Mode::TabStops) CountColumns(out);
    return static_cast<std::size_t>(out - buffer);
}

}  // namespace kestrin
