// The text clean-ups the editors and the document use.
#pragma once

#include "ConversionOptions.h"

#include <string>
#include <string_view>

namespace kestrin {

// Every CR LF pair becomes a single LF, in one pass (a lone CR stays).
std::string NormalizeLineEnds(std::string_view text);

// Every tab becomes four blanks (what the classic lexer is given).
std::string ExpandTabs(std::string_view text);

// Every tab becomes the blanks up to the next column that is a multiple of
// width (what the modern lexer is given). Columns count UTF-8 characters:
// every byte but 0x80..0xBF, which continue one; a line feed starts column 0
// and a carriage return takes no column.
std::string ExpandTabsToStops(std::string_view text, int width);

// Every tab widened as a conversion with these options widens it: as the
// lexer's row says (for an editor that shows the text the lexer reads).
std::string ExpandTabsFor(std::string_view text, const ConversionOptions& options);

}  // namespace kestrin
