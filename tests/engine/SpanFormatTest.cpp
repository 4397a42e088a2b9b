// The span formats byte for byte on small sources, and what their pages hold.
#include "Document.h"
#include "DocumentDefaults.h"
#include "SpanMarkup.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrin {
namespace {

// An unknown format name throws out of FormatNamed, but FindTheme gives a null pointer for an
// unknown theme, so the theme passed here must exist. Every other option keeps its default.
ConversionOptions Options(std::string_view format, bool lineNumbers = false, const char* theme = "classic") {
    ConversionOptions options;
    options.format = &testing::FormatNamed(format);
    options.lineNumbers = lineNumbers;
    options.theme = FindTheme(theme);
    return options;
}

// The opening tag in the classic theme at 9pt, ending in the line feed that HTML drops after it.
// The DarkTheme case spells out its own tag because both colours differ.
const std::string kInlinePre =
    "<pre style=\"font-family:'Courier New',Courier,monospace;font-size:9pt;color:#000000;background:#F5F5F5;"
    "padding:6px 8px;overflow:auto\">\n";
// These are opening tags only: a case adds the text and the closing tag itself, so it decides
// exactly where a span ends.
const std::string kKeyword = "<span style=\"color:#0000FF\">";
const std::string kString = "<span style=\"color:#FF8040;font-weight:bold\">";
const std::string kComment = "<span style=\"color:#008000\">";
// The case appends the number and the closing tag. A number can stand inside a token's open span,
// where font-weight:normal stops it inheriting bold; user-select:none keeps numbers out of copied
// code.
const std::string kNumber =
    "<span style=\"display:inline-block;width:5ch;margin-right:1ch;text-align:right;color:#808080;"
    "font-weight:normal;user-select:none;-webkit-user-select:none\">";

// The name also becomes part of the gtest test name, so it must be unique and made of letters and
// digits, without spaces.
struct SpanCase {
    const char* name;
    std::string source;
    ConversionOptions options;
    std::string expected;
};

// gtest finds this by argument-dependent lookup; without it a failing case would be shown as a
// dump of the struct's bytes.
void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.name; }

class SpanCases : public ::testing::TestWithParam<SpanCase> {};

// The whole fragment is compared, so a span split in two fails even where a browser would show the
// same colours.
TEST_P(SpanCases, WritesOneSpanPerStyleChange) {
    EXPECT_EQ(ConvertToFragment(GetParam().source, GetParam().options), GetParam().expected);
}

// In ClassesLineNumbers the comment's span opens after number 3 and stays open over the line feed,
// so number 4 is nested in it. The source has four line feeds and gets four numbers.
INSTANTIATE_TEST_SUITE_P(
    Span, SpanCases,
    ::testing::Values(
        // Blanks stay in the span they follow; plain text needs none.
        SpanCase{"InlineKeywordStringComment", "int x = \"a<b\";\n// c\n", Options("inline"),
                 kInlinePre + kKeyword + "int </span>x = " + kString + "\"a&lt;b\"</span>;\n" + kComment +
                     "// c\n</span></pre>"},
        SpanCase{"InlineOneSpanForKeywordsInARow", "unsigned long long", Options("inline"),
                 kInlinePre + kKeyword + "unsigned long long</span></pre>"},
        SpanCase{"InlineEmptySource", "", Options("inline"), kInlinePre + "</pre>"},
        // The line feed written after the tag is the one HTML drops: the empty first line stays.
        SpanCase{"LeadingEmptyLineKept", "\nx", Options("inline"), kInlinePre + "\nx</pre>"},
        SpanCase{"ClassesNameEachKind", "#if 1\n'c' 2 /**/ \"s", Options("classes"),
                 "<pre class=\"kn\">\n<span class=\"kn-pp\">#if 1\n</span><span class=\"kn-ch\">'c' </span>"
                 "<span class=\"kn-nu\">2 </span><span class=\"kn-co\">/**/ </span><span class=\"kn-br\">\"s</span>"
                 "</pre>"},
        // Numbered lines: the empty one too, but not the nothing after the last line feed.
        SpanCase{"ClassesLineNumbers", "a\n\n/* b\nc */\n", Options("classes", true),
                 "<pre class=\"kn\">\n<span class=\"kn-ln\">1</span>a\n<span class=\"kn-ln\">2</span>\n"
                 "<span class=\"kn-ln\">3</span><span class=\"kn-co\">/* b\n<span class=\"kn-ln\">4</span>c */\n"
                 "</span></pre>"},
        SpanCase{"InlineLineNumbers", "x;\ny", Options("inline", true),
                 kInlinePre + kNumber + "1</span>x;\n" + kNumber + "2</span>y</pre>"},
        SpanCase{
            "DarkTheme", "int", Options("inline", false, "dark"),
            "<pre style=\"font-family:'Courier New',Courier,monospace;font-size:9pt;color:#D4D4D4;"
            "background:#1E1E1E;padding:6px 8px;overflow:auto\">\n<span style=\"color:#569CD6\">int</span></pre>"}),
    [](const ::testing::TestParamInfo<SpanCase>& info) { return std::string(info.param.name); });

TEST(SpanDocument, IsACompletePageAroundTheBlock) {
    ConversionOptions options = Options("classes", false, "light");
    options.title = "a<b>&.c";
    const std::string page = ConvertToDocument("int", options);
    // The expected page is put together from Stylesheet and ConvertToFragment themselves, so this
    // checks the order of the parts and the escaped title, not what the parts contain.
    const std::string head =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>a&lt;b&gt;&amp;.c</title>\n<style>\n" +
        Stylesheet(*options.theme, kDefaultFontSize, false) + "</style>\n</head>\n<body>\n" +
        std::string(kGeneratorComment) + "\n";
    EXPECT_EQ(page, head + ConvertToFragment("int", options) + "\n</body>\n</html>\n");
    // A literal rule is needed here, since the comparison above would still hold if Stylesheet
    // wrote a wrong colour or weight.
    EXPECT_NE(Stylesheet(*options.theme).find(".kn .kn-st { color: #A3480A; font-weight: bold }"), std::string::npos);

    // The inline format carries its styles in attributes, so its page has no style element.
    const std::string inlinePage = ConvertToDocument("int", Options("inline"));
    EXPECT_TRUE(inlinePage.starts_with("<!DOCTYPE html>\n")) << inlinePage;
    EXPECT_EQ(inlinePage.find("<style>"), std::string::npos);
}

// CheckOptions returns the reason for a refusal, or an empty string when the options fit together;
// converting with refused options throws.
TEST(FormatOptions, ThatDoNotGoTogetherAreRefused) {
    ConversionOptions options;
    options.lineNumbers = true;
    EXPECT_EQ(CheckOptions(options), "the font format has no line numbers; the inline and classes formats have them");
    EXPECT_THROW(ConvertToFragment("x", options), std::invalid_argument);
    // Assigning a whole new object also clears the lineNumbers set above, leaving the header as
    // the only thing to refuse.
    options = Options("inline");
    options.header = "H";
    EXPECT_EQ(CheckOptions(options),
              "the inline format writes a complete page of its own, so it takes no header or footer");
    EXPECT_EQ(CheckOptions(Options("classes", true)), "");
}

// The font size reaches every place that sets the code's size, and only those.
TEST(FontSize, ReachesTheBlockTheStylesheetAndTheDefaultHeader) {
    ConversionOptions options = Options("inline");
    options.fontSize = 14;
    const std::string fragment = ConvertToFragment("int a;", options);
    EXPECT_TRUE(
        fragment.starts_with("<pre style=\"font-family:'Courier New',Courier,monospace;font-size:14pt;color:#000000;"))
        << fragment;
    // Only the format changes from here on; the size of 14 set above stays in force.
    options.format = &testing::FormatNamed("classes");
    EXPECT_NE(
        ConvertToDocument("int a;", options).find(".kn { font-family:'Courier New',Courier,monospace;font-size:14pt;"),
        std::string::npos);
    EXPECT_NE(Stylesheet(DefaultTheme(), 14).find("font-size:14pt;"), std::string::npos);

    options.format = &testing::FormatNamed("font");
    const std::string document = ConvertToDocument("int a;", options);
    // Everything before the generator comment is the header. If the comment were absent, find
    // would give npos, substr the whole document, and the comparison would fail.
    EXPECT_EQ(document.substr(0, document.find(kGeneratorComment)), DefaultHeader(DefaultTheme(), 14));
    std::string nine = DefaultHeader(DefaultTheme(), 14);
    // Each pass rewrites one size, and the loop ends because "9pt" never contains "14pt". Equality
    // with the 9pt constant then shows that the size is all that changed.
    for (std::size_t at; (at = nine.find("14pt")) != std::string::npos;) nine.replace(at, 4, "9pt");
    EXPECT_EQ(nine, kDefaultHeader);
    EXPECT_EQ(DefaultHeader(*FindTheme("dark"), 14).find("9pt"), std::string::npos);

    // One step outside each end of the range: 5 and 37 are refused, and the message repeats the
    // size given.
    for (const int size : {kMinFontSize - 1, kMaxFontSize + 1}) {
        options.fontSize = size;
        EXPECT_EQ(CheckOptions(options), "the font size must be from 6 to 36 points, not " + std::to_string(size));
    }
}

// With no arguments beyond the default theme the result must equal the constant byte for byte. The
// dark header has to end in its open font tag, so that the code following it takes the theme's
// plain text colour.
TEST(FontDocument, DefaultHeaderTakesTheThemesColours) {
    EXPECT_EQ(DefaultHeader(DefaultTheme()), kDefaultHeader);
    const std::string dark = DefaultHeader(*FindTheme("dark"));
    EXPECT_NE(dark.find("bgcolor=\"#1E1E1E\""), std::string::npos) << dark;
    EXPECT_TRUE(dark.ends_with("<font color=#D4D4D4>")) << dark;
}

}  // namespace
}  // namespace kestrin
