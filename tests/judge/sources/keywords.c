/* C23 keywords beside ordinary C. */
#include <stdbool.h>
#include <stddef.h>

typedef _BitInt(24) int24;
static _Atomic unsigned long ticks;
_Thread_local int per_thread;
thread_local int per_thread_too;
alignas(16) static unsigned char pool[256];
_Alignas(8) char aligned;
constexpr int kLimit = 100;
static_assert(kLimit > 0, "limit");
_Static_assert(sizeof(int) >= 2, "int");

_Noreturn void stop(void);
[[noreturn]] void halt(void);

_Decimal32 d32;
_Decimal64 d64;
_Decimal128 d128;
_Complex double z;
_Imaginary double im;

/* Chosen at compile time from the type of x, which is not evaluated; a float gives "other". */
#define TYPE_NAME(x) _Generic((x), int: "int", double: "double", default: "other")

bool is_set(const int *restrict flags, size_t count)
{
    typeof(count) i = 0;
    /* Dropping const here is what lets copy be changed further down. */
    typeof_unqual(const int) copy = 0;
    void *none = nullptr;
    bool found = false;
    /* Stops at the first nonzero entry; with count 0 nothing in flags is read. */
    for (; i < count; ++i) {
        if (flags[i] != 0) {
            found = true;
            break;
        }
    }
    /* copy has type int, so kind is "int" and its first letter adds 1 below. */
    const char *kind = _Generic(copy, int: "int", default: "other");
    copy += (int)alignof(double) + (int)_Alignof(float) + (kind[0] == 'i');
    return found && none == NULL ? copy >= 0 : !found;
}

/* C has no classes: these are plain names here. */
int new = 1, class = 2, template = 3, this = 4;

int main(void)
{
    register int n = 1'000'000;
    /* 0x1p-3 is 0.125, below 0.25, so m is 0 and the loop below counts n down to 0. */
    auto int m = 0x1p-3 > 0.25 ? 1 : 0;
    switch (n) {
    case 0: goto out;
    default: break;
    }
    do { n--; } while (n > 0 && m == 0);
out:
    return (int)sizeof(int24) + (int)sizeof(struct { short s; union { long l; float f; } u; enum { A } e; });
}
