/*
 * Copies text and looks for carriage returns and tabs in the same pass. One template copies up to
 * the first of either; another calls it from tab to tab and puts blanks in between. Both are built
 * for blocks of 16 bytes and, where possible, 32, and the public functions go through pointers
 * chosen once during static initialization, so calls must come after that.
 */
#include "CopyUntil.h"

#include "ByteScan.h"
#include "CpuFeatures.h"

#include <algorithm>
#include <cstring>

namespace kestrin {

namespace {

// Width bytes at a time while a whole block fits, then a byte at a time.
template <unsigned Width>
[[gnu::always_inline]] inline std::size_t CopyUntil(const char* source, std::size_t size, char* destination) {
    std::size_t done = 0;
#if KESTRIN_SSE2
    for (; done + Width <= size; done += Width) {
        // The lowest set bit is the first stop in the block: byte 5 of the second 16-byte block
        // returns 16 + 5 = 21.
        if (const unsigned mask =
                scan::Blocks<Width>::template CopyFinding<'\r', '\t'>(source + done, destination + done))
            return done + static_cast<unsigned>(__builtin_ctz(mask));
    }
#endif
    // Takes the tail shorter than a block, or the whole text in a build without SSE2.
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

#if KESTRIN_AVX2_BLOCKS
// Compiled for AVX2 whatever the rest of the build targets, so it may run only after HasAvx2 has
// said yes.
[[gnu::target("avx2"), gnu::flatten]] std::size_t CopyUntil32(const char* source, std::size_t size, char* destination) {
    return CopyUntil<32>(source, size, destination);
}
#endif

// From tab to tab as above; a tab's blanks are one 16-byte store, which the
// copy after it overwrites past them.
template <unsigned Width>
[[gnu::always_inline]] inline CopiedBytes CopyWidening(const char* source, std::size_t size, char* destination,
                                                       std::size_t room, int blanks) {
    constexpr std::size_t kBlanksStore = 16;
    CopiedBytes done;
    while (room - done.written > kBlanksStore) {
        // Keeps 16 bytes back for the blanks store: with a room of 100, at most 84 bytes are
        // copied first.
        const std::size_t span = std::min(size - done.read, room - done.written - kBlanksStore);
        const std::size_t copied = CopyUntil<Width>(source + done.read, span, destination + done.written);
        done.read += copied;
        done.written += copied;
        // The span test comes first, because at the end of the text source[done.read] would lie
        // past it. A carriage return is left unread for the caller.
        if (copied == span || source[done.read] == '\r') break;
        // All 16 bytes are stored but only `blanks` of them counted, so bytes past done.written
        // hold nothing of meaning.
        std::memcpy(destination + done.written, "                ", kBlanksStore);
        done.read += 1;
        done.written += static_cast<unsigned>(blanks);
    }
    return done;
}

CopiedBytes CopyWidening16(const char* source, std::size_t size, char* destination, std::size_t room, int blanks) {
    return CopyWidening<16>(source, size, destination, room, blanks);
}

#if KESTRIN_AVX2_BLOCKS
[[gnu::target("avx2"), gnu::flatten]] CopiedBytes CopyWidening32(const char* source, std::size_t size,
                                                                 char* destination, std::size_t room, int blanks) {
    return CopyWidening<32>(source, size, destination, room, blanks);
}
#endif

using Copier = std::size_t (*)(const char*, std::size_t, char*);
using WideningCopier = CopiedBytes (*)(const char*, std::size_t, char*, std::size_t, int);

Copier ChooseCopier() {
#if KESTRIN_AVX2_BLOCKS
    if (HasAvx2()) return CopyUntil32;
#endif
    return CopyUntil16;
}

WideningCopier ChooseWideningCopier() {
#if KESTRIN_AVX2_BLOCKS
    if (HasAvx2()) return CopyWidening32;
#endif
    return CopyWidening16;
}

const Copier kCopy = ChooseCopier();
const WideningCopier kCopyWidening = ChooseWideningCopier();

}  // namespace

std::size_t CopyUntilCarriageReturnOrTab(const char* source, std::size_t size, char* destination) {
    return kCopy(source, size, destination);
}

CopiedBytes CopyWideningTabs(const char* source, std::size_t size, char* destination, std::size_t room, int blanks) {
    return kCopyWidening(source, size, destination, room, blanks);
}

}  // namespace kestrin
