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
    const LexerInfo* lexer = &DefaultLexer();     // never null
    const FormatInfo* format = &DefaultFormat();  // never null
    const Theme* theme = &DefaultTheme();         // never null
    bool lineNumbers = false;                     // formats whose row says they can
    // The tab stops of a lexer that takes them (LexerInfo::TakesTabWidth);
    // the others take none but this default.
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
// for the user. The one check of what goes together: a conversion makes it,
// and the converter and the window show its sentence.
std::string CheckOptions(const ConversionOptions& options);

}  // namespace kestrin
