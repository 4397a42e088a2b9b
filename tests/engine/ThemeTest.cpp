#include "KindTable.h"
#include "Theme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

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
        for (int kind = 0; kind < kKindCount; ++kind) {
            const Style style = theme.StyleOf(kind);
            if (style.color == kKeepColor) continue;
            EXPECT_GE(Contrast(style.color, theme.background), 4.5)
                << theme.name << " " << kKinds[static_cast<std::size_t>(kind)].name;
        }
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
