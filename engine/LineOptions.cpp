/*
 * Turns option text into fields of ConversionOptions. The line readers parse into a local span and
 * store it only once it has parsed, so an error return comes before any change to the options.
 */
#include "LineOptions.h"

#include <utility>

namespace kestrin {

namespace {

std::string Quoted(std::string_view value) {
    // Built by appending: GCC 12 warns wrongly about "'" + std::string(value).
    std::string quoted(1, '\'');
    quoted.append(value).push_back('\'');
    return quoted;
}

}  // namespace

std::string ReadFirstLine(std::string_view value, ConversionOptions& options) {
    LineSpan span{};
    // A lone number parses to a span with equal ends, so 5 passes, while 5-9 and the open 5- are
    // refused.
    if (!ParseLineSpan(value, span).empty() || span.first != span.last)
        return "--first-line takes a line number from 1 up, not " + Quoted(value);
    options.firstLine = span.first;
    return {};
}

std::string ReadLines(std::string_view value, ConversionOptions& options) {
    LineSpan span{};
    if (const std::string problem = ParseLineSpan(value, span); !problem.empty()) return "--lines: " + problem;
    // A later call replaces the range, whereas marked lines add up.
    options.lines = span;
    return {};
}

std::string AddMarkedLines(std::string_view value, ConversionOptions& options) {
    LineSpans spans;
    if (const std::string problem = ParseLineSpans(value, spans); !problem.empty()) return "--mark-lines: " + problem;
    // Merged needs no order in its input, so the earlier marks are simply appended: 3,7-9 followed
    // by 4-6 becomes the one span 3-9.
    spans.insert(spans.end(), options.marked.begin(), options.marked.end());
    options.marked = Merged(std::move(spans));
    return {};
}

std::string ReadDiffInput(std::string_view value, ConversionOptions& options) {
    if (value.empty() || value == "always")
        options.diff = DiffInput::kDiff;
    else if (value == "auto")
        options.diff = DiffInput::kDetect;
    else if (value == "never")
        options.diff = DiffInput::kSource;
    else
        return "--diff takes always, auto or never, not " + Quoted(value);
    return {};
}

}  // namespace kestrin
