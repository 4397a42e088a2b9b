// Tabs widened to tab stops, for the modern lexer and the window's editors:
// columns count UTF-8 characters, a line feed starts over, and the normalizer
// gives the same text whatever the buffers it fills and reads.
#include "StyledHtml.h"
#include "TestSupport.h"

#include "SourceNormalizer.h"
#include "TextTransforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace kestrin::testing {
namespace {

struct TabCase {
    const char* text;
    int width;
    const char* expected;
};

TEST(TabStops, ExpandTabs) {
    const TabCase cases[] = {
        {"\t", 4, "    "},
        {"a\tb", 4, "a   b"},
        {"abcd\tx", 4, "abcd    x"},
        {"ab\tc\td", 4, "ab  c   d"},
        {"\t\t", 3, "      "},
        {"a\tb", 1, "a b"},
        {"a\tb", 16, "a               b"},
        {"ab\n\tx", 4, "ab\n    x"},
        // "é" and "日" are one column each, however many bytes they take.
        {"\xC3\xA9\tx", 4, "\xC3\xA9   x"},
        {"\xE6\x97\xA5\xE6\x97\xA5\t", 4, "\xE6\x97\xA5\xE6\x97\xA5  "},
        // A carriage return takes no column.
        {"a\r\tb", 4, "a\r   b"},
    };
    for (const TabCase& c : cases)
        EXPECT_EQ(ExpandTabs(c.text, {TabExpansion::Mode::TabStops, c.width}), c.expected)
            << Escaped(c.text) << " width " << c.width;
}

std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

// Reads all of normalizer through buffers of the given sizes in turn.
std::string ReadAll(SourceNormalizer& normalizer, std::initializer_list<std::size_t> capacities) {
    std::string read;
    std::string buffer(std::max(capacities), '\0');
    for (std::size_t k = 0;; ++k) {
        const std::size_t capacity = capacities.begin()[k % capacities.size()];
        const std::size_t got = normalizer.Read(buffer.data(), capacity);
        if (got == 0) return read;
        read.append(buffer.data(), got);
    }
}

// Tabs whose blanks are cut at the end of a buffer, lines and UTF-8
// characters split between reads: the same text as all at once, in each mode.
TEST(TabStops, NormalizerAgreesWithExpandTabsAcrossBufferEdges) {
    const std::string alphabet = "ab\t\t\n\r\xC3\xA9\xE6\x97\xA5";
    std::mt19937 random(20261217);
    for (int round = 0; round < 300; ++round) {
        std::string text(std::uniform_int_distribution<int>(0, 200)(random), ' ');
        for (char& c : text) c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        const int width = std::uniform_int_distribution<int>(kMinTabWidth, kMaxTabWidth)(random);
        const std::size_t chunk = std::uniform_int_distribution<std::size_t>(1, 9)(random);
        for (const TabExpansion tabs :
             {TabExpansion{TabExpansion::Mode::TabStops, width}, TabExpansion{TabExpansion::Mode::Blanks, 4},
              TabExpansion{TabExpansion::Mode::Keep, 4}}) {
            MemorySource source(text, chunk);
            SourceNormalizer normalizer(source, tabs);
            ASSERT_EQ(ReadAll(normalizer, {1, 2, 3, 5, 7, 17, 64}), ExpandTabs(WithoutCarriageReturns(text), tabs))
                << Escaped(text) << " mode " << static_cast<int>(tabs.mode) << " width " << tabs.width << " chunk "
                << chunk;
        }
    }
}

// Tabs of a fixed width are widened within whole-block copies: a tab or a
// carriage return at every place in and across the first blocks, read whole
// or through buffers with about a block's room, gives the text as all at once.
TEST(TabStops, NormalizerWidensFixedTabsAtEveryPlaceOfABlock) {
    for (const std::string mark : {"\t", "\r", "\t\t", "\r\t", "\t\r\n", "\t\txyz\t"}) {
        for (std::size_t at = 0; at < 100; ++at) {
            std::string text(160, 'x');
            text[120] = '\n';
            text.insert(at, mark);
            for (const int width : {1, 4, 16}) {
                const TabExpansion tabs{TabExpansion::Mode::Blanks, width};
                for (const std::size_t chunk : {text.size(), std::size_t{40}}) {
                    MemorySource whole(text, chunk);
                    SourceNormalizer normalizer(whole, tabs);
                    ASSERT_EQ(ReadAll(normalizer, {4096}), ExpandTabs(WithoutCarriageReturns(text), tabs))
                        << Escaped(text) << " width " << width << " chunk " << chunk;
                    MemorySource pieces(text, chunk);
                    SourceNormalizer tight(pieces, tabs);
                    ASSERT_EQ(ReadAll(tight, {33, 47, 48, 49, 64, 65, 80}),
                              ExpandTabs(WithoutCarriageReturns(text), tabs))
                        << Escaped(text) << " width " << width << " chunk " << chunk << ", small buffers";
                }
            }
        }
    }
}

TEST(TabStops, OnlyTheLexersOfTabStopsUseThem) {
    ConversionOptions modern;
    modern.lexer = &LexerNamed("modern");
    modern.tabWidth = 8;
    EXPECT_EQ(ConvertToFragment("a\tb", modern), "<FONT COLOR=#000000></B>a       b</FONT>");
    ConversionOptions classic;
    EXPECT_EQ(ConvertToFragment("a\tb", classic), "<FONT COLOR=#000000></B>a    b</FONT>");
    classic.tabWidth = 8;
    EXPECT_EQ(CheckOptions(classic),
              "the classic lexer widens every tab to 4 blanks; other tab widths need the modern or semantic lexer");
    modern.tabWidth = 17;
    EXPECT_EQ(CheckOptions(modern), "the tab width must be from 1 to 16, not 17");
    EXPECT_THROW(ConvertToFragment("x", modern), std::invalid_argument);
}

// The window's editors show the source as its lexer reads it: every tab
// widened as the conversion widens it, whichever lexer and width.
TEST(TabStops, EditorsWidenTabsAsTheConversionDoes) {
    const std::string text = "a\tb\n\tc\t\td\n\xC3\xA9\tx\t\t\ty";
    for (const LexerInfo& lexer : Lexers()) {
        for (const int width : {1, 3, 4, 8}) {
            ConversionOptions options;
            options.lexer = &lexer;
            if (lexer.TakesTabWidth()) options.tabWidth = width;
            StyledText shown;
            ASSERT_EQ(ReadStyledCode(ConvertToFragment(text, options), "font", *options.theme, shown), "");
            EXPECT_EQ(shown.text, ExpandTabsFor(text, options)) << lexer.name << ", width " << width;
        }
    }
}

}  // namespace
}  // namespace kestrin::testing
