// C++23 as the modern lexer reads it: every case the classic table gets wrong.
#include <cstdint>   // a comment on a preprocessor line
#define MASK(x) ((x) & 0x8000'0000'0000'0000ull) /* the sign bit,
                                                  over two lines */
#if defined(__cpp_concepts) && __cpp_concepts >= 201907L
#  define HAVE_CONCEPTS 1
#endif

namespace simd {

constexpr std::uint64_t kSign = 0x8000'0000'0000'0000ull;
constexpr double kTiny = 0x1p-3 + .5f + 1e+10L + 0x1.8p3;
constexpr auto kMillion = 1'000'000;

template <typename T>
concept Number = requires(T t) { t + t; } and not std::is_same_v<T, bool>;

consteval int twice(int n) noexcept { return n * 2; }
constinit thread_local char8_t c8 = u8'a';
static_assert(sizeof(char16_t) == 2 && alignof(char32_t) == 4);

const char* page = R"html(
<p class="note">)" is not the end</p>
    # no directive, // no comment
)html";
const wchar_t* wide = LR"(C:\path\)";
auto view = u8"caf\u00e9"sv;
const char* joined = "first half \
second half";
char quote = '\'', tab = '\t', broken = 'x;
int after_broken = 2;

// a line comment that goes on \
   onto the next line
decltype(nullptr) none = nullptr;

int	aligned	= 1;	// tabs to the next stop
long	longer	= 22;	// line up
char	é	= 'é';	// "é" is one column

}  // namespace simd
