#include "EscapedText.h"

#include "ByteScan.h"
#include "CpuFeatures.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace kestrin {

namespace escaping {

namespace {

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
// case and a block more. Returns the end of what was written.
char* EscapeSlice(const char* text, const char* end, char* out) {
#if KESTRIN_SSE2
    // A block at a time: copy it whole, then take back what follows the
    // first markup byte.
    while (end - text >= static_cast<std::ptrdiff_t>(scan::kBlockBytes)) {
        const unsigned mask = scan::Native::CopyFinding<'<', '>', '&'>(text, out);
        if (mask == 0) {
            text += scan::kBlockBytes;
            out += scan::kBlockBytes;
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

#if KESTRIN_SSE2
// The same, Width bytes at a time, reading whole blocks past end (the
// caller has them readable). A block without markup before end moves on
// whole, the last one past end too: the bytes copied past end are taken back
// once, at the end. Only a block with markup asks where end is, so a clean
// block costs the copy and one test.
template <unsigned Width>
[[gnu::always_inline]] inline char* EscapeReadingAhead(const char* text, const char* end, char* out) {
    while (text < end) {
        if (const unsigned mask = scan::Blocks<Width>::template CopyFinding<'<', '>', '&'>(text, out)) {
            const auto clean = static_cast<std::ptrdiff_t>(__builtin_ctz(mask));
            if (clean < end - text) {
                out = PutEscape(out + clean, text[clean]);
                text += clean + 1;
                continue;
            }
        }
        text += Width;
        out += Width;
    }
    return out - (text - end);
}

char* EscapeSliceReadingAhead16(const char* text, const char* end, char* out) {
    return EscapeReadingAhead<16>(text, end, out);
}

#if KESTRIN_AVX2_BLOCKS
// With 32-byte blocks where the processor has them: runs of text between
// tags are often longer than 16 bytes.
[[gnu::target("avx2"), gnu::flatten]] char* EscapeSliceReadingAhead32(const char* text, const char* end, char* out) {
    return EscapeReadingAhead<32>(text, end, out);
}
#endif
#endif

SliceEscaper ReadingAheadEscaper() {
#if KESTRIN_AVX2_BLOCKS
    return HasAvx2() ? EscapeSliceReadingAhead32 : EscapeSliceReadingAhead16;
#elif KESTRIN_SSE2
    return EscapeSliceReadingAhead16;
#else
    return EscapeSlice;
#endif
}

}  // namespace

const SliceEscaper kEscapeReadingAhead = ReadingAheadEscaper();

void WriteReadingAheadInSlices(OutputStream& out, const char* text, std::size_t size) {
    while (size > 0) {
        const std::size_t slice = std::min(size, kSlice);
        char* const room = out.Reserve(RoomReadingAhead(slice));
        out.Commit(kEscapeReadingAhead(text, text + slice, room));
        text += slice;
        size -= slice;
    }
}

}  // namespace escaping

void WriteEscaped(OutputStream& out, const char* text, std::size_t size) {
    using namespace escaping;
    while (size > 0) {
        const std::size_t slice = std::min(size, kSlice);
        char* const room = out.Reserve(slice * kLongestEscape + 16);
        out.Commit(EscapeSlice(text, text + slice, room));
        text += slice;
        size -= slice;
    }
}

}  // namespace kestrin
