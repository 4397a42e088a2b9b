// What becomes of a tab, and how the columns that tab stops need are
// counted: the one rule the normalizer, the offset map and the editors'
// text all follow, so the lexers, clang's offsets and what an editor shows
// agree on where every byte lies.
#pragma once

#include "ConversionOptions.h"

#include <cstdint>

namespace kestrin {

struct TabExpansion {
    enum class Mode : std::uint8_t {
        Blanks,    // exactly width blanks, wherever it stands (the classic lexer)
        TabStops,  // blanks up to the next column that is a multiple of width
        Keep,      // the tab itself
    };
    Mode mode = Mode::Blanks;
    int width = kDefaultTabWidth;  // the classic lexer widens every tab to this many blanks

    // The blanks a tab standing at column becomes; 0 when it stays a tab.
    constexpr int BlanksAt(std::uint64_t column) const {
        switch (mode) {
        case Mode::Blanks: return width;
        case Mode::TabStops: return width - static_cast<int>(column % static_cast<std::uint64_t>(width));
        case Mode::Keep: break;
        }
        return 0;
    }
};

// What a conversion with these options makes of tabs: what the lexer's row says.
TabExpansion TabsFor(const ConversionOptions& options);

// The column a line has reached, as editors count it: one for each UTF-8
// character (every byte but 0x80..0xBF, which continue one), none for a
// carriage return; a line feed starts column 0.
class LineColumn {
public:
    std::uint64_t Value() const { return column_; }

    void Pass(char c) {
        if (c == '\n')
            column_ = 0;
        else if (c != '\r')
            column_ += StartsCharacter(c);
    }
    // Text with no carriage return in it, counted from its last line feed:
    // a long line is counted once, a piece at a time.
    void PassText(const char* begin, const char* end);
    // A tab: the blanks it becomes here, passed; 0 when it stays a tab
    // (and is then passed as any other byte).
    int PassTab(TabExpansion tabs) {
        const int blanks = tabs.BlanksAt(column_);
        column_ += static_cast<std::uint64_t>(blanks);
        return blanks;
    }

private:
    static bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

    std::uint64_t column_ = 0;
};

}  // namespace kestrin
