/*
 * Feeds FontFormat hand-made lists of tokens, with no lexer involved, and compares the HTML byte
 * for byte. Most tests go through Write, which stacks a format on an output stream on a string
 * sink, replays the calls, and then finishes and flushes. The remaining tests build the same stack
 * themselves, because they need control over where the token text lies in memory: side by side in
 * one string, or followed by extra bytes that may be read ahead.
 */
#include "FontFormat.h"
#include "MemoryStreams.h"
#include "Theme.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kestrin {
namespace {

// The kind is a plain int so that cases can pass numbers that are no token kind, such as -5 or
// 255. The value -1 is taken: Write reads it as a line break.
struct Call {
    std::string text;
    int kind;
};

const Call kBreak{"\n", -1};  // a line break rather than a token

// Writes the calls with a fresh format, as a conversion does, then finishes.
std::string Write(const std::vector<Call>& calls, const Theme& theme = DefaultTheme()) {
    // Declared from the bottom of the stack up, so that each object is destroyed before the one it
    // writes to.
    std::string html;
    StringSink sink(html);
    OutputStream out(sink);
    ConversionOptions options;
    options.theme = &theme;
    FontFormat format(out, options);
    for (const Call& call : calls) {
        if (call.kind == -1)
            format.WriteLineBreak(call.text.data());
        else
            format.WriteToken(call.kind, call.text.data(), call.text.size());
    }
    // Finish writes the closing </FONT> into the stream, so it has to come before Flush; the
    // string is complete only after both.
    format.Finish();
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

// A new colour closes the open FONT, opens the next and only then sets the boldness: a string
// followed by a semicolon gives </FONT>, the black FONT tag, then </B>. A blank or line break
// after a string keeps the font and ends just the bold, so two strings with a blank between them
// share one FONT but have two <B>. Blanks alone open no FONT, and Finish then has none to close.
TEST_P(WriterCases, WritesTagsOnlyOnChangeAndClosesEveryFont) {
    EXPECT_EQ(Write(GetParam().calls), GetParam().expected);
}

// Text that already looks like an entity is escaped again: &lt; in a string becomes &amp;lt;. The
// comment and the preprocessor token share a colour, so no tag stands between them. The four
// unknown kinds all come out black and therefore form a single run, abcd.
INSTANTIATE_TEST_SUITE_P(
    Writer, WriterCases,
    ::testing::Values(
        WriterCase{"IntXEqualsY",
                   {{"int", tkKeyword},
                    {" ", tkSpace},
                    {"x", tkIdent},
                    {" ", tkSpace},
                    {"=", tkSymbol},
                    {" ", tkSpace},
                    {"y", tkIdent},
                    {";", tkSymbol}},
                   "<FONT COLOR=#0000FF></B>int </FONT><FONT COLOR=#000000>x = y;</FONT>"},
        WriterCase{"StringThenBlackCode",
                   {{"a", tkIdent}, {"\"<b>\"", tkString}, {";", tkSymbol}},
                   "<FONT COLOR=#000000></B>a</FONT><FONT COLOR=#FF8040><B>\"&lt;b&gt;\"</FONT>"
                   "<FONT COLOR=#000000></B>;</FONT>"},
        WriterCase{"TwoKeywordsOneTag",
                   {{"int", tkKeyword}, {" ", tkSpace}, {"long", tkKeyword}},
                   "<FONT COLOR=#0000FF></B>int long</FONT>"},
        WriterCase{"LineBreakAfterString",
                   {{"\"s\"", tkString}, kBreak, {"", tkSpace}},
                   "<FONT COLOR=#FF8040><B>\"s\"</B>\n</FONT>"},
        WriterCase{"BlankBetweenStrings",
                   {{"\"a\"", tkString}, {" ", tkSpace}, {"\"b\"", tkString}},
                   "<FONT COLOR=#FF8040><B>\"a\"</B> <B>\"b\"</FONT>"},
        WriterCase{"EmptyTokenStillChangesColour",
                   {{"x", tkKeyword}, {"", tkIdent}},
                   "<FONT COLOR=#0000FF></B>x</FONT><FONT COLOR=#000000></FONT>"},
        WriterCase{"SourceStartingWithBlanks", {{"  ", tkSpace}, {"a", tkIdent}}, "</B>  <FONT COLOR=#000000>a</FONT>"},
        WriterCase{"OnlyBlanksWriteNoFont", {{"  ", tkSpace}, kBreak}, "</B>  \n"},
        WriterCase{"AmpersandsAndArrow",
                   {{"a", tkIdent},
                    {" ", tkSpace},
                    {"&", tkSymbol},
                    {"&", tkSymbol},
                    {" ", tkSpace},
                    {"b", tkIdent},
                    {"-", tkSymbol},
                    {">", tkSymbol},
                    {"y", tkIdent}},
                   "<FONT COLOR=#000000></B>a &amp;&amp; b-&gt;y</FONT>"},
        WriterCase{
            "EscapesInEveryKindThatCanHoldThem",
            {{"\"&lt;\"", tkString}, {"'<'", tkChar}, {"/*<&>*/", tkComment}, {"<", tkPreproc}, {"\"<", tkBroken}},
            "<FONT COLOR=#FF8040><B>\"&amp;lt;\"</FONT><FONT COLOR=#FF0000></B>'&lt;'</FONT><FONT COLOR=#008000>"
            "/*&lt;&amp;&gt;*/&lt;</FONT><FONT COLOR=#000000>\"&lt;</FONT>"},
        WriterCase{
            "OtherBytesUnchanged", {{"\"\xB0\xA1\t'\"", tkString}}, "<FONT COLOR=#FF8040><B>\"\xB0\xA1\t'\"</FONT>"},
        WriterCase{"UnknownKindsAreBlack",
                   {{"a", 3}, {"b", 20}, {"c", -5}, {"d", 255}},
                   "<FONT COLOR=#000000></B>abcd</FONT>"}),
    [](const ::testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

// Another theme changes the colour values but not where the tags stand; the blank still belongs to
// the keyword's run.
TEST(Writer, ThemeGivesTheColours) {
    EXPECT_EQ(Write({{"int", tkKeyword}, {" ", tkSpace}, {"\"s\"", tkString}}, *FindTheme("dark")),
              "<FONT COLOR=#569CD6></B>int </FONT><FONT COLOR=#E5A068><B>\"s\"</FONT>");
}

// Pieces that lie next to each other go out as one copy; the bytes are the
// same as when each is written on its own.
TEST(Writer, AdjacentPiecesJoinWithoutChangingTheBytes) {
    const std::string text = "a<b & c>d";
    std::string joined;
    {
        StringSink sink(joined);
        OutputStream out(sink);
        const ConversionOptions options{};
        FontFormat format(out, options);
        // Each token is one byte of the same string, so every piece begins exactly where the one
        // before it ended.
        for (std::size_t i = 0; i < text.size(); ++i) format.WriteToken(tkIdent, text.data() + i, 1);
        format.Finish();
        out.Flush();
    }
    EXPECT_EQ(joined, "<FONT COLOR=#000000></B>a&lt;b &amp; c&gt;d</FONT>");
}

// With the window's read-ahead, a text and the tags after it are escaped and
// written in one go; the bytes are those written without it, whatever the
// text's length (about a block, about an escaping slice), where its markup
// stands, the markup read ahead past its end, and where the output buffer fills.
TEST(Writer, ReadingAheadWritesTheSameBytes) {
    std::string backing;
    // Offsets are kept rather than pointers, since backing may move in memory while it grows.
    std::vector<std::pair<std::size_t, std::size_t>> texts;  // offset, size
    std::vector<std::size_t> sizes;
    for (std::size_t size = 1; size <= 70; ++size) sizes.push_back(size);
    for (std::size_t size = escaping::kSlice - 6; size <= escaping::kSlice + 6; ++size) sizes.push_back(size);
    for (const std::size_t size : sizes) {
        for (std::size_t markFromEnd = 0; markFromEnd < 4; ++markFromEnd) {
            std::string text(size, 'x');
            // Puts one markup character at the given distance from the end: < at 0, > at 1, & at 2
            // and < again at 3. A text too short for that distance stays all x.
            if (markFromEnd < size) text[size - 1 - markFromEnd] = "<>&"[markFromEnd % 3];
            texts.emplace_back(backing.size(), size);
            // The padding makes kReadAhead bytes readable after each text. It is all markup, so a
            // byte wrongly taken from it would show up as an extra &lt; in the output.
            backing += text + std::string(kReadAhead, '<');
        }
    }
    const auto write = [&](bool readAhead) {
        std::string html;
        StringSink sink(html);
        OutputStream out(sink);
        const ConversionOptions options{};
        FontFormat format(out, options);
        // Allowed only because of the padding in backing; the caller has to guarantee those
        // readable bytes for every token.
        if (readAhead) format.ReadAhead();
        for (std::size_t i = 0; i < texts.size(); ++i)
            format.WriteToken(i % 2 ? tkNumber : tkIdent, backing.data() + texts[i].first, texts[i].second);
        format.Finish();
        out.Flush();
        return html;
    };
    const std::string apart = write(false);
    // Makes sure that the output fills the buffer more than twice; with less, the places where it
    // fills would go untested.
    ASSERT_GT(apart.size(), 2 * OutputStream::kBufferSize);
    EXPECT_TRUE(write(true) == apart);
}

TEST(Writer, TextLongerThanTheOutputBufferIsWrittenWhole) {
    const std::string text(OutputStream::kBufferSize + 3, '&');
    const std::string html = Write({{text, tkBroken}});
    const std::string head = "<FONT COLOR=#000000></B>";
    const std::string tail = "</FONT>";
    // Each & grows from one byte to the five of &amp;, so the output is over five times the size
    // of the buffer.
    ASSERT_EQ(html.size(), head.size() + text.size() * 5 + tail.size());
    // The argument is a set of characters: npos means that each byte is one of &, a, m, p and the
    // semicolon.
    EXPECT_EQ(html.substr(head.size(), text.size() * 5).find_first_not_of("&amp;"), std::string::npos);
}

}  // namespace
}  // namespace kestrin
