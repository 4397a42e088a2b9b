// Raw strings, joined lines and today's literals.
const char* page = R"html(
<p class="note">)" does not end it,
    # nor is this a directive, // nor a comment
</p>)html";
const wchar_t* path = LR"(C:\Program Files\Kestrin\)";
const char* pattern = u8R"re(^\s*#\s*include\s+"([^"]+)")re";
auto json = R"--({"key": "value)"})--"sv;
const char* joined = "first half \
second half";
// a comment carried on \
   to the next line
constexpr auto kMask = 0xFFFF'0000'FFFF'0000ull + 0x1p-3 + .5f + 1e+10L;
char8_t c = u8'a';
