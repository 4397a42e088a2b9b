#include "CopyUntil.h"

#include "ByteScan.h"
#include "CpuFeatures.h"

#if KESTRIN_SSE2 && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kestrin {

namespace {

std::size_t CopyTail(const char* source, std::size_t done, std::size_t size, char* destination) {
    for (; done < size; ++done) {
        const char c = source[done];
        if (c == '\r' || c == '\t') return done;
        destination[done] = c;
    }
    return size;
}

std::size_t CopyPlain(const char* source, std::size_t size, char* destination) {
    std::size_t done = 0;
#if KESTRIN_SSE2
    for (; done + scan::kBlockBytes <= size; done += scan::kBlockBytes) {
        const scan::Block block = scan::Load(source + done);
        scan::Store(destination + done, block);
        if (const unsigned mask = scan::Mask(scan::Or(scan::Equal(block, '\r'), scan::Equal(block, '\t'))))
            return done + static_cast<unsigned>(__builtin_ctz(mask));
    }
#endif
    return CopyTail(source, done, size, destination);
}

#if KESTRIN_SSE2 && defined(__x86_64__)
__attribute__((target("avx2"))) std::size_t CopyAvx2(const char* source, std::size_t size, char* destination) {
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i tab = _mm256_set1_epi8('\t');
    std::size_t done = 0;
    for (; done + 32 <= size; done += 32) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + done));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + done), block);
        const unsigned mask = static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(block, cr), _mm256_cmpeq_epi8(block, tab))));
        if (mask != 0) return done + static_cast<unsigned>(__builtin_ctz(mask));
    }
    return CopyTail(source, done, size, destination);
}
#endif

using Copier = std::size_t (*)(const char*, std::size_t, char*);

Copier ChooseCopier() {
#if KESTRIN_SSE2 && defined(__x86_64__)
    if (HasAvx2()) return CopyAvx2;
#endif
    return CopyPlain;
}

const Copier kCopy = ChooseCopier();

}  // namespace

std::size_t CopyUntilCarriageReturnOrTab(const char* source, std::size_t size, char* destination) {
    return kCopy(source, size, destination);
}

}  // namespace kestrin
