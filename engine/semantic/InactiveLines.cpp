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

// The start of the line of the directive that closes a skipped range; the
// end of the text for a branch left open to the end.
std::uint32_t ClosingLine(std::string_view text, std::uint32_t end) {
    const std::uint32_t start = LineStart(text, std::min(end, static_cast<std::uint32_t>(text.size())));
    const std::size_t first = text.find_first_not_of(" \t\f\v", start);
    return first != std::string_view::npos && text[first] == '#' ? start : static_cast<std::uint32_t>(text.size());
}

}  // namespace

std::vector<ByteRange> InactiveLines(const std::vector<ByteRange>& skipped, const std::vector<ByteRange>& directives,
                                     std::string_view text) {
    std::vector<ByteRange> lines;
    for (const ByteRange& range : skipped) {
        const std::uint32_t begin = AfterOpening(directives, text, range.begin);
        const std::uint32_t end = ClosingLine(text, range.end);
        if (begin < end) lines.push_back({begin, end});
    }
    std::sort(lines.begin(), lines.end(), [](const ByteRange& a, const ByteRange& b) { return a.begin < b.begin; });
    return lines;
}

}  // namespace kestrin::semantic
