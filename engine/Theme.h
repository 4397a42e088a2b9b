// Colour themes. A theme is data: the page's background and plain text
// colour, the line-number colour, a style for each token kind that has one
// (KindTable.h says which field a kind takes), and the bands and styles of
// lines set apart (marked lines, a diff's lines). To add one, add a table to
// Themes.cpp; every format and the settings pick it up.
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

// The background of a band behind whole lines (a marked line, a diff's
// added line), under which every colour of the theme stays as readable as on
// the theme's own background.
struct Band {
    // No default, as for Style.
    constexpr Band(Rgb background) : background(background) {}

    Rgb background;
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

    // Lines set apart: the lines asked to be marked, and a diff's lines.
    Band marked;
    Band added;
    Band removed;
    Band header;        // behind a diff's file and hunk headers
    Style fileHeader;   // "diff --git", "---", "+++" and the lines between
    Style hunkHeader;   // "@@ -1,4 +1,5 @@"
    Style addedSign;    // the "+" shown before an added line
    Style removedSign;  // the "-" before a removed one

    // The theme a reader's dark setting switches to, for the formats that
    // carry a stylesheet (a media query); empty for a theme that stays as it is.
    std::string_view darkScheme = {};
    // And the theme of fixed colours its light rows are (for a reader set to light).
    std::string_view lightScheme = {};

    // A token kind's style: its field; the foreground for the kinds written
    // as plain text; kKeepColor for blanks. Any value outside the kinds is
    // taken as tkBroken.
    Style StyleOf(int kind) const;
};

// Every theme of fixed colours, the default first: what every format can write.
std::span<const Theme> Themes();
const Theme& DefaultTheme();
// The themes that follow the reader's light or dark setting (darkScheme set),
// which only a format that carries a stylesheet can write.
std::span<const Theme> SchemeThemes();
// The theme of fixed colours a reader set to dark (or not) sees: for one
// that follows the reader's setting, its dark or light theme; any other as it is.
const Theme& SchemeShown(const Theme& theme, bool dark);
// Either kind; nullptr when there is no theme of that name.
const Theme* FindTheme(std::string_view name);

// The names joined by ", ", for messages that list the valid ones.
std::string ThemeNames();

}  // namespace kestrin
