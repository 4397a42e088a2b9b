#include "InactiveLines.h"

#include <algorithm>

namespace kestrin::semantic {

namespace {

std::uint32_t LineStart(std::string_view text, std::uint32_t offset) {
    const std::size_t lineFeed = text.substr(0, offset).rfind('\n');
    return lineFeed == std::string_view::npos ? 0 : static_cast<std::uint32_t>(lineFeed + 1);
}

// The start of the line after the directive that opens a skipped range.
std::uint32_t AfterOpening(const std::vector<ByteRange>& directives, std::string_view text, std::uint32_t begin) {
    const auto opening = std::upper_bound(directives.begin(), directives.end(), begin,
                                          [](std::uint32_t at, const ByteRange& line) { return at < line.end; });
    if (opening == directives.end()) return static_cast<std::uint32_t>(text.size());
    return std::min(static_cast<std::uint32_t>(text.size()), opening->end + 1);
}

}  // namespace

std::vector<ByteRange> InactiveLines(const std::vector<ByteRange>& skipped, const std::vector<ByteRange>& directives,
                                     std::string_view text) {
    std::vector<ByteRange> lines;
    for (const ByteRange& range : skipped) {
        const std::uint32_t begin = AfterOpening(directives, text, range.begin);
        // A branch that runs to the end of the file has no closing line.
        const std::uint32_t end = range.end >= text.size() ? static_cast<std::uint32_t>(text.size())
                                                           : LineStart(text, range.end);
        if (begin < end) lines.push_back({begin, end});
    }
    std::sort(lines.begin(), lines.end(), [](const ByteRange& a, const ByteRange& b) { return a.begin < b.begin; });
    return lines;
}

}  // namespace kestrin::semantic
