// Class names and one stylesheet: the markup stays the same whatever the
// theme, so a site can carry the stylesheet once and restyle at will.
#include "SpanMarkup.h"

#include "KindTable.h"

#include <utility>

namespace kestrin {

namespace {

// Shared by the selectors and the tags built below, so a rule and the element it styles cannot
// drift apart.
constexpr const char* kBlockClass = "kn";
constexpr const char* kLineNumberClass = "kn-ln";
// By LineBand; none for kNone.
constexpr const char* kBandClasses[kLineBandCount] = {"", "kn-mk", "kn-ad", "kn-rm", "kn-fh", "kn-hh"};
constexpr std::pair<char, const char*> kSignClasses[] = {{'+', "kn-sa"}, {'-', "kn-sr"}, {' ', "kn-sc"}};

}  // namespace

namespace {

// The rules of one theme's colours.
std::string Rules(const Theme& theme, int fontSize, bool lines) {
    // Every selector starts with the block's class, as in ".kn .kn-ln", so the rules touch nothing
    // outside the block.
    const std::string block = std::string(".") + kBlockClass;
    std::string css = block + " { " + BlockDeclarations(theme, fontSize) + " }\n";
    // A kind without a class gets no rule here and the plain key in ClassesMarkup, so the two
    // tests must agree.
    for (int kind = 0; kind < kKindCount; ++kind) {
        const std::string_view cssClass = kKinds[static_cast<std::size_t>(kind)].cssClass;
        if (cssClass.empty()) continue;
        const Style style = theme.StyleOf(kind);
        css += block + " ." + std::string(cssClass) + " { color: " + HexColor(style.color) +
               (style.bold ? "; font-weight: bold" : "") + " }\n";
    }
    css += block + " ." + kLineNumberClass + " { " + LineNumberDeclarations(theme) + " }\n";
    if (!lines) return css;
    // Starts at 1 because band 0 has an empty class name, which would leave a bare "." as its
    // selector.
    for (int band = 1; band < kLineBandCount; ++band)
        css +=
            block + " ." + kBandClasses[band] + " { " + BandDeclarations(theme, static_cast<LineBand>(band)) + " }\n";
    for (const auto& [sign, signClass] : kSignClasses)
        css += block + " ." + signClass + " { " + SignDeclarations(theme, sign) + " }\n";
    return css;
}

}  // namespace

std::string Stylesheet(const Theme& theme, int fontSize, bool lines) {
    std::string css = Rules(theme, fontSize, lines);
    // The dark rules repeat the same selectors, so they win only by coming later; put first, they
    // would lose to the light ones. A theme that is its own dark scheme, or whose scheme is not
    // found, adds no media block.
    if (const Theme* dark = FindTheme(theme.darkScheme); dark != nullptr && dark != &theme)
        css += "@media (prefers-color-scheme: dark) {\n" + Rules(*dark, fontSize, lines) + "}\n";
    return css;
}

SpanMarkup ClassesMarkup(const ConversionOptions& options) {
    SpanMarkup markup;
    // tkSpace is tested before its class, so it gets kKeep whatever its row in kKinds says.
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
    for (int band = 1; band < kLineBandCount; ++band)
        markup.bandOpen[static_cast<std::size_t>(band)] = std::string("<span class=\"") + kBandClasses[band] + "\">";
    // The conditional picks the member to assign to. Any sign but '+' and '-' lands in
    // contextSign, so a further entry in kSignClasses would overwrite it. Each sign is a whole
    // element, such as <span class="kn-sa">+</span>, while the bands and line number hold only an
    // opening tag.
    for (const auto& [sign, signClass] : kSignClasses)
        (sign == '+'   ? markup.addedSign
         : sign == '-' ? markup.removedSign
                       : markup.contextSign) = std::string("<span class=\"") + signClass + "\">" + sign + "</span>";
    // The theme pointer is dereferenced here, so it must be set.
    markup.pageHead = PageHead(
        options.title, "<style>\n" + Stylesheet(*options.theme, options.fontSize, options.LinesApart()) + "</style>\n");
    markup.pageTail = PageTail();
    return markup;
}

}  // namespace kestrin
