// The text clean-ups the editors and the document use.
#pragma once

#include "ConversionOptions.h"
#include "TabExpansion.h"

#include <string>
#include <string_view>

namespace kestrin {

// Every CR LF pair becomes a single LF, in one pass (a lone CR stays).
std::string NormalizeLineEnds(std::string_view text);

// Every tab widened as tabs says (by default four blanks, what the classic
// lexer is given), columns counted as TabExpansion.h counts them. Carriage
// returns stay.
std::string ExpandTabs(std::string_view text, TabExpansion tabs = {});

// Every tab widened as a conversion with these options widens it: as the
// lexer's row says (for an editor that shows the text the lexer reads).
std::string ExpandTabsFor(std::string_view text, const ConversionOptions& options);

}  // namespace kestrin
