#include "SiteAssets.h"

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
    const std::string light = ForPages(Stylesheet(*FindTheme("light")));
    const std::string dark = ForPages(Stylesheet(*FindTheme("dark")));
    return std::string(kSiteStyle) + light + Scoped(dark, "html.dark") + "@media (prefers-color-scheme: dark) {\n" +
           Scoped(dark, "html:not(.light)") + "}\n";
}

std::string SiteScript() { return std::string(kSiteScript); }

}  // namespace kestrin::cli
