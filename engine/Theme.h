// Colour themes. A theme is data: the page's background and plain text
// colour, the line-number colour, and each token kind's colour and boldness.
// To add one, add a table to Themes.cpp; every format and the settings pick it up.
#pragma once

#include "CToken.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kestrin {

// 0xRRGGBB; kKeepColor for blanks, which keep the colour they stand in.
using Rgb = std::int32_t;
inline constexpr Rgb kKeepColor = -1;

struct Style {
    Rgb color;
    bool bold;
    friend constexpr bool operator==(const Style&, const Style&) = default;
};

struct Theme {
    std::string_view name;   // as given to --theme and kept in the settings
    std::string_view title;  // for lists shown to people
    Rgb background;
    Rgb foreground;  // plain text: identifiers, symbols, and whatever no kind colours
    Rgb lineNumber;
    std::array<Style, kKindCount> styles;  // keyed by TokenKind

    constexpr Style StyleOf(int kind) const;
};

constexpr Style Theme::StyleOf(int kind) const {
    return styles[static_cast<std::size_t>(kind >= 0 && kind < kKindCount ? kind : tkBroken)];
}

// Every theme, the default first.
std::span<const Theme> Themes();
const Theme& DefaultTheme();
// nullptr when there is no theme of that name.
const Theme* FindTheme(std::string_view name);

// The names joined by ", ", for messages that list the valid ones.
std::string ThemeNames();

}  // namespace kestrin
