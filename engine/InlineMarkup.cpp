// Inline styles only: nothing to carry besides the markup itself, so the
// block survives being pasted where stylesheets and classes are dropped.
#include "SpanMarkup.h"

namespace kestrin {

SpanMarkup InlineMarkup(const ConversionOptions& options) {
    const Theme& theme = *options.theme;
    SpanMarkup markup;
    for (int kind = 0; kind < kKindCount; ++kind) {
        const Style style = theme.StyleOf(kind);
        std::uint8_t& key = markup.keys[static_cast<std::size_t>(kind)];
        if (style.color == kKeepColor)
            key = SpanMarkup::kKeep;
        else if (style == Style{theme.foreground, false})
            key = SpanMarkup::kPlain;
        else
            key = markup.KeyFor("<span style=\"color:" + HexColor(style.color) +
                                (style.bold ? ";font-weight:bold\">" : "\">"));
    }
    // The line feed after the tag is the one HTML drops after "<pre>", so a
    // source that starts with an empty line keeps it.
    markup.preOpen = "<pre style=\"" + BlockDeclarations(theme, options.fontSize) + "\">\n";
    markup.numberOpen = "<span style=\"" + LineNumberDeclarations(theme) + "\">";
    for (int band = 1; band < kLineBandCount; ++band)
        markup.bandOpen[static_cast<std::size_t>(band)] =
            "<span style=\"" + BandDeclarations(theme, static_cast<LineBand>(band)) + "\">";
    const auto sign = [&](char c) { return "<span style=\"" + SignDeclarations(theme, c) + "\">" + c + "</span>"; };
    markup.addedSign = sign('+');
    markup.removedSign = sign('-');
    markup.contextSign = sign(' ');
    markup.pageHead = PageHead(options.title, "");
    markup.pageTail = PageTail();
    return markup;
}

}  // namespace kestrin
