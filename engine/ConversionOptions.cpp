#include "ConversionOptions.h"

namespace kestrin {

std::string CheckOptions(const ConversionOptions& options) {
    if (options.tabWidth < kMinTabWidth || options.tabWidth > kMaxTabWidth)
        return "the tab width must be from " + std::to_string(kMinTabWidth) + " to " + std::to_string(kMaxTabWidth) +
               ", not " + std::to_string(options.tabWidth);
    if (options.lexer == LexerId::Classic && options.tabWidth != kDefaultTabWidth)
        return "the classic lexer widens every tab to " + std::to_string(kDefaultTabWidth) +
               " blanks; other tab widths need the modern lexer";
    if (options.fontSize < kMinFontSize || options.fontSize > kMaxFontSize)
        return "the font size must be from " + std::to_string(kMinFontSize) + " to " + std::to_string(kMaxFontSize) +
               " points, not " + std::to_string(options.fontSize);
    const FormatInfo& format = FormatInfoOf(options.format);
    if (options.lineNumbers && !format.lineNumbers)
        return "the " + std::string(format.name) + " format has no line numbers; the " + LineNumberFormatNames() +
               " formats have them";
    if ((options.header || options.footer) && !format.headerFooter)
        return "the " + std::string(format.name) +
               " format writes a complete page of its own, so it takes no header or footer";
    return {};
}

}  // namespace kestrin
