/*
 * Feeds HtmlWriter lists of tokens and compares the HTML byte for byte; a new colour simply starts
 * another FONT tag, and none is closed. The writer remembers the current colour and boldness from
 * call to call, while the stream is handed to it each time. Each case in the table runs twice,
 * once through each form of WriteToken, against one expected text. The closing tests call the
 * writer or StyleOf directly, for unknown kinds, for the values that keep the style, and for very
 * long text.
 */
#include "HtmlWriter.h"
#include "MemoryStreams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin {
namespace {

struct Call {
    std::string text;
    TokenKind kind;
};

// Writes the calls after a reset, as the conversion does, through the general
// form (text, colour, bold) and through the token form, which must agree.
std::string Write(const std::vector<Call>& calls, bool throughTokens) {
    std::string html;
    StringSink sink(html);
    OutputStream out(sink);
    HtmlWriter writer;
    // Clears the remembered style, so that the first token writes its tags whatever its colour.
    writer.ResetStyle();
    CToken token;
    for (const Call& call : calls) {
        // Both text and kind are compared: a line feed of kind tkSpace stands for a line break,
        // not for a token.
        if (call.text == "\n" && call.kind == tkSpace) {
            writer.WriteLineBreak(out);
        } else if (throughTokens) {
            // copy adds no terminator, so the NUL is set by hand. The text has to leave one byte
            // free for it in token.text, which is reused for each call; the longest text here is
            // 40 characters.
            call.text.copy(token.text, call.text.size());
            token.text[call.text.size()] = '\0';
            token.length = static_cast<std::int32_t>(call.text.size());
            token.kind = call.kind;
            writer.WriteToken(out, token);
        } else {
            const TokenStyle style = StyleOf(call.kind);
            writer.WriteToken(out, call.text, style.color, style.bold);
        }
    }
    out.Flush();
    return html;
}

struct WriterCase {
    const char* name;
    std::vector<Call> calls;
    std::string expected;
};

void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

class WriterCases : public ::testing::TestWithParam<WriterCase> {};

TEST_P(WriterCases, WritesTagsOnlyOnChange) {
    const WriterCase& c = GetParam();
    EXPECT_EQ(Write(c.calls, false), c.expected);
    EXPECT_EQ(Write(c.calls, true), c.expected);
}

const Call kBreak{"\n", tkSpace};

// At a colour change the boldness tag follows the new FONT tag; a blank after a string writes only
// </B>. In f(&regs the & has to be escaped although regs is a separate token, since a browser
// would otherwise read &reg as an entity.
INSTANTIATE_TEST_SUITE_P(
    Writer, WriterCases,
    ::testing::Values(
        WriterCase{"IntXEqualsY",
                   {{"int", tkKeyword}, {" ", tkSpace}, {"x", tkIdent}, {" ", tkSpace}, {"=", tkSymbol},
                    {" ", tkSpace}, {"y", tkIdent}, {";", tkSymbol}},
                   "<FONT COLOR=#0000FF></B>int <FONT COLOR=#000000>x = y;"},
        WriterCase{"StringThenBlackCode",
                   {{"a", tkIdent}, {"\"<b>\"", tkString}, {";", tkSymbol}},
                   "<FONT COLOR=#000000></B>a<FONT COLOR=#FF8040><B>\"&lt;b&gt;\"<FONT COLOR=#000000></B>;"},
        WriterCase{"TwoKeywordsOneTag",
                   {{"int", tkKeyword}, {" ", tkSpace}, {"long", tkKeyword}},
                   "<FONT COLOR=#0000FF></B>int long"},
        WriterCase{"LineBreakAfterString", {{"\"s\"", tkString}, kBreak, {"", tkSpace}},
                   "<FONT COLOR=#FF8040><B>\"s\"</B>\n"},
        WriterCase{"BlankBetweenStrings", {{"\"a\"", tkString}, {" ", tkSpace}, {"\"b\"", tkString}},
                   "<FONT COLOR=#FF8040><B>\"a\"</B> <B>\"b\""},
        WriterCase{"EmptyTokenStillChangesColour", {{"x", tkKeyword}, {"", tkIdent}},
                   "<FONT COLOR=#0000FF></B>x<FONT COLOR=#000000>"},
        WriterCase{"SourceStartingWithBlanks", {{"  ", tkSpace}, {"a", tkIdent}},
                   "</B>  <FONT COLOR=#000000>a"},
        WriterCase{"AmpersandsAndArrow",
                   {{"a", tkIdent}, {" ", tkSpace}, {"&", tkSymbol}, {"&", tkSymbol}, {" ", tkSpace},
                    {"b", tkIdent}, {"-", tkSymbol}, {">", tkSymbol}, {"y", tkIdent}},
                   "<FONT COLOR=#000000></B>a &amp;&amp; b-&gt;y"},
        WriterCase{"EntityNamesInCodeStayText", {{"f", tkIdent}, {"(", tkSymbol}, {"&", tkSymbol}, {"regs", tkIdent}},
                   "<FONT COLOR=#000000></B>f(&amp;regs"},
        WriterCase{"EscapesInEveryKindThatCanHoldThem",
                   {{"\"&lt;\"", tkString}, {"'<'", tkChar}, {"/*<&>*/", tkComment}, {"<", tkPreproc}, {"\"<", tkBroken}},
                   "<FONT COLOR=#FF8040><B>\"&amp;lt;\"<FONT COLOR=#FF0000></B>'&lt;'<FONT COLOR=#008000>"
                   "/*&lt;&amp;&gt;*/&lt;<FONT COLOR=#000000>\"&lt;"},
        WriterCase{"OtherBytesUnchanged", {{"\"\xB0\xA1\t'\"", tkString}},
                   "<FONT COLOR=#FF8040><B>\"\xB0\xA1\t'\""},
        WriterCase{"LongPlainToken", {{std::string(40, 'x'), tkIdent}},
                   "<FONT COLOR=#000000></B>" + std::string(40, 'x')}),
    [](const ::testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

// Kinds with no style of their own, negative or large ones included, fall back to black without
// bold.
TEST(Writer, UnknownKindsAreBlack) {
    EXPECT_EQ(StyleOf(3).color, 0x000000);
    EXPECT_EQ(StyleOf(11).color, 0x000000);
    EXPECT_EQ(StyleOf(-5).color, 0x000000);
    EXPECT_EQ(StyleOf(255).bold, 0);
}

// The first call writes both tags. The second keeps colour and boldness as they are, so the third,
// which asks for the same green and bold, finds no change and writes just its text.
TEST(Writer, KeepValuesWriteNoTags) {
    std::string html;
    StringSink sink(html);
    OutputStream out(sink);
    HtmlWriter writer;
    writer.ResetStyle();
    writer.WriteToken(out, "a", 0x00FF00, 1);
    writer.WriteToken(out, "b", kKeepColor, kKeepBold);
    writer.WriteToken(out, "c", 0x00FF00, 1);
    out.Flush();
    EXPECT_EQ(html, "<FONT COLOR=#00FF00><B>abc");
    // The keep values must not be stored as the current style, or the third call would have seen a
    // change and repeated its tags.
    EXPECT_EQ(writer.FCurrentColor, 0x00FF00);
    EXPECT_EQ(writer.FCurrentBold, 1);
}

TEST(Writer, TextLongerThanTheOutputBufferIsWrittenWhole) {
    // More "&" than the reserve for one slice could hold unescaped.
    const std::string text(OutputStream::kBufferSize, '&');
    std::string html;
    StringSink sink(html);
    OutputStream out(sink);
    HtmlWriter writer;
    // With both keep values no tag is written, so the output is nothing but escapes, five bytes
    // for each &.
    writer.WriteToken(out, text, kKeepColor, kKeepBold);
    out.Flush();
    ASSERT_EQ(html.size(), text.size() * 5);
    EXPECT_EQ(html.find_first_not_of("&amp;"), std::string::npos);
}

}  // namespace
}  // namespace kestrin
