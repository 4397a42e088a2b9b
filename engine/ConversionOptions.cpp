#include "ConversionOptions.h"

namespace kestrin {

std::string CheckOptions(const ConversionOptions& options) {
    const LexerInfo& lexer = *options.lexer;
    const FormatInfo& format = *options.format;
    if (options.tabWidth < kMinTabWidth || options.tabWidth > kMaxTabWidth)
        return "the tab width must be from " + std::to_string(kMinTabWidth) + " to " + std::to_string(kMaxTabWidth) +
               ", not " + std::to_string(options.tabWidth);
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
    return {};
}

}  // namespace kestrin
