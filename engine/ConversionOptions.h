// What a conversion is asked for: which lexer, which format and theme, and
// the parts the user may supply.
#pragma once

#include "Formats.h"
#include "KindOverlay.h"
#include "Lexers.h"
#include "LineSpans.h"
#include "Theme.h"

#include <optional>
#include <string>

namespace kestrin {

class DiffFileSource;

// Whether the input is read as a unified diff.
enum class DiffInput : std::uint8_t {
    kSource,  // a source, always
    kDiff,    // a diff, always
    kDetect,  // a diff when it looks like one (LooksLikeUnifiedDiff)
};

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
    // For a lexer that asks clang (LexerInfo::asksClang): what clang said
    // about this source, as ranges of the text the lexers read; nullptr
    // colours by spelling alone. Not owned; it must outlive the conversion.
    const KindOverlay* overlay = nullptr;

    // Lines by number: the source's first line is firstLine (the line it
    // comes from in a file elsewhere), and the others follow.
    std::uint64_t firstLine = 1;
    // Only these lines are written, coloured as they are in the whole source.
    std::optional<LineSpan> lines;
    // These lines are set on the theme's marked band.
    LineSpans marked;

    DiffInput diff = DiffInput::kSource;
    // Where a diff's whole files are read from, to colour each side as its
    // file does; nullptr: from the hunks alone. Not owned.
    const DiffFileSource* diffFiles = nullptr;

    // Whether lines are written one at a time (a range, marks, a diff): each
    // line then stands alone in the markup, and the formats number them as told.
    bool LinesApart() const { return lines.has_value() || !marked.empty() || diff == DiffInput::kDiff; }
};

// Empty when the options go together; otherwise what is wrong, in a sentence
// for the user. The one check of what goes together: a conversion makes it,
// and the converter and the window show its sentence.
std::string CheckOptions(const ConversionOptions& options);

// What of the options does not go with reading a diff: empty when they do,
// or when the input is not read as one. CheckOptions asks it too; a
// conversion that finds its input is a diff (DiffInput::kDetect) asks again.
std::string CheckDiff(const ConversionOptions& options);

}  // namespace kestrin
