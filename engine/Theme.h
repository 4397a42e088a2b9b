// Colour themes. A theme is data: the page's background and plain text
// colour, the line-number colour, and a style for each token kind that has
// one (KindTable.h says which field a kind takes). To add one, add a table
// to Themes.cpp; every format and the settings pick it up.
#pragma once

#include "TokenKind.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kestrin {

// 0xRRGGBB; kKeepColor for blanks, which keep the colour they stand in.
using Rgb = std::int32_t;
inline constexpr Rgb kKeepColor = -1;

struct Style {
    // No default: a theme that leaves a kind's field out does not compile.
    constexpr Style(Rgb color, bool bold = false) : color(color), bold(bold) {}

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

    Style keyword;
    Style number;
    Style character;
    Style string;
    Style preprocessor;
    Style comment;
    Style broken;  // an unterminated literal or comment

    // Names by their meaning and code an #if leaves out (the semantic lexer).
    Style type;
    Style function;
    Style macro;
    Style namespaceName;
    Style field;
    Style enumConstant;
    Style parameter;
    Style variable;
    Style inactive;  // dimmed, yet as readable as the rest

    // A token kind's style: its field; the foreground for the kinds written
    // as plain text; kKeepColor for blanks. Any value outside the kinds is
    // taken as tkBroken.
    Style StyleOf(int kind) const;
};

// Every theme, the default first.
std::span<const Theme> Themes();
const Theme& DefaultTheme();
// nullptr when there is no theme of that name.
const Theme* FindTheme(std::string_view name);

// The names joined by ", ", for messages that list the valid ones.
std::string ThemeNames();

}  // namespace kestrin
