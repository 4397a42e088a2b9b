/*
 * Turns the lexer's tab rule into a TabExpansion and counts columns over a whole piece of text at
 * once.
 */
#include "TabExpansion.h"

#include <cstring>

namespace kestrin {

TabExpansion TabsFor(const ConversionOptions& options) {
    switch (options.lexer->tabs) {
    case TabRule::FourBlanks: return TabExpansion{};
    case TabRule::TabStops: return {TabExpansion::Mode::TabStops, options.tabWidth};
    }
    return {};
}

void LineColumn::PassText(const char* begin, const char* end) {
    // What precedes the last line feed has no say: "ab\ncd" ends at column 2.
    if (const void* lineFeed = memrchr(begin, '\n', static_cast<std::size_t>(end - begin))) {
        column_ = 0;
        begin = static_cast<const char*>(lineFeed) + 1;
    }
    for (; begin != end; ++begin) column_ += StartsCharacter(*begin);
}

}  // namespace kestrin
