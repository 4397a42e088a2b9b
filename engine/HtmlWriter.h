// Writes tokens as HTML: a colour tag only when the colour changes, a bold tag
// only when boldness changes, and the text with "<", ">" and "&" escaped.
#pragma once

#include "CToken.h"
#include "OutputStream.h"

#include <cstdint>
#include <string_view>

namespace kestrin {

inline constexpr std::int32_t kKeepColor = -1;
inline constexpr std::int32_t kKeepBold = -1;

struct TokenStyle {
    std::int32_t color;  // 0xRRGGBB, or kKeepColor
    std::int32_t bold;   // 1 or 0
};

// The colour and boldness each token kind is written with.
TokenStyle StyleOf(int kind);

class HtmlWriter {
public:
    // Forgets the last style written, so the next token writes both tags.
    void ResetStyle();

    // color: 0xRRGGBB or kKeepColor; bold: 1, 0 or kKeepBold.
    void WriteToken(OutputStream& out, std::string_view text, std::int32_t color, std::int32_t bold);

    // A line break: a line feed that keeps the colour and ends bold.
    void WriteLineBreak(OutputStream& out) { WriteToken(out, "\n", kKeepColor, 0); }

    std::int32_t FCurrentColor = 0x123456;  // no kind uses it, so the first colour always writes a tag
    std::int32_t FCurrentBold = -1;         // -1: no bold tag written yet
};

}  // namespace kestrin
