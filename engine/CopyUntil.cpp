#include "CopyUntil.h"

#include "ByteScan.h"
#include "CpuFeatures.h"

namespace kestrin {

namespace {

// Width bytes at a time while a whole block fits, then a byte at a time.
template <unsigned Width>
[[gnu::always_inline]] inline std::size_t CopyUntil(const char* source, std::size_t size, char* destination) {
    std::size_t done = 0;
#if KESTRIN_SSE2
    for (; done + Width <= size; done += Width) {
        if (const unsigned mask = scan::Blocks<Width>::template CopyFinding<'\r', '\t'>(source + done, destination + done))
            return done + static_cast<unsigned>(__builtin_ctz(mask));
    }
#endif
    for (; done < size; ++done) {
        const char c = source[done];
        if (c == '\r' || c == '\t') return done;
        destination[done] = c;
    }
    return size;
}

std::size_t CopyUntil16(const char* source, std::size_t size, char* destination) {
    return CopyUntil<16>(source, size, destination);
}

#if KESTRIN_SSE2
[[gnu::target("avx2"), gnu::flatten]] std::size_t CopyUntil32(const char* source, std::size_t size, char* destination) {
    return CopyUntil<32>(source, size, destination);
}
#endif

using Copier = std::size_t (*)(const char*, std::size_t, char*);

Copier ChooseCopier() {
#if KESTRIN_SSE2
    if (HasAvx2()) return CopyUntil32;
#endif
    return CopyUntil16;
}

const Copier kCopy = ChooseCopier();

}  // namespace

std::size_t CopyUntilCarriageReturnOrTab(const char* source, std::size_t size, char* destination) {
    return kCopy(source, size, destination);
}

}  // namespace kestrin
