// What a line is beside its code when lines are written one at a time (a
// range, marked lines, a diff): the band behind it, its number, the sign
// before it. The formats take a line's head before its first token.
#pragma once

#include <cstdint>

namespace kestrin {

enum class LineBand : std::uint8_t {
    kNone,        // on the block's own background
    kMarked,      // a line asked to be marked
    kAdded,       // a diff's line only the new side has
    kRemoved,     // one only the old side has
    kFileHeader,  // a diff's "diff --git", "---", "+++" and the lines between: text, not code
    kHunkHeader,  // "@@ -1,4 +1,5 @@": text, not code
};
inline constexpr int kLineBandCount = 6;

constexpr bool IsHeader(LineBand band) { return band == LineBand::kFileHeader || band == LineBand::kHunkHeader; }

struct LineHead {
    LineBand band = LineBand::kNone;
    // In the number column, where there is one; 0 leaves it blank.
    std::uint64_t number = 0;
    // A diff's code line shows its sign ('+', '-' or ' ') before it, seen but
    // not copied; 0 for no sign column.
    char sign = 0;
};

}  // namespace kestrin
