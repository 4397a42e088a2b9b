/*
 * Asks the processor about AVX2 on the first call and keeps the answer.
 */
#include "CpuFeatures.h"

namespace kestrin {

bool HasAvx2() {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
#else
    return false;
#endif
}

}  // namespace kestrin
