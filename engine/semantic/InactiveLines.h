// The lines an #if leaves out, from clang's skipped ranges.
#pragma once

#include "SourceMeanings.h"

#include <string_view>
#include <vector>

namespace kestrin::semantic {

// clang skips from the line of the #if (or #else, #elif) to the end of the
// directive's name that closes the branch. The inactive lines are those
// between: from the line after the opening directive (which may go on over
// several lines) to the start of the line of the closing one. directives:
// the preprocessor lines, sorted.
std::vector<ByteRange> InactiveLines(const std::vector<ByteRange>& skipped, const std::vector<ByteRange>& directives,
                                     std::string_view text);

}  // namespace kestrin::semantic
