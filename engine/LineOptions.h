// The lines-apart and diff options read from text as people write them
// ("40-60", "3,7-9", "auto"), for every front end that takes them as text
// (the converter's command line, the web module). Each sets what it reads
// and returns empty, or returns what is wrong in a sentence naming the
// converter's option, and leaves the options as they were.
#pragma once

#include "ConversionOptions.h"

#include <string>
#include <string_view>

namespace kestrin {

// --first-line: a line number from 1 up.
std::string ReadFirstLine(std::string_view value, ConversionOptions& options);
// --lines: N, N-M or N-.
std::string ReadLines(std::string_view value, ConversionOptions& options);
// --mark-lines: a list of lines and ranges, added to those marked already.
std::string AddMarkedLines(std::string_view value, ConversionOptions& options);
// --diff: always (or empty), auto or never.
std::string ReadDiffInput(std::string_view value, ConversionOptions& options);

}  // namespace kestrin
