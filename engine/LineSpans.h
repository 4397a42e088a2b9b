// Lines of a source by their numbers, as people write them: "40-60" for a
// range, "3,7-9" for a list, "40-" to the end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

inline constexpr std::uint64_t kToTheEnd = UINT64_MAX;  // "to the end"

struct LineSpan {
    std::uint64_t first;
    std::uint64_t last;  // kToTheEnd: to the end of the source

    bool Contains(std::uint64_t line) const { return line >= first && line <= last; }
    friend bool operator==(const LineSpan&, const LineSpan&) = default;
};

// Spans in ascending order, none overlapping or touching another.
using LineSpans = std::vector<LineSpan>;

// The spans sorted, those that overlap or touch made one.
LineSpans Merged(LineSpans spans);

// Whether line is in one of spans.
bool Contains(const LineSpans& spans, std::uint64_t line);

// "N", "N-M" or "N-" (ParseLineSpans: several joined by ","), numbers from 1
// up in decimal digits, blanks around them allowed. On success the span (the spans, sorted and merged)
// is set and the result is empty; otherwise the result says what is wrong,
// in a sentence for the user ("the range 90-80 ends before it starts").
std::string ParseLineSpan(std::string_view text, LineSpan& span);
std::string ParseLineSpans(std::string_view text, LineSpans& spans);

// "40-60", "7", "40-": as ParseLineSpan reads it.
std::string FormatLineSpan(const LineSpan& span);

}  // namespace kestrin
