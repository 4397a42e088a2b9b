/*
 * Rewrites line ends and tabs, each in one pass that builds a new string.
 */
#include "TextTransforms.h"

namespace kestrin {

std::string NormalizeLineEnds(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Just the CR next to the LF goes, so "\r\r\n" becomes "\r\n".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        result += text[i];
    }
    return result;
}

std::string ExpandTabs(std::string_view text, TabExpansion tabs) {
    std::string result;
    result.reserve(text.size());
    LineColumn column;
    for (const char c : text) {
        if (c == '\t') {
            // Zero blanks means the tab stays: it falls through to be copied and counted like an
            // ordinary byte.
            if (const int blanks = column.PassTab(tabs)) {
                result.append(static_cast<std::size_t>(blanks), ' ');
                continue;
            }
        }
        result += c;
        column.Pass(c);
    }
    return result;
}

std::string ExpandTabsFor(std::string_view text, const ConversionOptions& options) {
    return ExpandTabs(text, TabsFor(options));
}

}  // namespace kestrin
