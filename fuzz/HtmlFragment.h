// Reads back what the HTML writer wrote: the text with every colour and bold
// tag taken out and the three escapes undone, and the colour and boldness
// each byte stands under. A "<", ">" or "&" that is neither part of such a tag
// nor one of the escapes is an error, and so is a tag that repeats the colour
// or boldness already in force (the writer writes a tag only on a change).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::fuzz {

inline constexpr std::int32_t kNoColorYet = -2;  // before the first colour tag
inline constexpr std::int8_t kNoBoldYet = -1;    // before the first bold tag

struct StyledText {
    std::string text;
    std::vector<std::int32_t> color;  // per byte of text: 0xRRGGBB or kNoColorYet
    std::vector<std::int8_t> bold;    // per byte of text: 1, 0 or kNoBoldYet
    std::int32_t finalColor = kNoColorYet;
    std::int8_t finalBold = kNoBoldYet;

    void Append(std::string_view bytes) {
        text += bytes;
        color.insert(color.end(), bytes.size(), finalColor);
        bold.insert(bold.end(), bytes.size(), finalBold);
    }
};

// Fills result from html. Returns an empty string when html is well formed,
// otherwise what is wrong and at which offset.
std::string ReadFragment(std::string_view html, StyledText& result);

}  // namespace kestrin::fuzz
