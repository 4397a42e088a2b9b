#include "SiteAssets.h"

#include "LinkedCode.h"
#include "SpanMarkup.h"
#include "Theme.h"

#include <string_view>

namespace kestrin::cli {

namespace {

#include "SiteFiles.inc"

// A theme's stylesheet for the pages' colour classes: kn-kw is kw there.
std::string ForPages(std::string stylesheet) {
    for (std::size_t at = stylesheet.find(".kn-"); at != std::string::npos; at = stylesheet.find(".kn-", at))
        stylesheet.erase(at + 1, 3);
    return stylesheet;
}

// The rule of the links' default colour (LinkedCode's kLinkColour): the
// stylesheet's own for that colour, for a link of the code that names none.
std::string WithLinkColour(std::string stylesheet) {
    const std::string selector = ".kn ." + std::string(kLinkColour) + " {";
    const std::size_t at = stylesheet.find(selector);
    if (at == std::string::npos) return stylesheet;
    const std::size_t end = stylesheet.find('\n', at);
    const std::string declarations = stylesheet.substr(at + selector.size() - 1, end - (at + selector.size() - 1));
    return stylesheet + ".kn > a:not([class]):not([id]) " + declarations + "\n";
}

// Each rule of a theme's stylesheet under a selector that says when it holds.
std::string Scoped(const std::string& stylesheet, std::string_view scope) {
    std::string out;
    std::size_t at = 0;
    while (at < stylesheet.size()) {
        std::size_t end = stylesheet.find('\n', at);
        if (end == std::string::npos) end = stylesheet.size();
        const std::string_view rule(stylesheet.data() + at, end - at);
        if (!rule.empty()) out += std::string(scope) + " " + std::string(rule) + "\n";
        at = end + 1;
    }
    return out;
}

}  // namespace

std::string SiteStyle() {
    const std::string light = WithLinkColour(ForPages(Stylesheet(*FindTheme("light"))));
    const std::string dark = WithLinkColour(ForPages(Stylesheet(*FindTheme("dark"))));
    return std::string(kSiteStyle) + light + Scoped(dark, "html.dark") + "@media (prefers-color-scheme: dark) {\n" +
           Scoped(dark, "html:not(.light)") + "}\n";
}

std::string SiteScript() { return std::string(kSiteScript); }

}  // namespace kestrin::cli
