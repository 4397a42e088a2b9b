// What a span-based format writes: the element that opens a run of each
// kind, the pre block's opening tag, the line-number element and the page
// around it all. InlineMarkup and ClassesMarkup build one for a theme.
#pragma once

#include "ConversionOptions.h"
#include "LineBand.h"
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
    // Lines one at a time: the element that opens around a line on each
    // band (none for LineBand::kNone), and the element of each sign of a
    // diff's line, seen but not copied.
    std::array<std::string, kLineBandCount> bandOpen;
    std::string addedSign, removedSign, contextSign;
    std::string pageHead;  // a complete page up to and including "<body>"
    std::string pageTail;  // from "</body>" to the end

    // The key of a run opened by opening, made on first use.
    std::uint8_t KeyFor(const std::string& opening);
    const std::string& SignElement(char sign) const {
        return sign == '+' ? addedSign : sign == '-' ? removedSign : contextSign;
    }
};

SpanMarkup InlineMarkup(const ConversionOptions& options);
SpanMarkup ClassesMarkup(const ConversionOptions& options);

// The stylesheet the class-based format's pages carry for a theme: the
// block and its kinds, with lines the rules of bands and signs too (what a
// page of marked lines or a diff uses; a stylesheet on its own has them).
// A theme with a dark scheme adds that theme's rules for readers whose
// system asks for dark.
std::string Stylesheet(const Theme& theme, int fontSize = kDefaultFontSize, bool lines = true);

// "#RRGGBB".
std::string HexColor(Rgb color);

// CSS declarations for the pre block (font, size, colours, scrolling) and for the
// line-number column (right-aligned, never selected or copied), shared by
// the inline styles and the stylesheet.
std::string BlockDeclarations(const Theme& theme, int fontSize);
std::string LineNumberDeclarations(const Theme& theme);
// For a line on a band (not kNone): a block the width of its text or more,
// on the band's background, in the style of a header's text for the header
// bands; reaching across the side padding of the pre block the span formats
// write when acrossPadding.
std::string BandDeclarations(const Theme& theme, LineBand band, bool acrossPadding = true);
// For a diff's sign: its own column, never selected or copied, in the
// colour of its sign ('+', '-'; ' ' takes the text's).
std::string SignDeclarations(const Theme& theme, char sign);

// The page around a span-based format's pre block: doctype, character set,
// the title (escaped), the extra head elements, and the body.
std::string PageHead(const std::string& title, const std::string& headExtras);
std::string PageTail();

}  // namespace kestrin
