// Scanning runs of bytes many at a time. SSE2 is part of every x86-64
// processor, so it needs no run-time check there; elsewhere (and in builds
// with KESTRIN_SCALAR, which the tests use to check it) a plain loop gives
// the same answers.
//
// The Skip and Find functions look at 16 bytes at a time from p and may read
// up to 15 bytes past what they return: the input window keeps a zero byte
// after its end, which stops every scan, and padding after that. Each
// returns the first byte that ends the run, or, when the run goes on past
// limit, some position after limit (so a very long run is scanned once, in
// pieces, and the caller cuts it at limit).
#pragma once

#include "CharClass.h"

#include <cstddef>

#if defined(__SSE2__) && !defined(KESTRIN_SCALAR)
#define KESTRIN_SSE2 1
#include <immintrin.h>
#else
#define KESTRIN_SSE2 0
#endif

namespace kestrin::scan {

#if KESTRIN_SSE2 && defined(__AVX2__)
// Built for processors with AVX2: 32-byte blocks.
using Block = __m256i;
inline constexpr unsigned kBlockBytes = 32;
inline constexpr unsigned kBlockBits = 0xFFFFFFFFu;

[[gnu::always_inline]] inline Block Load(const char* p) { return _mm256_loadu_si256(reinterpret_cast<const Block*>(p)); }
[[gnu::always_inline]] inline Block Splat(char c) { return _mm256_set1_epi8(c); }
[[gnu::always_inline]] inline Block Equal(Block a, char c) { return _mm256_cmpeq_epi8(a, Splat(c)); }
[[gnu::always_inline]] inline Block Or(Block a, Block b) { return _mm256_or_si256(a, b); }
[[gnu::always_inline]] inline Block InRange(Block a, char low, char span) {
    return _mm256_cmpeq_epi8(_mm256_subs_epu8(_mm256_sub_epi8(a, Splat(low)), Splat(span)), _mm256_setzero_si256());
}
[[gnu::always_inline]] inline unsigned Mask(Block a) { return static_cast<unsigned>(_mm256_movemask_epi8(a)); }
[[gnu::always_inline]] inline void Store(char* p, Block a) { _mm256_storeu_si256(reinterpret_cast<Block*>(p), a); }
#elif KESTRIN_SSE2
using Block = __m128i;
inline constexpr unsigned kBlockBytes = 16;
inline constexpr unsigned kBlockBits = 0xFFFFu;

[[gnu::always_inline]] inline Block Load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const Block*>(p)); }
[[gnu::always_inline]] inline Block Splat(char c) { return _mm_set1_epi8(c); }
[[gnu::always_inline]] inline Block Equal(Block a, char c) { return _mm_cmpeq_epi8(a, Splat(c)); }
[[gnu::always_inline]] inline Block Or(Block a, Block b) { return _mm_or_si128(a, b); }
// Bytes in [low, low + span], unsigned.
[[gnu::always_inline]] inline Block InRange(Block a, char low, char span) {
    return _mm_cmpeq_epi8(_mm_subs_epu8(_mm_sub_epi8(a, Splat(low)), Splat(span)), _mm_setzero_si128());
}
[[gnu::always_inline]] inline unsigned Mask(Block a) { return static_cast<unsigned>(_mm_movemask_epi8(a)); }
[[gnu::always_inline]] inline void Store(char* p, Block a) { _mm_storeu_si128(reinterpret_cast<Block*>(p), a); }
#endif

#if KESTRIN_SSE2

// The first byte from p on whose bit the mask function leaves clear (for a
// "skip while in class" mask) or sets (for a "find" mask).
template <class Hits>
[[gnu::always_inline]] inline const char* FirstHit(const char* p, const char* limit, Hits hits) {
    for (;; p += kBlockBytes) {
        if (const unsigned mask = hits(Load(p))) return p + __builtin_ctz(mask);
        if (p + kBlockBytes > limit) return p + kBlockBytes;
    }
}

[[gnu::always_inline]] inline unsigned NotIdentChar(Block b) {
    const Block letter = InRange(Or(b, Splat(0x20)), 'a', 'z' - 'a');
    return ~Mask(Or(Or(letter, InRange(b, '0', 9)), Equal(b, '_'))) & kBlockBits;
}

// The bytes of a block sorted into the classes code is read by, a bit each.
struct CodeMasks {
    unsigned ident;   // letters, digits, "_"
    unsigned digit;
    unsigned blank;   // blank or tab
    unsigned lineFeed;
};
[[gnu::always_inline]] inline CodeMasks ClassifyCode(Block b) {
    const Block letter = InRange(Or(b, Splat(0x20)), 'a', 'z' - 'a');
    const Block digit = InRange(b, '0', 9);
    return {Mask(Or(Or(letter, digit), Equal(b, '_'))), Mask(digit), Mask(Or(Equal(b, ' '), Equal(b, '\t'))),
            Mask(Equal(b, '\n'))};
}

// Letters, digits, "_", "$" and every byte from 0x80 up (their sign bits).
[[gnu::always_inline]] inline unsigned NotWordChar(Block b) {
    const Block letter = InRange(Or(b, Splat(0x20)), 'a', 'z' - 'a');
    const Block word = Or(Or(Or(letter, InRange(b, '0', 9)), Equal(b, '_')), Equal(b, '$'));
    return ~(Mask(word) | Mask(b)) & kBlockBits;
}
[[gnu::always_inline]] inline unsigned NotBlank(Block b) { return ~Mask(Or(Equal(b, ' '), Equal(b, '\t'))) & kBlockBits; }
template <char... Stops>
[[gnu::always_inline]] inline unsigned AnyOf(Block b) {
    return Mask((Equal(b, '\0') | ... | Equal(b, Stops)));
}
#endif

// The first byte at or after p that is no letter, digit or "_".
[[gnu::always_inline]] inline const char* SkipIdentChars(const char* p, const char* limit) {
#if KESTRIN_SSE2
    return FirstHit(p, limit, NotIdentChar);
#else
    for (; charclass::IsIdentChar(static_cast<unsigned char>(*p)); ++p)
        if (p == limit) return p + 1;
    return p;
#endif
}

// The first byte at or after p that is no letter, digit, "_", "$" or byte
// from 0x80 up: what the modern lexer reads as one word.
[[gnu::always_inline]] inline const char* SkipWordChars(const char* p, const char* limit) {
#if KESTRIN_SSE2
    return FirstHit(p, limit, NotWordChar);
#else
    for (; charclass::IsIdentChar(static_cast<unsigned char>(*p)) || *p == '$' || static_cast<unsigned char>(*p) >= 0x80; ++p)
        if (p == limit) return p + 1;
    return p;
#endif
}

// The first byte at or after p that is no blank or tab.
[[gnu::always_inline]] inline const char* SkipBlanks(const char* p, const char* limit) {
#if KESTRIN_SSE2
    return FirstHit(p, limit, NotBlank);
#else
    for (; *p == ' ' || *p == '\t'; ++p)
        if (p == limit) return p + 1;
    return p;
#endif
}

// The first byte at or after p that is one of Stops or a zero byte.
template <char... Stops>
[[gnu::always_inline]] inline const char* FindAny(const char* p, const char* limit) {
#if KESTRIN_SSE2
    return FirstHit(p, limit, AnyOf<Stops...>);
#else
    for (; *p != '\0' && ((*p != Stops) && ...); ++p)
        if (p == limit) return p + 1;
    return p;
#endif
}

// The first of Bytes in [begin, end), or end. Reads nothing outside the range.
template <char... Bytes>
[[gnu::always_inline]] inline const char* FindFirstOf(const char* begin, const char* end) {
    const char* p = begin;
#if KESTRIN_SSE2
    for (; end - p >= kBlockBytes; p += kBlockBytes)
        if (const unsigned mask = Mask((Equal(Load(p), Bytes) | ...))) return p + __builtin_ctz(mask);
#endif
    for (; p != end; ++p)
        if (((*p == Bytes) || ...)) return p;
    return end;
}

// The first of "<", ">" and "&" in [begin, end), or end.
inline const char* FindMarkupByte(const char* begin, const char* end) { return FindFirstOf<'<', '>', '&'>(begin, end); }

}  // namespace kestrin::scan
