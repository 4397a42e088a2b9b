#include "EscapedText.h"

#include "ByteScan.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kestrin {

namespace {

constexpr std::size_t kLongestEscape = 5;  // "&amp;"
// Escaped in slices this long, so that the room for the worst case always
// fits in the output buffer.
constexpr std::size_t kSlice = 4096;
static_assert(kSlice * kLongestEscape + 16 <= OutputStream::kBufferSize);

constexpr std::array<bool, 256> BuildMarkupBytes() {
    std::array<bool, 256> markup{};
    markup['<'] = markup['>'] = markup['&'] = true;
    return markup;
}
constexpr std::array<bool, 256> kMarkupByte = BuildMarkupBytes();

char* PutEscape(char* out, char c) {
    switch (c) {
    case '<': std::memcpy(out, "&lt;", 4); return out + 4;
    case '>': std::memcpy(out, "&gt;", 4); return out + 4;
    default: std::memcpy(out, "&amp;", 5); return out + 5;
    }
}

// Copies [text, end) to out with the escapes; out has room for the worst
// case and 16 bytes more. Returns the end of what was written.
char* EscapeSlice(const char* text, const char* end, char* out) {
#if defined(__SSE2__)
    // Sixteen bytes at a time: copy them whole, then take back what follows
    // the first markup byte.
    while (end - text >= 16) {
        const scan::Block block = scan::Load(text);
        _mm_storeu_si128(reinterpret_cast<scan::Block*>(out), block);
        const unsigned mask = scan::Mask(scan::Or(scan::Or(scan::Equal(block, '<'), scan::Equal(block, '>')),
                                                  scan::Equal(block, '&')));
        if (mask == 0) {
            text += 16;
            out += 16;
            continue;
        }
        const unsigned clean = static_cast<unsigned>(__builtin_ctz(mask));
        out = PutEscape(out + clean, text[clean]);
        text += clean + 1;
    }
#endif
    for (; text != end; ++text) {
        const char c = *text;
        if (kMarkupByte[static_cast<unsigned char>(c)])
            out = PutEscape(out, c);
        else
            *out++ = c;
    }
    return out;
}

#if defined(__SSE2__)
// The same, reading whole blocks past end (the caller has them readable).
char* EscapeSliceReadingAhead(const char* text, const char* end, char* out) {
    while (text < end) {
        const scan::Block block = scan::Load(text);
        _mm_storeu_si128(reinterpret_cast<scan::Block*>(out), block);
        const std::size_t left = static_cast<std::size_t>(end - text);
        unsigned mask = scan::Mask(scan::Or(scan::Or(scan::Equal(block, '<'), scan::Equal(block, '>')),
                                            scan::Equal(block, '&')));
        if (left < 16) mask &= (1u << left) - 1;
        if (mask == 0) {
            const std::size_t step = left < 16 ? left : 16;
            text += step;
            out += step;
            continue;
        }
        const unsigned clean = static_cast<unsigned>(__builtin_ctz(mask));
        out = PutEscape(out + clean, text[clean]);
        text += clean + 1;
    }
    return out;
}
#endif

}  // namespace

void WriteEscapedReadingAhead(OutputStream& out, const char* text, std::size_t size) {
#if defined(__SSE2__)
    while (size > 0) {
        const std::size_t slice = std::min(size, kSlice);
        char* const room = out.Reserve(slice * kLongestEscape + 16);
        out.Commit(EscapeSliceReadingAhead(text, text + slice, room));
        text += slice;
        size -= slice;
    }
#else
    WriteEscaped(out, text, size);
#endif
}

void WriteEscaped(OutputStream& out, const char* text, std::size_t size) {
    while (size > 0) {
        const std::size_t slice = std::min(size, kSlice);
        char* const room = out.Reserve(slice * kLongestEscape + 16);
        out.Commit(EscapeSlice(text, text + slice, room));
        text += slice;
        size -= slice;
    }
}

}  // namespace kestrin
