// Class names and one stylesheet: the markup stays the same whatever the
// theme, so a site can carry the stylesheet once and restyle at will.
#include "SpanMarkup.h"

#include "KindTable.h"

namespace kestrin {

namespace {

constexpr const char* kBlockClass = "kn";
constexpr const char* kLineNumberClass = "kn-ln";

}  // namespace

std::string Stylesheet(const Theme& theme, int fontSize) {
    const std::string block = std::string(".") + kBlockClass;
    std::string css = block + " { " + BlockDeclarations(theme, fontSize) + " }\n";
    for (int kind = 0; kind < kKindCount; ++kind) {
        const std::string_view cssClass = kKinds[static_cast<std::size_t>(kind)].cssClass;
        if (cssClass.empty()) continue;
        const Style style = theme.StyleOf(kind);
        css += block + " ." + std::string(cssClass) + " { color: " + HexColor(style.color) +
               (style.bold ? "; font-weight: bold" : "") + " }\n";
    }
    css += block + " ." + kLineNumberClass + " { " + LineNumberDeclarations(theme) + " }\n";
    return css;
}

SpanMarkup ClassesMarkup(const ConversionOptions& options) {
    SpanMarkup markup;
    for (int kind = 0; kind < kKindCount; ++kind) {
        const std::string_view cssClass = kKinds[static_cast<std::size_t>(kind)].cssClass;
        std::uint8_t& key = markup.keys[static_cast<std::size_t>(kind)];
        if (kind == tkSpace)
            key = SpanMarkup::kKeep;
        else if (cssClass.empty())
            key = SpanMarkup::kPlain;
        else
            key = markup.KeyFor("<span class=\"" + std::string(cssClass) + "\">");
    }
    // The line feed after the tag is the one HTML drops after "<pre>".
    markup.preOpen = std::string("<pre class=\"") + kBlockClass + "\">\n";
    markup.numberOpen = std::string("<span class=\"") + kLineNumberClass + "\">";
    markup.pageHead =
        PageHead(options.title, "<style>\n" + Stylesheet(*options.theme, options.fontSize) + "</style>\n");
    markup.pageTail = PageTail();
    return markup;
}

}  // namespace kestrin
