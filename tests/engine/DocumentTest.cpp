/*
 * Checks converted documents byte for byte: header, generator comment, coloured code and footer,
 * in that order. The small cases convert a string in memory and swap in a one-letter header and
 * footer, so that only the coloured code differs between them. The later tests send larger sources
 * through WriteDocument, in chunks of several sizes or from one file to another, and hold the
 * result or its size against the in-memory conversion. The file tests share a fixture that makes a
 * directory before each test and removes it afterwards.
 */
#include "DocumentDefaults.h"
#include "FileStreams.h"
#include "TestSupport.h"
#include "TextTransforms.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace kestrin::testing {
namespace {

using namespace std::string_literals;

// Blanks and line feeds stay in the colour of the token before them, so the blank after int is
// still inside the blue run. The </B> stands only after the first FONT tag: it settles the bold
// state once, and nothing bold follows.
TEST(Document, SixLineExampleByteForByte) {
    const std::string source = "#include <stdio.h>\nint main(void)\n{\n    /* say hi */\n    return 0; // done\n}\n";
    const std::string tokens =
        "<FONT COLOR=#008000></B>#include &lt;stdio.h&gt;\n"
        "</FONT><FONT COLOR=#0000FF>int </FONT><FONT COLOR=#000000>main(</FONT><FONT COLOR=#0000FF>void</FONT>"
        "<FONT COLOR=#000000>)\n"
        "{\n"
        "    </FONT><FONT COLOR=#008000>/* say hi */\n"
        "    </FONT><FONT COLOR=#0000FF>return </FONT><FONT COLOR=#FF00FF>0</FONT><FONT COLOR=#000000>; </FONT>"
        "<FONT COLOR=#008000>// done\n"
        "</FONT><FONT COLOR=#000000>}\n</FONT>";
    const std::string header =
        "<table style=\"font-family:'Courier New'; font-size:9pt;\" cellspacing=\"0\" bordercolordark=\"white\" "
        "bordercolorlight=\"black\" cellpadding=\"0\" bgcolor=\"whitesmoke\" width=100%>\n<tr>\n<td width=100%>\n"
        "<pre style=\"font-family:'Courier New'; font-size:9pt\"><font color=black>";
    const std::string footer = "</PRE>\n</TD>\n</TR>\n</TABLE>";
    // The macro has to expand to a string literal, since it is joined to its neighbours at compile
    // time.
    const std::string comment = "<!-- generate by Kestrin (Orvane's Code To HTML) " KESTRIN_MAKER_URL " -->";
    EXPECT_EQ(kDefaultHeader, header);
    EXPECT_EQ(kDefaultFooter, footer);
    EXPECT_EQ(kGeneratorComment, comment);
    EXPECT_EQ(ConvertToDocument(source), header + comment + tokens + footer);
}

struct FragmentCase {
    const char* name;
    std::string source;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's bytes.
void PrintTo(const FragmentCase& c, std::ostream* os) { *os << c.name; }

class FragmentCases : public ::testing::TestWithParam<FragmentCase> {};

ConversionOptions HeaderAndFooter(std::string header, std::string footer) {
    ConversionOptions options;
    options.header = std::move(header);
    options.footer = std::move(footer);
    return options;
}

// With header H and footer F, an empty source gives H, the generator comment and F with nothing
// between them.
TEST_P(FragmentCases, ConvertsTo) {
    EXPECT_EQ(ConvertToDocument(GetParam().source, HeaderAndFooter("H", "F")),
              "H"s + std::string(kGeneratorComment) + GetParam().expected + "F");
}

// An unclosed comment gets a line feed and then an empty black FONT pair. Blanks before the first
// token choose no colour, so they come before any FONT tag. The literal after \x1A is split
// because the hex escape would otherwise take in the b as a further digit, and the s suffix keeps
// the NUL bytes, at which a plain literal would end.
INSTANTIATE_TEST_SUITE_P(
    Document, FragmentCases,
    ::testing::Values(
        FragmentCase{"NoLineBreakAfterLastToken", "int a;",
                     "<FONT COLOR=#0000FF></B>int </FONT><FONT COLOR=#000000>a;</FONT>"},
        FragmentCase{"EmptySource", "", ""},
        FragmentCase{"UnclosedBlockCommentEndsBlack", "/* x",
                     "<FONT COLOR=#008000></B>/* x\n</FONT><FONT COLOR=#000000></FONT>"},
        FragmentCase{
            "TabsBecomeFourBlanks", "\tx\t=\t1;",
            "</B>    <FONT COLOR=#000000>x    =    </FONT><FONT COLOR=#FF00FF>1</FONT><FONT COLOR=#000000>;</FONT>"},
        FragmentCase{"SubstituteByteIsOrdinary",
                     "a\x1A"
                     "b c",
                     "<FONT COLOR=#000000></B>a\x1A"
                     "b c</FONT>"},
        FragmentCase{"NulBytesKept", "\"a\0b\" c\0"s,
                     "<FONT COLOR=#FF8040><B>\"a\0b\"</B> </FONT><FONT COLOR=#000000>c\0</FONT>"s},
        FragmentCase{"AmpersandInCode", "f(&regs);", "<FONT COLOR=#000000></B>f(&amp;regs);</FONT>"}),
    [](const ::testing::TestParamInfo<FragmentCase>& info) { return std::string(info.param.name); });

// Each input has a line end where a leftover carriage return would part characters that are read
// together: after a backslash, after the e of 1e, after trailing blanks.
TEST(Document, CarriageReturnsAreRemovedBeforeTheLexerSeesThem) {
    // Each with CR LF line ends converts exactly as with LF ends, continued
    // preprocessor lines included.
    for (const std::string& lf : {"#define A \\\n  B\nint x;\n"s, "1e\n-5\n"s, "\"s\\\nx\"\n"s, "a  \nb\n"s}) {
        std::string crlf;
        for (const char c : lf) crlf += c == '\n' ? "\r\n" : std::string(1, c);
        EXPECT_EQ(Fragment(crlf), Fragment(lf)) << Escaped(lf);
    }
    EXPECT_EQ(Fragment("#define A \\\r\n  B"),
              "<FONT COLOR=#008000></B>#define A \\\n  B</FONT><FONT COLOR=#000000></FONT>");
    // A lone carriage return in the source goes too, whereas one in the header or footer stays.
    EXPECT_EQ(Fragment("a\rb"), Fragment("ab"));
}

// The text is folded in a single pass: b\r\r\n becomes b\r\n, and the pair this forms is not
// folded again.
TEST(Document, HeaderAndFooterHaveCrLfTurnedIntoLfOnce) {
    EXPECT_EQ(ConvertToDocument("", HeaderAndFooter("a\r\nb\r\r\n", "\r\nc\rd")),
              "a\nb\r\n"s + std::string(kGeneratorComment) + "\nc\rd");
}

TEST(Document, NormalizeLineEnds) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"\r\n", "\n"}, {"\r", "\r"}, {"\n\r", "\n\r"}, {"\r\r\n", "\r\n"}, {"a\r\nb\r\n", "a\nb\n"}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(NormalizeLineEnds(text), expected) << Escaped(text);
}

// A tab gives four blanks whatever its column; the two after a give eight, with no rounding to a
// tab stop.
TEST(Document, ExpandTabs) {
    EXPECT_EQ(ExpandTabs("\ta\t\tb"), "    a        b");
    EXPECT_EQ(ExpandTabs("none"), "none");
}

// The same document whatever the chunks the source arrives in: tabs cut at
// the end of a chunk, carriage returns at chunk edges and look-backs across
// buffers all land the same.
TEST(Document, StreamingInChunksGivesTheSameDocument) {
    // Comes to about 93,000 bytes, so that even the largest chunk size below cannot hold it all.
    // Every third round starts a #define continued over a CR LF.
    std::string source;
    for (int i = 0; i < 3000; ++i) {
        source += i % 3 ? "\tint x" : "#define Y \\\r\n";
        source += std::to_string(i) + " = 1e-" + std::to_string(i % 7) + ";\t// c\r\n  \t\n";
    }
    for (const FormatInfo& format : Formats()) {
        ConversionOptions options;
        options.format = &format;
        options.lineNumbers = format.lineNumbers;
        const std::string whole = ConvertToDocument(source, options);
        for (const std::size_t chunk : {1u, 3u, 4096u, 70000u}) {
            std::string html;
            StringSink sink(html);
            OutputStream out(sink);
            MemorySource input(source, chunk);
            WriteDocument(input, out, options);
            // EXPECT_TRUE keeps a failure short: it prints the format and the chunk size, not two
            // long documents.
            EXPECT_TRUE(html == whole) << format.name << ", chunk " << chunk;
        }
    }
}

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so that tests of this fixture do not share a
        // directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("kestrin-doc-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

using FileStreamsTest = TempDir;

TEST_F(FileStreamsTest, FileToFileMatchesMemory) {
    std::string source;
    while (source.size() < 300000) source += "static const char *s = \"<&>\"; /* x */ int y = 0x2A;\n";
    const std::filesystem::path in = dir_ / "in.c", outPath = dir_ / "out.html";
    {
        std::FILE* f = std::fopen(in.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(source.data(), 1, source.size(), f);
        // Closing writes out stdio's buffer, which has to happen before the file is opened again
        // for reading.
        std::fclose(f);
    }
    std::FILE* input = std::fopen(in.c_str(), "rb");
    std::FILE* output = std::fopen(outPath.c_str(), "wb");
    ASSERT_TRUE(input && output);
    FileSource src(input, in.string());
    FileSink sink(output, outPath.string());
    OutputStream out(sink);
    WriteDocument(src, out);
    std::fclose(input);
    // The output has to be closed before its size is taken, because stdio may still hold the last
    // bytes; a failure to write them shows in fclose's result.
    ASSERT_EQ(std::fclose(output), 0);
    EXPECT_EQ(std::filesystem::file_size(outPath), ConvertToDocument(source).size());
}

TEST_F(FileStreamsTest, ErrorsNameTheFileAndTheCause) {
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    FileSink sink(full, "/dev/full");
    try {
        // The error has to come from this call. A single byte would fit in stdio's buffer, so the
        // sink must not leave it there unreported.
        sink.Write("x", 1);
        ADD_FAILURE() << "a write to /dev/full succeeded";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::no_space_on_device);
        EXPECT_NE(std::string(e.what()).find("/dev/full"), std::string::npos) << e.what();
    }
    std::fclose(full);

    std::FILE* dir = std::fopen(dir_.c_str(), "rb");  // opens; reading fails
    ASSERT_NE(dir, nullptr);
    FileSource source(dir, dir_.string());
    char buffer[16];
    try {
        // fread returns a short count at the end of a file and on an error alike; the source has
        // to tell them apart, or a directory would pass for an empty file.
        source.Read(buffer, sizeof buffer);
        ADD_FAILURE() << "reading a directory succeeded";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::is_a_directory);
        EXPECT_NE(std::string(e.what()).find(dir_.string()), std::string::npos) << e.what();
    }
    std::fclose(dir);
}

}  // namespace
}  // namespace kestrin::testing
