/*
 * Parses, merges and prints spans of line numbers. A list is cut at its commas, each part is
 * trimmed, cut at its first dash and read as one or two numbers, and the spans are then merged.
 * Results are gathered in locals and assigned last, so a failed parse leaves the caller's span or
 * list as it was.
 */
#include "LineSpans.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace kestrin {

namespace {

// A line number: decimal digits, 1 or more, that fit.
bool ReadNumber(std::string_view text, std::uint64_t& number) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The largest 64-bit value is refused because it is kToTheEnd, and a typed number must not
    // turn into an open end; anything larger already fails in from_chars.
    return error == std::errc() && end == text.data() + text.size() && number >= 1 && number != kToTheEnd;
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

}  // namespace

LineSpans Merged(LineSpans spans) {
    std::sort(spans.begin(), spans.end(), [](const LineSpan& a, const LineSpan& b) { return a.first < b.first; });
    LineSpans merged;
    for (const LineSpan& span : spans) {
        // An open end takes in every later span, and is tested first because kToTheEnd + 1 would
        // wrap to 0. The + 1 joins neighbours: 3-5 and 6-8 become 3-8, but 3-5 and 7-8 stay apart.
        if (!merged.empty() && (merged.back().last == kToTheEnd || span.first <= merged.back().last + 1))
            merged.back().last = std::max(merged.back().last, span.last);
        else
            merged.push_back(span);
    }
    return merged;
}

bool Contains(const LineSpans& spans, std::uint64_t line) {
    // Few spans: a scan is quicker than a search.
    return std::any_of(spans.begin(), spans.end(), [line](const LineSpan& span) { return span.Contains(line); });
}

std::string ParseLineSpan(std::string_view text, LineSpan& span) {
    text = Trimmed(text);
    // Built by appending: GCC 12 warns wrongly about "'" + std::string(text).
    std::string shown(1, '\'');
    shown.append(text).push_back('\'');
    const std::size_t dash = text.find('-');
    const std::string_view first = Trimmed(text.substr(0, dash));
    // Without a dash both ends are the same number, so 7 means 7-7. With a dash and nothing after
    // it, read.last keeps kToTheEnd.
    const std::string_view last = dash == std::string_view::npos ? first : Trimmed(text.substr(dash + 1));
    LineSpan read{0, kToTheEnd};
    if (!ReadNumber(first, read.first) || (!last.empty() && !ReadNumber(last, read.last)))
        return shown + " is not a line or a range of lines (N, N-M or N-, from line 1)";
    if (read.last < read.first) return "the range " + shown + " ends before it starts";
    span = read;
    return {};
}

std::string ParseLineSpans(std::string_view text, LineSpans& spans) {
    LineSpans read;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        LineSpan span{};
        // After the last comma the count exceeds what is left and substr clamps it. An empty part,
        // as in 3,,5 or a trailing comma, is an error.
        if (std::string problem = ParseLineSpan(text.substr(start, comma - start), span); !problem.empty())
            return problem;
        read.push_back(span);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    spans = Merged(std::move(read));
    return {};
}

std::string FormatLineSpan(const LineSpan& span) {
    if (span.first == span.last) return std::to_string(span.first);
    return std::to_string(span.first) + "-" + (span.last == kToTheEnd ? "" : std::to_string(span.last));
}

}  // namespace kestrin
