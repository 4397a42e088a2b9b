// Writes tokens as HTML: a colour tag only when the colour changes, a bold tag
// only when boldness changes, and the text with "<", ">" and "&" escaped.
#pragma once

#include "CToken.h"
#include "OutputStream.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace kestrin {

inline constexpr std::int32_t kKeepColor = -1;
inline constexpr std::int32_t kKeepBold = -1;

struct TokenStyle {
    std::int32_t color;  // 0xRRGGBB, or kKeepColor
    std::int32_t bold;   // 1 or 0
};

inline constexpr std::array<TokenStyle, 11> kTokenStyles = {{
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

// The colour and boldness each token kind is written with; black for any other value.
constexpr TokenStyle StyleOf(int kind) {
    if (kind < 0 || kind >= static_cast<int>(kTokenStyles.size())) return {0x000000, 0};
    return kTokenStyles[static_cast<std::size_t>(kind)];
}

class HtmlWriter {
public:
    // Forgets the last style written, so the next token writes both tags.
    void ResetStyle();

    // color: 0xRRGGBB or kKeepColor; bold: 1, 0 or kKeepBold.
    void WriteToken(OutputStream& out, std::string_view text, std::int32_t color, std::int32_t bold);

    // A token with its kind's style. The same bytes as the general form, but
    // kinds whose text cannot hold "<", ">" or "&" are copied without a scan.
    void WriteToken(OutputStream& out, const CToken& token);

    // A line break: a line feed that keeps the colour and ends bold.
    void WriteLineBreak(OutputStream& out);

    std::int32_t FCurrentColor = 0x123456;  // no kind uses it, so the first colour always writes a tag
    std::int32_t FCurrentBold = -1;         // -1: no bold tag written yet

private:
    void WriteStyle(OutputStream& out, std::int32_t color, std::int32_t bold);
};

}  // namespace kestrin
