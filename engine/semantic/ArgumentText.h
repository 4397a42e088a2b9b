// Compile options typed as one line of text (the window's field for them),
// split into arguments as a shell splits words, without anything else a
// shell does: no variables, no globbing, nothing run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::semantic {

// Words apart at blanks; '…' keeps everything as it is, "…" all but \" and
// \\, and a backslash outside quotes keeps the next character. nullopt when
// a quote is left open (*error then says so).
std::optional<std::vector<std::string>> SplitArguments(std::string_view text, std::string* error);

}  // namespace kestrin::semantic
