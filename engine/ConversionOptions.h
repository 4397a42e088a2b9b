// What a conversion is asked for: which lexer, which format and theme, and
// the parts the user may supply.
#pragma once

#include "Formats.h"
#include "Lexers.h"
#include "Theme.h"

#include <optional>
#include <string>

namespace kestrin {

inline constexpr int kDefaultTabWidth = 4;
inline constexpr int kMinTabWidth = 1;
inline constexpr int kMaxTabWidth = 16;
// The code's font size, in points.
inline constexpr int kDefaultFontSize = 9;
inline constexpr int kMinFontSize = 6;
inline constexpr int kMaxFontSize = 36;

struct ConversionOptions {
    LexerId lexer = LexerId::Classic;
    FormatId format = FormatId::Font;
    const Theme* theme = &DefaultTheme();  // never null
    bool lineNumbers = false;              // formats whose FormatInfo says they can
    // The modern lexer widens a tab to the next multiple of this many
    // columns; the classic one always to four blanks.
    int tabWidth = kDefaultTabWidth;
    // The size the formats' own styles and the default header give the code.
    int fontSize = kDefaultFontSize;
    // Around the code of a document in a format with headerFooter; absent:
    // DefaultHeader(theme) and kDefaultFooter. Line ends CR LF become LF.
    std::optional<std::string> header;
    std::optional<std::string> footer;
    std::string title = "Kestrin";  // the title of a complete HTML5 page
};

// Empty when the options go together; otherwise what is wrong, in a sentence
// for the user.
std::string CheckOptions(const ConversionOptions& options);

}  // namespace kestrin
