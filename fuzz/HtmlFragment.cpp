/*
 * Scans a highlighted fragment once from left to right and rebuilds its text with the style of
 * each byte. The final colour and boldness in the result double as the state in force: tags change
 * them, and Append copies them to every byte it adds. The first malformed place ends the scan with
 * a message, and the result then holds what was read before it.
 */
#include "HtmlFragment.h"

namespace kestrin::fuzz {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // the writer uses upper-case digits only
}

// The colour of a "<FONT COLOR=#RRGGBB>" tag at the start of html, or -1.
std::int32_t ColorTag(std::string_view html) {
    constexpr std::string_view kOpen = "<FONT COLOR=#";
    // The size is tested before the closing ">" is indexed: 13 bytes of opening, six digits and
    // the ">" make 20.
    if (!html.starts_with(kOpen) || html.size() < kOpen.size() + 7 || html[kOpen.size() + 6] != '>') return -1;
    std::int32_t color = 0;
    for (std::size_t k = 0; k < 6; ++k) {
        const int digit = HexValue(html[kOpen.size() + k]);
        if (digit < 0) return -1;
        // Each digit shifts the earlier ones up by four bits, so "0080FF" gives 0x0080FF, or
        // 33023.
        color = color * 16 + digit;
    }
    return color;
}

std::string At(std::size_t offset, std::string_view what) {
    return std::string(what) + " at offset " + std::to_string(offset);
}

}  // namespace

std::string ReadFragment(std::string_view html, StyledText& result) {
    result = StyledText{};
    std::size_t i = 0;
    while (i < html.size()) {
        const std::string_view rest = html.substr(i);
        switch (html[i]) {
        case '<':
            // Black is 0 and a valid colour, so only negative values mean that no colour tag
            // stands here.
            if (const std::int32_t color = ColorTag(rest); color >= 0) {
                if (color == result.finalColor) return At(i, "colour tag repeats the colour in force");
                result.finalColor = color;
                i += 20;
            } else if (rest.starts_with("<B>") || rest.starts_with("</B>")) {
                // The second character tells the tags apart: "B" in the opening one, "/" in the
                // closing one, which is a byte longer.
                const std::int8_t bold = rest[1] == 'B' ? 1 : 0;
                if (bold == result.finalBold) return At(i, "bold tag repeats the boldness in force");
                result.finalBold = bold;
                i += bold ? 3 : 4;
            } else {
                return At(i, "'<' that opens no colour or bold tag");
            }
            break;
        case '&':
            if (rest.starts_with("&lt;")) {
                result.Append("<");
                i += 4;
            } else if (rest.starts_with("&gt;")) {
                result.Append(">");
                i += 4;
            } else if (rest.starts_with("&amp;")) {
                result.Append("&");
                i += 5;
            } else {
                return At(i, "'&' that starts none of the three escapes");
            }
            break;
        case '>':
            return At(i, "'>' outside a tag");
        default:
            result.Append(rest.substr(0, 1));
            ++i;
        }
    }
    return {};
}

}  // namespace kestrin::fuzz
