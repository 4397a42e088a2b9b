#include "HtmlWriter.h"

#include <algorithm>
#include <array>

namespace kestrin {

namespace {

constexpr std::int32_t kResetColor = 0x123456;
constexpr std::int32_t kResetBold = -1;

constexpr std::array<TokenStyle, 11> kStyles = {{
    {kKeepColor, 0},  // tkSpace: whitespace keeps the colour of what it stands in
    {0x000000, 0},    // tkIdent
    {0x0000FF, 0},    // tkKeyword
    {0x000000, 0},    // 3, never produced
    {0xFF00FF, 0},    // tkNumber
    {0xFF0000, 0},    // tkChar
    {0xFF8040, 1},    // tkString, the only bold kind
    {0x000000, 0},    // tkSymbol
    {0x008000, 0},    // tkPreproc
    {0x008000, 0},    // tkComment
    {0x000000, 0},    // tkBroken
}};
constexpr TokenStyle kOtherStyle = {0x000000, 0};

// What each byte becomes in the text of a token; empty for "itself".
constexpr std::array<std::string_view, 256> BuildEscapes() {
    std::array<std::string_view, 256> escapes{};
    escapes['<'] = "&lt;";
    escapes['>'] = "&gt;";
    escapes['&'] = "&amp;";
    return escapes;
}
constexpr std::array<std::string_view, 256> kEscapes = BuildEscapes();
constexpr std::size_t kLongestEscape = 5;

// Text is escaped in slices this long, so the space reserved for the worst
// case always fits in the output buffer.
constexpr std::size_t kSlice = OutputStream::kBufferSize / kLongestEscape / 2;

void WriteColorTag(OutputStream& out, std::int32_t color) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    char tag[] = "<FONT COLOR=#000000>";
    char* digit = tag + 13;
    for (int shift = 20; shift >= 0; shift -= 4) *digit++ = kHexDigits[(color >> shift) & 0xF];
    out.Write({tag, sizeof tag - 1});
}

void WriteEscaped(OutputStream& out, std::string_view text) {
    while (!text.empty()) {
        const std::size_t size = std::min(text.size(), kSlice);
        char* p = out.Reserve(size * kLongestEscape);
        for (const char c : text.substr(0, size)) {
            const std::string_view escape = kEscapes[static_cast<unsigned char>(c)];
            if (escape.empty()) {
                *p++ = c;
            } else {
                p = std::copy(escape.begin(), escape.end(), p);
            }
        }
        out.Commit(p);
        text.remove_prefix(size);
    }
}

}  // namespace

TokenStyle StyleOf(int kind) {
    if (kind < 0 || kind >= static_cast<int>(kStyles.size())) return kOtherStyle;
    return kStyles[static_cast<std::size_t>(kind)];
}

void HtmlWriter::ResetStyle() {
    FCurrentColor = kResetColor;
    FCurrentBold = kResetBold;
}

void HtmlWriter::WriteToken(OutputStream& out, std::string_view text, std::int32_t color, std::int32_t bold) {
    if (color != kKeepColor && color != FCurrentColor) {
        WriteColorTag(out, color);
        FCurrentColor = color;
    }
    if (bold != kKeepBold && bold != FCurrentBold) {
        out.Write(bold == 1 ? "<B>" : "</B>");
        FCurrentBold = bold;
    }
    WriteEscaped(out, text);
}

}  // namespace kestrin
