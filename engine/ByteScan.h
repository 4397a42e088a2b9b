// Scanning runs of bytes many at a time. SSE2 is part of every x86-64
// processor, so it needs no run-time check there; elsewhere (and in builds
// with KESTRIN_SCALAR, which the tests use to check it) a plain loop gives
// the same answers.
//
// The Skip and Find functions look at a block of bytes at a time from p and
// may read up to a block past what they return: the input window keeps a
// zero byte after its end, which stops every scan, and padding after that.
// Each returns the first byte that ends the run, or, when the run goes on
// past limit, some position after limit (so a very long run is scanned
// once, in pieces, and the caller cuts it at limit).
#pragma once

#include "CharClass.h"

#include <cstddef>

#if defined(__SSE2__) && !defined(KESTRIN_SCALAR)
#define KESTRIN_SSE2 1
#include <immintrin.h>
#else
#define KESTRIN_SSE2 0
#endif

// 32-byte blocks, for x86-64 processors found to have AVX2. WebAssembly's
// SIMD takes SSE2's 16-byte intrinsics (emscripten's -msse2) and has no wider
// vectors.
#if KESTRIN_SSE2 && defined(__x86_64__)
#define KESTRIN_AVX2_BLOCKS 1
#else
#define KESTRIN_AVX2_BLOCKS 0
#endif

namespace kestrin::scan {

#if KESTRIN_SSE2

// Blocks of Width bytes, with a bit per byte in their masks.
template <unsigned Width>
struct Blocks;

// 16 bytes: SSE2, which every x86-64 processor has.
template <>
struct Blocks<16> {
    using Block = __m128i;
    static constexpr unsigned kBits = 0xFFFFu;

    [[gnu::always_inline]] static Block Load(const char* p) {
        return _mm_loadu_si128(reinterpret_cast<const Block*>(p));
    }
    [[gnu::always_inline]] static void Store(char* p, Block a) { _mm_storeu_si128(reinterpret_cast<Block*>(p), a); }
    [[gnu::always_inline]] static Block Splat(char c) { return _mm_set1_epi8(c); }
    [[gnu::always_inline]] static Block Equal(Block a, char c) { return _mm_cmpeq_epi8(a, Splat(c)); }
    [[gnu::always_inline]] static Block Or(Block a, Block b) { return _mm_or_si128(a, b); }
    // Bytes in [low, low + span], unsigned.
    [[gnu::always_inline]] static Block InRange(Block a, char low, char span) {
        return _mm_cmpeq_epi8(_mm_subs_epu8(_mm_sub_epi8(a, Splat(low)), Splat(span)), _mm_setzero_si128());
    }
    [[gnu::always_inline]] static unsigned Mask(Block a) { return static_cast<unsigned>(_mm_movemask_epi8(a)); }

    // Copies the block at from to to and says which of its bytes are one of Bytes.
    template <char... Bytes>
    [[gnu::always_inline]] static unsigned CopyFinding(const char* from, char* to) {
        const Block block = Load(from);
        Store(to, block);
        return Mask((Equal(block, Bytes) | ...));
    }
};

#if KESTRIN_AVX2_BLOCKS
// 32 bytes: AVX2, in builds for processors that have it, or in a function
// compiled for it (gnu::target("avx2")) and called once the processor is
// known to have it. CopyFinding, which takes and gives no vector, is where
// code built for any processor crosses into such a function: with
// gnu::flatten on the function, it is inlined there.
template <>
struct Blocks<32> {
    using Block = __m256i;
    static constexpr unsigned kBits = 0xFFFFFFFFu;

    [[gnu::always_inline, gnu::target("avx2")]] static Block Load(const char* p) {
        return _mm256_loadu_si256(reinterpret_cast<const Block*>(p));
    }
    [[gnu::always_inline, gnu::target("avx2")]] static void Store(char* p, Block a) {
        _mm256_storeu_si256(reinterpret_cast<Block*>(p), a);
    }
    [[gnu::always_inline, gnu::target("avx2")]] static Block Splat(char c) { return _mm256_set1_epi8(c); }
    [[gnu::always_inline, gnu::target("avx2")]] static Block Equal(Block a, char c) {
        return _mm256_cmpeq_epi8(a, Splat(c));
    }
    [[gnu::always_inline, gnu::target("avx2")]] static Block Or(Block a, Block b) { return _mm256_or_si256(a, b); }
    [[gnu::always_inline, gnu::target("avx2")]] static Block InRange(Block a, char low, char span) {
        return _mm256_cmpeq_epi8(_mm256_subs_epu8(_mm256_sub_epi8(a, Splat(low)), Splat(span)), _mm256_setzero_si256());
    }
    [[gnu::always_inline, gnu::target("avx2")]] static unsigned Mask(Block a) {
        return static_cast<unsigned>(_mm256_movemask_epi8(a));
    }

    template <char... Bytes>
    [[gnu::target("avx2")]] static unsigned CopyFinding(const char* from, char* to) {
        const Block block = Load(from);
        Store(to, block);
        return Mask((Equal(block, Bytes) | ...));
    }
};
#endif

// The blocks this build scans with: 32 bytes when built for processors
// with AVX2, else 16.
#if defined(__AVX2__)
inline constexpr unsigned kBlockBytes = 32;
#else
inline constexpr unsigned kBlockBytes = 16;
#endif
using Native = Blocks<kBlockBytes>;
using Block = Native::Block;
inline constexpr unsigned kBlockBits = Native::kBits;

[[gnu::always_inline]] inline Block Load(const char* p) { return Native::Load(p); }
[[gnu::always_inline]] inline Block Equal(Block a, char c) { return Native::Equal(a, c); }
[[gnu::always_inline]] inline Block Or(Block a, Block b) { return Native::Or(a, b); }
[[gnu::always_inline]] inline Block InRange(Block a, char low, char span) { return Native::InRange(a, low, span); }
[[gnu::always_inline]] inline unsigned Mask(Block a) { return Native::Mask(a); }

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
    const Block letter = InRange(Or(b, Native::Splat(0x20)), 'a', 'z' - 'a');
    return ~Mask(Or(Or(letter, InRange(b, '0', 9)), Equal(b, '_'))) & kBlockBits;
}

// Letters, digits, "_", "$" and every byte from 0x80 up (their sign bits).
[[gnu::always_inline]] inline unsigned NotWordChar(Block b) {
    const Block letter = InRange(Or(b, Native::Splat(0x20)), 'a', 'z' - 'a');
    const Block word = Or(Or(Or(letter, InRange(b, '0', 9)), Equal(b, '_')), Equal(b, '$'));
    return ~(Mask(word) | Mask(b)) & kBlockBits;
}
[[gnu::always_inline]] inline unsigned NotBlank(Block b) {
    return ~Mask(Or(Equal(b, ' '), Equal(b, '\t'))) & kBlockBits;
}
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
    for (;
         charclass::IsIdentChar(static_cast<unsigned char>(*p)) || *p == '$' || static_cast<unsigned char>(*p) >= 0x80;
         ++p)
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

}  // namespace kestrin::scan
