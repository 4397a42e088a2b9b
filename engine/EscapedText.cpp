#include "EscapedText.h"

#include "ByteScan.h"
#include "CpuFeatures.h"

#include <algorithm>
#include <array>
#include <cstring>

#if KESTRIN_SSE2 && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kestrin {

namespace {

constexpr std::size_t kLongestEscape = 5;  // "&amp;"
// Escaped in slices this long, so that the room for the worst case always
// fits in the output buffer.
constexpr std::size_t kSlice = 4096;
static_assert(kSlice * kLongestEscape + 32 <= OutputStream::kBufferSize);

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
#if KESTRIN_SSE2
    // Sixteen bytes at a time: copy them whole, then take back what follows
    // the first markup byte.
    while (end - text >= scan::kBlockBytes) {
        const scan::Block block = scan::Load(text);
        scan::Store(out, block);
        const unsigned mask = scan::Mask(scan::Or(scan::Or(scan::Equal(block, '<'), scan::Equal(block, '>')),
                                                  scan::Equal(block, '&')));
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
// The same, reading whole blocks past end (the caller has them readable).
char* EscapeSliceReadingAheadSse2(const char* text, const char* end, char* out) {
    while (text < end) {
        const scan::Block block = scan::Load(text);
        scan::Store(out, block);
        const std::size_t left = static_cast<std::size_t>(end - text);
        unsigned mask = scan::Mask(scan::Or(scan::Or(scan::Equal(block, '<'), scan::Equal(block, '>')),
                                            scan::Equal(block, '&')));
        if (left < scan::kBlockBytes) mask &= (1u << left) - 1;
        if (mask == 0) {
            const std::size_t step = left < scan::kBlockBytes ? left : scan::kBlockBytes;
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

#if KESTRIN_SSE2 && defined(__x86_64__)
// The same with 32-byte vectors, where the processor has them: runs of text
// between tags are often longer than 16 bytes.
__attribute__((target("avx2"))) char* EscapeSliceReadingAheadAvx2(const char* text, const char* end, char* out) {
    const __m256i lt = _mm256_set1_epi8('<');
    const __m256i gt = _mm256_set1_epi8('>');
    const __m256i amp = _mm256_set1_epi8('&');
    while (text < end) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), block);
        const std::size_t left = static_cast<std::size_t>(end - text);
        unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi8(block, lt), _mm256_cmpeq_epi8(block, gt)), _mm256_cmpeq_epi8(block, amp))));
        if (left < 32) mask &= (1u << left) - 1;
        if (mask == 0) {
            const std::size_t step = left < 32 ? left : 32;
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

using SliceEscaper = char* (*)(const char*, const char*, char*);

SliceEscaper ReadingAheadEscaper() {
#if KESTRIN_SSE2 && defined(__x86_64__)
    if (HasAvx2()) return EscapeSliceReadingAheadAvx2;
#endif
#if KESTRIN_SSE2
    return EscapeSliceReadingAheadSse2;
#else
    return EscapeSlice;
#endif
}

const SliceEscaper kEscapeReadingAhead = ReadingAheadEscaper();

}  // namespace

void WriteEscapedReadingAhead(OutputStream& out, const char* text, std::size_t size) {
    const SliceEscaper escape = kEscapeReadingAhead;
    while (size > 0) {
        const std::size_t slice = std::min(size, kSlice);
        char* const room = out.Reserve(slice * kLongestEscape + 32);
        out.Commit(escape(text, text + slice, room));
        text += slice;
        size -= slice;
    }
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
