/*
 * Checks that a conversion's options go together, and answers with an empty string or with a
 * sentence about the first problem found. CheckOptions tests plain ranges first, then the options
 * against what the lexer's and the format's rows allow, then the line numbers, and last the diff
 * rules. Lexer, format and theme are followed without a test for null, so they must be set before
 * either check is called.
 */
#include "ConversionOptions.h"

#include <algorithm>

namespace kestrin {

namespace {

std::string CheckLines(const ConversionOptions& options) {
    const std::uint64_t first = options.firstLine;
    if (first == 0) return "the first line cannot be numbered 0";
    const std::string firstNumbered = "the first line is numbered " + std::to_string(first);
    if (options.lines && options.lines->first < first)
        return "lines " + FormatLineSpan(*options.lines) + " are to be written, but " + firstNumbered;
    for (const LineSpan& marked : options.marked) {
        const auto line = [](std::uint64_t number) { return "line " + std::to_string(number) + " is to be marked"; };
        // Tested before the written range, so the sentence blames the numbering when that is the
        // cause.
        if (marked.first < first) return line(marked.first) + ", but " + firstNumbered;
        // With no range chosen, everything from the first line on counts as written.
        const LineSpan written = options.lines.value_or(LineSpan{first, kToTheEnd});
        // The sentence names the first marked line that falls outside: with 10 to 20 written,
        // marks 15 to 25 give max(15, 21) = 21, and marks 30 to 35 give 30. The + 1 cannot
        // overflow, as it is reached only when marked.last is greater than written.last.
        if (marked.first < written.first || marked.last > written.last)
            return line(marked.first < written.first ? marked.first : std::max(marked.first, written.last + 1)) +
                   ", but only lines " + FormatLineSpan(written) + " are written";
    }
    return {};
}

}  // namespace

std::string CheckDiff(const ConversionOptions& options) {
    // kDetect passes too, since the input is not yet known to be a diff.
    if (options.diff != DiffInput::kDiff) return {};
    if (options.lexer->asksClang)
        return "a diff is read with the " + NonClangLexerNames() + " lexer: the " + std::string(options.lexer->name) +
               " lexer needs clang to read whole sources";
    if (options.diff == DiffInput::kDiff && (options.lines || !options.marked.empty()))
        return "a diff shows the lines it changes: the lines to write or mark are chosen in a source, not a diff";
    return {};
}

std::string CheckOptions(const ConversionOptions& options) {
    const LexerInfo& lexer = *options.lexer;
    const FormatInfo& format = *options.format;
    if (options.tabWidth < kMinTabWidth || options.tabWidth > kMaxTabWidth)
        return "the tab width must be from " + std::to_string(kMinTabWidth) + " to " + std::to_string(kMaxTabWidth) +
               ", not " + std::to_string(options.tabWidth);
    // Refused, not ignored, so that a width the user asked for never goes without effect.
    if (!lexer.TakesTabWidth() && options.tabWidth != kDefaultTabWidth)
        return "the " + std::string(lexer.name) + " lexer widens every tab to " + std::to_string(kDefaultTabWidth) +
               " blanks; other tab widths need the " + TabWidthLexerNames() + " lexer";
    if (options.fontSize < kMinFontSize || options.fontSize > kMaxFontSize)
        return "the font size must be from " + std::to_string(kMinFontSize) + " to " + std::to_string(kMaxFontSize) +
               " points, not " + std::to_string(options.fontSize);
    if (options.lineNumbers && !format.lineNumbers)
        return "the " + std::string(format.name) + " format has no line numbers; the " + LineNumberFormatNames() +
               " formats have them";
    if ((options.header || options.footer) && !format.headerFooter)
        return "the " + std::string(format.name) +
               " format writes a complete page of its own, so it takes no header or footer";
    if (!options.theme->darkScheme.empty() && !format.stylesheet)
        return "the " + std::string(options.theme->name) +
               " theme follows the reader's light or dark setting through a stylesheet, which only the " +
               StylesheetFormatNames() + " format carries; the " + std::string(format.name) +
               " format takes a theme of fixed colours";
    if (const std::string problem = CheckLines(options); !problem.empty()) return problem;
    return CheckDiff(options);
}

}  // namespace kestrin
