// Every format shows each character that is not a blank in the colour and
// boldness the FONT format gives it with the same theme, keeps the same text,
// and writes only well-formed markup of its own, whichever lexer reads it.
#include "GoldenFolder.h"
#include "StyledHtml.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kestrin::testing {
namespace {

std::vector<std::string> Sources() {
    std::vector<std::string> sources = {
        "int main(void) { return printf(\"%d <&>\\n\", 'x' + 0x1F); } // done\n",
        "/* a\n   b */ #x\n#define Y(a) \\\n  a\n\"unterminated\n'a\nb' \"s\" \"t\"\n  \n\t\tz",
        "\x0B\x0C x \"a\\\"b\" /",
        "",
        "\n\n",
        "#if",
        "/* open",
        std::string(5000, ' ') + "\n" + std::string(5000, 'a') + " \"" + std::string(5000, 'b'),
        "R\"x(a\n\n  b)x\"sv // c \\\n d\n#if A /* e\n f */\n'\\t' 0x1'2p-3 \"g\\\nh\"",
    };
    for (const auto& entry : std::filesystem::recursive_directory_iterator(GoldenFolder())) {
        const auto ext = entry.path().extension();
        if (ext != ".c" && ext != ".cpp") continue;
        const std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        sources.push_back(bytes.str());
    }
    return sources;
}

// Every format and line-number choice against the FONT format's reading.
void CheckFormatsAgree(const Theme& theme, const LexerInfo& lexer, const std::string& source) {
    const std::string what =
        std::string(theme.name) + "/" + std::string(lexer.name) + ": " + Escaped(source.substr(0, 80));
    ConversionOptions font;
    font.theme = &theme;
    font.lexer = &lexer;
    font.format = &FormatNamed("font");
    StyledText expected;
    ASSERT_EQ(ReadStyledCode(ConvertToFragment(source, font), "font", theme, expected), "") << what;
    for (const FormatInfo& format : Formats()) {
        for (const bool numbers : {false, true}) {
            if (numbers && !format.lineNumbers) continue;
            ConversionOptions options = font;
            options.format = &format;
            options.lineNumbers = numbers;
            StyledText got;
            const std::string html = ConvertToFragment(source, options);
            ASSERT_EQ(ReadStyledCode(html, format.name, theme, got), "") << format.name << "/" << what;
            EXPECT_EQ(FirstStyleDifference(got, expected), "") << format.name << "/" << what;
            if (!numbers) continue;
            // One number per line that has anything on it or after it, counting from 1.
            const std::size_t lines = std::count(got.text.begin(), got.text.end(), '\n') +
                                      (got.text.empty() || got.text.back() == '\n' ? 0 : 1);
            ASSERT_EQ(got.lineNumbers.size(), lines) << format.name << "/" << what;
            for (std::size_t i = 0; i < lines; ++i) EXPECT_EQ(got.lineNumbers[i], i + 1);
        }
    }
}

TEST(FormatAgreement, EveryFormatShowsEachCharacterAsFontDoes) {
    for (const Theme& theme : Themes())
        for (const LexerInfo& lexer : Lexers())
            for (const std::string& source : Sources()) CheckFormatsAgree(theme, lexer, source);
}

// The reader is a judge only if it can fail: a wrong colour, a stray tag and
// an unbalanced element are all caught.
TEST(FormatAgreement, ReaderRejectsWhatTheFormatsMustNotWrite) {
    const Theme& theme = DefaultTheme();
    StyledText font, spans;
    ASSERT_EQ(ReadStyledCode("<FONT COLOR=#0000FF></B>int</FONT>", "font", theme, font), "");
    const std::string pre = "<pre class=\"kn\">\n";
    ASSERT_EQ(ReadStyledCode(pre + "<span class=\"kn-nu\">int</span></pre>", "classes", theme, spans), "");
    EXPECT_NE(FirstStyleDifference(spans, font), "");
    EXPECT_NE(ReadStyledCode("<FONT COLOR=#0000FF>a<FONT COLOR=#000000>b</FONT>", "font", theme, font), "");
    EXPECT_NE(ReadStyledCode("<FONT COLOR=#0000FF>a", "font", theme, font), "");
    EXPECT_NE(ReadStyledCode(pre + "<span class=\"kn-kw\">a</pre>", "classes", theme, spans), "");
    EXPECT_NE(ReadStyledCode(pre + "<b>a</b></pre>", "classes", theme, spans), "");
    EXPECT_NE(ReadStyledCode(pre + "a & b</pre>", "classes", theme, spans), "");
}

// The same for the paste format, on what it writes with one fault put in:
// each would show wrongly in some editor it is pasted into.
TEST(FormatAgreement, ReaderRejectsPasteMarkupThatEditorsWouldSpoil) {
    const Theme& dark = *FindTheme("dark");
    ConversionOptions options;
    options.format = &FormatNamed("paste");
    options.theme = &dark;
    const std::string good = ConvertToFragment("  int  x;\n y", options);
    StyledText text;
    ASSERT_EQ(ReadStyledCode(good, "paste", dark, text), "");
    EXPECT_EQ(text.text, "  int  x;\n y");
    const auto replaced = [&](std::string_view from, std::string_view to) {
        std::string html = good;
        const std::size_t at = html.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? html : html.replace(at, from.size(), to);
    };
    const std::pair<std::string, std::string_view> faults[] = {
        {replaced("&nbsp;", " "), "a blank at a line's start that HTML collapses"},
        {replaced("int &nbsp;", "int  "), "two blanks that HTML collapses into one"},
        {replaced("<br>", "\n"), "a line feed that HTML collapses"},
        {replaced("<i>&nbsp;</i>", "&nbsp;"), "a lone blank at a line's start, which Trix collapses"},
        {replaced("<font color=\"#3B6C94\">", "<font color=\"#569CD6\">"), "a FONT colour that needs the background"},
        {replaced(";background-color:#1E1E1E\">int", "\">int"), "a run without its background"},
        {replaced("</span></font></samp>", "</samp>"), "a run left open"},
        {replaced("<samp", "<code"), "another element around the code"},
    };
    for (const auto& [html, fault] : faults) EXPECT_NE(ReadStyledCode(html, "paste", dark, text), "") << fault;
}

}  // namespace
}  // namespace kestrin::testing
