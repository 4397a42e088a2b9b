// What the fuzz targets that drive a lexer share: the style each byte of
// written code should have, from the tokens, the check that the written code
// has it, and a short report of where two texts part.
#pragma once

#include "FuzzCheck.h"
#include "StyledHtml.h"
#include "Theme.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace kestrin::fuzz {

// Where two texts part, with a few bytes of each, escaped, for the report.
inline std::string FirstDifference(std::string_view got, std::string_view expected) {
    const std::size_t at = static_cast<std::size_t>(
        std::mismatch(got.begin(), got.end(), expected.begin(), expected.end()).first - got.begin());
    const auto show = [&](std::string_view text) {
        std::string shown;
        for (const char c : text.substr(at >= 8 ? at - 8 : 0, 24)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, c >= 32 && c < 127 ? "%c" : "\\x%02X", c & 0xFF);
            shown += escaped;
        }
        return shown;
    };
    return "first difference at " + std::to_string(at) + ": got \"" + show(got) + "\", expected \"" + show(expected) +
           "\"";
}

// What the writer should have produced, byte by byte, for the tokens so far:
// each kind's colour from the theme (blanks keep the one in force) and boldness.
struct Expectation {
    kestrin::testing::StyledText text;
    Rgb color = kestrin::testing::kOuterColor;

    void Add(std::string_view bytes, int kind) {
        const Style style = DefaultTheme().StyleOf(kind);
        if (style.color != kKeepColor) color = style.color;
        text.Append(bytes, color, style.bold);
    }
};

// Fails the run at the first byte whose colour or boldness in written differs
// from expected (same length). The whole lists are compared first, so the
// byte-by-byte search runs only to name the byte.
inline void CheckSameStyles(const char* path, const kestrin::testing::StyledText& written,
                            const kestrin::testing::StyledText& expected) {
    if (written.color == expected.color && written.bold == expected.bold) return;
    for (std::size_t i = 0; i < written.text.size(); ++i) {
        FUZZ_CHECK(written.color[i] == expected.color[i], "%s: byte %zu in colour %06X, its token's is %06X", path, i,
                   unsigned(written.color[i]), unsigned(expected.color[i]));
        FUZZ_CHECK(written.bold[i] == expected.bold[i], "%s: byte %zu bold %d, its token's is %d", path, i,
                   int(written.bold[i]), int(expected.bold[i]));
    }
}

}  // namespace kestrin::fuzz
