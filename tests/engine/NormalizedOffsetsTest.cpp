/*
 * Checks NormalizeOffsets, which rewrites offsets into a raw text as offsets into its normalized
 * form, against SourceNormalizer itself. Normalized produces the real output, and the random test
 * looks up each raw byte in it at the offset computed. A second test pins the column arithmetic to
 * fixed numbers.
 */
#include "MemoryStreams.h"
#include "NormalizedOffsets.h"
#include "SourceNormalizer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace kestrin {
namespace {

std::string Normalized(std::string_view raw, TabExpansion tabs) {
    MemorySource source(raw, 7);  // pieces cut anywhere, a tab's blanks among them
    SourceNormalizer normalizer(source, tabs);
    return ReadAll(normalizer);
}

// Every byte of every raw text lands where SourceNormalizer puts it.
TEST(NormalizedOffsets, AgreeWithTheNormalizerByteForByte) {
    const std::string alphabet[] = {"a", "\t", "\r", "\n", " ", "\xC3\xA9", "\xE2\x82\xAC", "#"};
    std::mt19937 random(15);
    for (const TabExpansion tabs :
         {TabExpansion{TabExpansion::Mode::TabStops, 4}, TabExpansion{TabExpansion::Mode::TabStops, 3},
          TabExpansion{TabExpansion::Mode::Blanks, 4}, TabExpansion{TabExpansion::Mode::Keep, 0}}) {
        for (int round = 0; round < 200; ++round) {
            std::string raw;
            for (int i = 0; i < 60; ++i) raw += alphabet[random() % std::size(alphabet)];
            const std::string normalized = Normalized(raw, tabs);
            // Two entries more than there are bytes: one for the end of the text and one beyond
            // it, both of which must come out as the normalized size.
            std::vector<std::uint64_t> offsets(raw.size() + 2);
            std::iota(offsets.begin(), offsets.end(), 0);
            NormalizeOffsets(raw, tabs, offsets);
            for (std::size_t i = 0; i < raw.size(); ++i) {
                if (raw[i] == '\r') continue;
                ASSERT_LT(offsets[i], normalized.size());
                const char expected = raw[i] == '\t' && tabs.mode != TabExpansion::Mode::Keep ? ' ' : raw[i];
                ASSERT_EQ(normalized[offsets[i]], expected) << "byte " << i << " of a text, round " << round;
            }
            EXPECT_EQ(offsets[raw.size()], normalized.size());
            EXPECT_EQ(offsets[raw.size() + 1], normalized.size()) << "past the end";
        }
    }
}

TEST(NormalizedOffsets, TabStopsCountCharactersNotBytes) {
    // "é" is two bytes and one column: the tab after it reaches column 4.
    std::vector<std::uint64_t> offsets = {0, 2, 3, 4, 6};
    // The tab at byte 2 stands in column 1 and becomes three blanks at 2 to 4, so x moves from 3
    // to 5. The '\r' at 4 shares offset 6 with the line feed it precedes, and y moves from 6 to 7.
    NormalizeOffsets("\xC3\xA9\tx\r\ny", {TabExpansion::Mode::TabStops, 4}, offsets);
    EXPECT_EQ(offsets, (std::vector<std::uint64_t>{0, 2, 5, 6, 7}));
}

}  // namespace
}  // namespace kestrin
