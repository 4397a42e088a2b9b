#include "TextTransforms.h"

namespace kestrin {

std::string NormalizeLineEnds(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        result += text[i];
    }
    return result;
}

std::string ExpandTabs(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c == '\t')
            result += "    ";
        else
            result += c;
    }
    return result;
}

std::string ExpandTabsToStops(std::string_view text, int width) {
    std::string result;
    result.reserve(text.size());
    std::size_t column = 0;
    for (const char c : text) {
        if (c == '\t') {
            const std::size_t blanks = static_cast<std::size_t>(width) - column % static_cast<std::size_t>(width);
            result.append(blanks, ' ');
            column += blanks;
            continue;
        }
        result += c;
        if (c == '\n')
            column = 0;
        else if (c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++column;
    }
    return result;
}

std::string ExpandTabsFor(std::string_view text, const ConversionOptions& options) {
    switch (options.lexer->tabs) {
    case TabRule::FourBlanks: return ExpandTabs(text);
    case TabRule::TabStops: return ExpandTabsToStops(text, options.tabWidth);
    }
    return std::string(text);
}

}  // namespace kestrin
