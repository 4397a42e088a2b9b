// What a span-based format writes: the element that opens a run of each
// kind, the pre block's opening tag, the line-number element and the page
// around it all. InlineMarkup and ClassesMarkup build one for a theme.
#pragma once

#include "ConversionOptions.h"
#include "TokenKind.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrin {

struct SpanMarkup {
    // A run's key says which opening tag it takes; tokens with the same key
    // share one element, and blanks stay in whatever element they follow.
    static constexpr std::uint8_t kKeep = 0xFF;  // blanks
    static constexpr std::uint8_t kPlain = 0;    // no element: the pre's own colour

    std::array<std::uint8_t, kKindCount> keys{};
    std::vector<std::string> openings{""};  // by key; kPlain has none
    std::string preOpen;                    // "<pre …>"
    std::string numberOpen;                 // "<span …>" before a line number
    std::string pageHead;                   // a complete page up to and including "<body>"
    std::string pageTail;                   // from "</body>" to the end

    // The key of a run opened by opening, made on first use.
    std::uint8_t KeyFor(const std::string& opening);
};

SpanMarkup InlineMarkup(const ConversionOptions& options);
SpanMarkup ClassesMarkup(const ConversionOptions& options);

// The stylesheet the class-based format's pages carry for a theme.
std::string Stylesheet(const Theme& theme, int fontSize = kDefaultFontSize);

// "#RRGGBB".
std::string HexColor(Rgb color);

// CSS declarations for the pre block (font, size, colours, scrolling) and for the
// line-number column (right-aligned, never selected or copied), shared by
// the inline styles and the stylesheet.
std::string BlockDeclarations(const Theme& theme, int fontSize);
std::string LineNumberDeclarations(const Theme& theme);

// The page around a span-based format's pre block: doctype, character set,
// the title (escaped), the extra head elements, and the body.
std::string PageHead(const std::string& title, const std::string& headExtras);
std::string PageTail();

}  // namespace kestrin
