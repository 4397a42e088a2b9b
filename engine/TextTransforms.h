// The two text clean-ups the editors and the document use.
#pragma once

#include <string>
#include <string_view>

namespace kestrin {

// Every CR LF pair becomes a single LF, in one pass (a lone CR stays).
std::string NormalizeLineEnds(std::string_view text);

// Every tab becomes four blanks.
std::string ExpandTabs(std::string_view text);

}  // namespace kestrin
