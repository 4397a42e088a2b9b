// Numbers, characters and strings in the forms C++23 writes them.
#include <cstdint>
#include <string_view>

using namespace std::literals;

constexpr std::uint64_t kMask = 0xFFFF'0000'FFFF'0000ull;
constexpr long kMillion = 1'000'000L;
// Both 0'17 and 017 are octal for 15, so the sum is 170 + 3 + 15 + 15 + 2748 = 2951.
constexpr int kBits = 0b1010'1010 + 0B11u + 0'17 + 017 + 0XaBcU;
// The exponent after p is a power of two: 12 + 0.25 + 1 + 1 = 14.25.
constexpr double kHex = 0x1.8p3 + 0x1p-2f + 0x.8P+1 + 0x1.p0;
constexpr float kHalf = .5f + 5.f + 1.5e3F;
constexpr long double kBig = 1e+10L + 1.e5 + 3.14159E-2l + 2e-3;
constexpr auto kOneToken = 0x1e+1;  // a single number: "e+" belongs to it
constexpr auto kSized = 1uz + 2ZU + 3ll + 4ULL;
constexpr auto kUserDefined = 12_km + 1.5_km + 0x10_u;

const char8_t* utf8 = u8"caf\u00e9";
const char16_t* utf16 = u"wide";
const char32_t* utf32 = U"wider";
const wchar_t* wide = L"wchar \"quoted\" \\";
char8_t c8 = u8'a';
char16_t c16 = u'\x41';
char32_t c32 = U'\U0001F600';
wchar_t cw = L'\'';
// Two characters in one literal make an int whose value the implementation chooses.
int multi = 'ab';
char tab = '\t', nul = '\0', octal = '\101', quote = '"';
auto view = "suffixed"sv;
auto letter = 'x'_ch;
const char* escapes = "<tag> & \"entity\" &amp; \x7f";

const char* raw = R"(a "quoted" \n stays)";
const char* page = R"html(
<p class="x">)" is not the end</p>
    # not a directive, and // not a comment
)html";
const wchar_t* rawWide = LR"--(wide\)--";
const char8_t* rawUtf8 = u8R"(x)";
const char16_t* rawUtf16 = uR"a(y)a", * rawUtf32 = UR"(z)";
// Adjacent literals are joined in translation, giving "onetwothree" with no separator.
const char* adjacent = "one" "two"
                       "three";

// kMillion converts to unsigned for the comparison and is the smaller, so the exit status is 0.
int main() { return kMask > kMillion ? 0 : 1; }
