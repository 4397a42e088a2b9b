// Finding bytes many at a time. SSE2 is part of every x86-64 processor, so
// it needs no run-time check there; elsewhere a plain loop does the same.
#pragma once

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrin {

// The first of "<", ">" and "&" in [begin, end), or end.
inline const char* FindMarkupByte(const char* begin, const char* end) {
    const char* p = begin;
#if defined(__SSE2__)
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i gt = _mm_set1_epi8('>');
    const __m128i amp = _mm_set1_epi8('&');
    for (; end - p >= 16; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, lt), _mm_cmpeq_epi8(block, gt)),
                                          _mm_cmpeq_epi8(block, amp));
        if (const int mask = _mm_movemask_epi8(hits)) return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; p != end; ++p)
        if (*p == '<' || *p == '>' || *p == '&') return p;
    return end;
}

}  // namespace kestrin
