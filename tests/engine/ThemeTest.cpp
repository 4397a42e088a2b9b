#include "KindTable.h"
#include "Theme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kestrin {
namespace {

// Relative luminance and contrast ratio as WCAG 2 defines them.
double Luminance(Rgb color) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color >> 16 & 0xFF) + 0.7152 * channel(color >> 8 & 0xFF) + 0.0722 * channel(color & 0xFF);
}

double Contrast(Rgb a, Rgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Theme, ContrastFormulaMatchesKnownValues) {
    EXPECT_NEAR(Contrast(0x000000, 0xFFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(Contrast(0x777777, 0xFFFFFF), 4.48, 0.01);
}

// The themes beyond the original colours are for reading on any page: every
// colour they show meets WCAG AA against their background.
TEST(Theme, EveryColourOfTheAddedThemesMeetsWcagAa) {
    for (const Theme& theme : Themes()) {
        if (&theme == &DefaultTheme()) continue;
        EXPECT_GE(Contrast(theme.foreground, theme.background), 4.5) << theme.name << " foreground";
        EXPECT_GE(Contrast(theme.lineNumber, theme.background), 4.5) << theme.name << " line numbers";
        for (const Style style : {theme.fileHeader, theme.hunkHeader})
            EXPECT_GE(Contrast(style.color, theme.header.background), 4.5) << theme.name << " headers";
        for (int kind = 0; kind < kKindCount; ++kind) {
            const Style style = theme.StyleOf(kind);
            if (style.color == kKeepColor) continue;
            EXPECT_GE(Contrast(style.color, theme.background), 4.5)
                << theme.name << " " << kKinds[static_cast<std::size_t>(kind)].name;
        }
    }
}

// The largest difference of one channel: a band may differ from the
// background in hue alone.
int ChannelDistance(Rgb a, Rgb b) {
    int most = 0;
    for (const int shift : {16, 8, 0}) most = std::max(most, std::abs((a >> shift & 0xFF) - (b >> shift & 0xFF)));
    return most;
}

// Every colour a theme writes on a line: plain text, line numbers, each
// kind's colour, and what a diff shows.
std::vector<std::pair<std::string, Rgb>> TextColours(const Theme& theme) {
    std::vector<std::pair<std::string, Rgb>> colours = {
        {"foreground", theme.foreground},        {"line numbers", theme.lineNumber},
        {"file header", theme.fileHeader.color}, {"hunk header", theme.hunkHeader.color},
        {"added sign", theme.addedSign.color},   {"removed sign", theme.removedSign.color}};
    for (int kind = 0; kind < kKindCount; ++kind)
        if (const Style style = theme.StyleOf(kind); style.color != kKeepColor)
            colours.emplace_back(kKinds[static_cast<std::size_t>(kind)].name, style.color);
    return colours;
}

// Text on a band (a marked line, a diff's line or header) reads at 4.5:1 in
// every theme. The classic theme's original colours that fall short of it on
// its own background (its orange reads at 2.3:1) cannot reach it on a band
// either: they keep at least 95% of the contrast they have there.
TEST(Theme, TextOnEveryBandReadsAsOnTheBackground) {
    for (const Theme& theme : Themes()) {
        const std::pair<std::string, Band> bands[] = {
            {"marked", theme.marked}, {"added", theme.added}, {"removed", theme.removed}, {"header", theme.header}};
        for (const auto& [band, ground] : bands) {
            EXPECT_GE(ChannelDistance(ground.background, theme.background), 10)
                << theme.name << ": the " << band << " band cannot be told from the background";
            for (const auto& [what, colour] : TextColours(theme)) {
                const double onBackground = Contrast(colour, theme.background);
                const double wanted = onBackground >= 4.5 ? 4.5 : 0.95 * onBackground;
                EXPECT_GE(Contrast(colour, ground.background), wanted)
                    << theme.name << ": " << what << " on the " << band << " band";
            }
        }
    }
}

// A theme that follows the reader's dark setting names, for each setting, a
// theme that exists and does not itself follow one, with the colours the
// reader then sees (a format without a stylesheet, a paste, writes those).
TEST(Theme, SchemesNameFixedThemes) {
    for (const Theme& theme : Themes()) {
        EXPECT_TRUE(theme.darkScheme.empty() && theme.lightScheme.empty()) << theme.name;
        EXPECT_EQ(&SchemeShown(theme, true), &theme);
    }
    ASSERT_FALSE(SchemeThemes().empty());
    for (const Theme& theme : SchemeThemes()) {
        EXPECT_EQ(FindTheme(theme.name), &theme);
        for (const bool dark : {false, true}) {
            const Theme& shown = SchemeShown(theme, dark);
            EXPECT_EQ(shown.name, dark ? theme.darkScheme : theme.lightScheme);
            EXPECT_EQ(FindTheme(shown.name), &shown) << theme.name;
            EXPECT_TRUE(shown.darkScheme.empty()) << theme.name;
        }
        // The light rows are the light theme's.
        EXPECT_EQ(theme.background, SchemeShown(theme, false).background);
        EXPECT_EQ(theme.keyword, SchemeShown(theme, false).keyword);
    }
}

// Which kind takes which style is the kind table's (KindTable.h), checked
// as it compiles; what is left to see is that each theme can be found.
TEST(Theme, EachIsFoundByItsName) {
    std::set<std::string_view> names;
    for (const Theme& theme : Themes()) {
        EXPECT_TRUE(names.insert(theme.name).second) << "two themes called " << theme.name;
        EXPECT_EQ(FindTheme(theme.name), &theme);
    }
    EXPECT_EQ(FindTheme("Classic"), nullptr);
    EXPECT_EQ(DefaultTheme().name, "classic");
}

}  // namespace
}  // namespace kestrin
