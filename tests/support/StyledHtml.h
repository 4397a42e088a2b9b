// Reads back the coloured code a format wrote: the text with the markup taken
// out and the escapes undone, and the colour and boldness each byte shows in
// a browser. Anything else is an error: a "<", ">" or "&" that belongs to no
// tag or escape, a tag of another format, an element left open or closed
// twice, a tag that repeats the style in force. Shared by the engine tests
// and the fuzz targets.
#pragma once

#include "LineBand.h"
#include "Theme.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::testing {

inline constexpr Rgb kOuterColor = -2;  // the colour of what surrounds the code

struct StyledText {
    std::string text;
    std::vector<Rgb> color;                  // per byte of text
    std::vector<std::uint8_t> bold;          // per byte of text: 1 or 0
    std::vector<LineBand> band;              // per byte of text: the band of its line
    std::vector<std::uint64_t> lineNumbers;  // in the order they stand; 0 for a blank one
    std::string signs;                       // a diff's signs, seen but not part of the text, in the order they stand

    // Room for n bytes, so that a long text is not copied on every growth.
    void Reserve(std::size_t n) {
        text.reserve(n);
        color.reserve(n);
        bold.reserve(n);
        band.reserve(n);
    }

    void Append(std::string_view bytes, Rgb byteColor, bool byteBold, LineBand byteBand = LineBand::kNone) {
        text += bytes;
        color.insert(color.end(), bytes.size(), byteColor);
        bold.insert(bold.end(), bytes.size(), byteBold ? 1 : 0);
        band.insert(band.end(), bytes.size(), byteBand);
    }
};

// Reads a fragment written in the format of that name with theme (for font:
// the tokens and closing tag; for the span formats: the pre block), also one
// written a line at a time (marked lines, a range, a diff: lines on bands,
// signs, text in a header's style). Returns
// an empty string when the markup is well formed, otherwise what is wrong
// and where (also for a format that has no reader here yet).
std::string ReadStyledCode(std::string_view html, std::string_view format, const Theme& theme, StyledText& result);

// The first byte, not a space character, whose colour or boldness differs
// between the two readings of the same text; an empty string when none does
// (or the texts differ, which is reported instead).
std::string FirstStyleDifference(const StyledText& got, const StyledText& expected);

}  // namespace kestrin::testing
