// What kestrin-convert writes when all goes well: the same bytes the engine
// gives for a source held in memory, whichever way the source comes in and
// the result goes out.

#include "ConverterProcess.h"
#include "ScratchDir.h"

#include "Document.h"
#include "DocumentDefaults.h"
#include "MemoryStreams.h"
#include "OutputStream.h"
#include "SpanMarkup.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kestrin::cli::test {
namespace {

using namespace std::string_literals;

// Tabs, CR LF ends, an ampersand, literals, a comment, a preprocessor line, a
// code-page byte pair and a NUL byte: everything the converter must pass on.
const std::string kSample =
    "#include <stdio.h>\r\n"
    "/* a & b */\r\n"
    "int main(void)\r\n"
    "{\r\n"
    "\tprintf(\"%d <\\n\", 'x');\r\n"
    "\treturn 0x1F; // \xc7\xd1 done\r\n"
    "}\r\n"
    "\0tail"s;

// The expected bytes come from the engine running in this process with default options. Tests
// using it thus check how the command reads, passes on and writes data, not whether the markup
// itself is right.
std::string ExpectedDocument(std::string_view source) { return ConvertToDocument(source); }

// Here the markup is spelled out instead of taken from the engine, so a change in the engine's own
// output shows up too. The blank after int belongs to the keyword's element.
TEST(Convert, SmallSourceGivesDefaultHeaderCommentTokensAndFooter) {
    const ScratchDir dir;
    WriteFile(dir / "a.c", "int a;");
    const RunResult run = RunConverter({}, StdinFrom(dir / "a.c"));
    EXPECT_EQ(run.ExitCode(), 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, std::string(kDefaultHeader) + std::string(kGeneratorComment) +
                           "<FONT COLOR=#0000FF></B>int </FONT><FONT COLOR=#000000>a;</FONT>" +
                           std::string(kDefaultFooter));
}

struct Route {
    const char* name;
    // A function and not a list, because the paths depend on the scratch directory, which exists
    // only once the test runs.
    std::function<std::vector<std::string>(const ScratchDir&)> args;
    // When false, standard input is /dev/null, so a converter that wrongly read it would find an
    // empty source and the comparison would fail.
    bool sourceOnStdin;
    bool resultInFile;  // in out.html rather than on standard output
    bool fragment;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Route& value, std::ostream* os) { *os << value.name; }

// Adds nothing of its own; the type is needed to tie the parameter to the tests below.
class ConvertRoute : public testing::TestWithParam<Route> {};

TEST_P(ConvertRoute, WritesWhatTheEngineGives) {
    const Route& route = GetParam();
    const ScratchDir dir;
    WriteFile(dir / "in.c", kSample);
    const RunResult run = RunConverter(route.args(dir), StdinFrom(route.sourceOnStdin ? dir / "in.c" : "/dev/null"));
    // Stops here on failure, with the converter's message, since comparing a result that was not
    // written would only hide the cause.
    ASSERT_EQ(run.ExitCode(), 0) << run.err;
    EXPECT_EQ(run.err, "");
    // A result written to a file must not appear on standard output as well.
    if (route.resultInFile) {
        EXPECT_EQ(run.out, "");
    }
    const std::string result = route.resultInFile ? ReadFile(dir / "out.html") : run.out;
    EXPECT_EQ(result, route.fragment ? ConvertToFragment(kSample) : ExpectedDocument(kSample));
}

// The three flags at the end of each row are sourceOnStdin, resultInFile and fragment, in that
// order. The names become part of the test names, so they must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Routes, ConvertRoute,
    testing::Values(
        Route{"StdinToStdout", [](const ScratchDir&) { return std::vector<std::string>{}; }, true, false, false},
        Route{"DashToStdout", [](const ScratchDir&) { return std::vector<std::string>{"-"}; }, true, false, false},
        Route{"FileToStdout", [](const ScratchDir& d) { return std::vector<std::string>{d / "in.c"}; }, false, false,
              false},
        Route{"FileToFile",
              [](const ScratchDir& d) {
                  return std::vector<std::string>{"-o", d / "out.html", d / "in.c"};
              },
              false, true, false},
        Route{"OptionsAfterInput",
              [](const ScratchDir& d) {
                  // The same arguments as in the row above but with the input first, so options
                  // have to be recognised after it too.
                  return std::vector<std::string>{d / "in.c", "-o", d / "out.html"};
              },
              false, true, false},
        Route{"StdinToFileLongOption",
              [](const ScratchDir& d) { return std::vector<std::string>{"--output=" + (d / "out.html")}; }, true, true,
              false},
        Route{"StdinToDashOutput",
              [](const ScratchDir&) {
                  // A dash as the output means standard output, so no file is expected and
                  // resultInFile is false.
                  return std::vector<std::string>{"-o", "-"};
              },
              true, false, false},
        Route{"FragmentFileToStdout",
              [](const ScratchDir& d) {
                  return std::vector<std::string>{"--fragment", d / "in.c"};
              },
              false, false, true},
        Route{"FragmentStdinToFile",
              [](const ScratchDir& d) {
                  // The path is attached to -o without a space, which must work like the separate
                  // form used above.
                  return std::vector<std::string>{"--fragment", "-o" + (d / "out.html")};
              },
              true, true, true}),
    [](const testing::TestParamInfo<Route>& info) { return info.param.name; });

// Many times the reading and writing buffers, with tokens longer than the
// token record and CR LF pairs and tabs falling on every buffer boundary.
TEST(Convert, LargeSourceStreamsToTheSameBytes) {
    std::string source;
    for (int block = 0; source.size() < 6'000'000; ++block) {
        // The growing block number lengthens the line, for instance by one byte at block 10, so
        // the line ends and tabs shift against any fixed buffer size.
        source += "#define NAME_" + std::to_string(block) + " (1 << 4)\r\n\tint x = 0x7f; /* \t */ s = \"a&b\";\n";
        // Adds a long word at blocks 0, 997, 1994 and so on. Its length varies with the block:
        // 5000 letters at block 0, 5997 at block 997.
        if (block % 997 == 0) source += std::string(5000 + block % 4099, 'q') + "\r\n";
        // A quote that is not closed on its line, followed by 9000 letters and bare LF ends, so
        // the source mixes both kinds of line end.
        if (block % 1999 == 0) source += "'" + std::string(9000, 'c') + "\n\n";
    }
    const ScratchDir dir;
    WriteFile(dir / "big.c", source);
    const RunResult run = RunConverter({"-o", dir / "big.html", dir / "big.c"});
    ASSERT_EQ(run.ExitCode(), 0) << run.err;
    // Compared inside EXPECT_TRUE so that a failure does not print two results of several
    // megabytes.
    EXPECT_TRUE(ReadFile(dir / "big.html") == ExpectedDocument(source));
}

// A null pointer and an empty string are different cases: null leaves the option out, so the
// default text is expected, while an empty string passes an empty file, so nothing is expected in
// that place.
struct Framing {
    const char* name;
    const char* header;  // nullptr: no --header
    const char* footer;  // nullptr: no --footer
    std::string expectedHeader;
    std::string expectedFooter;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Framing& value, std::ostream* os) { *os << value.name; }

class ConvertFraming : public testing::TestWithParam<Framing> {};

TEST_P(ConvertFraming, WrapsTheTokensInTheGivenFiles) {
    const Framing& framing = GetParam();
    const ScratchDir dir;
    WriteFile(dir / "a.c", "int a;");
    std::vector<std::string> args;
    // Tests the pointer and not the text, so an empty header still gets its file and its option.
    if (framing.header) {
        WriteFile(dir / "header.txt", framing.header);
        args.insert(args.end(), {"--header", dir / "header.txt"});
    }
    if (framing.footer) {
        WriteFile(dir / "footer.txt", framing.footer);
        // The footer uses the form with an equals sign and the header the form with a separate
        // argument, so both spellings are exercised.
        args.push_back("--footer=" + (dir / "footer.txt"));
    }
    args.push_back(dir / "a.c");
    const RunResult run = RunConverter(args);
    ASSERT_EQ(run.ExitCode(), 0) << run.err;
    // The generator comment stands between header and tokens whichever header is used. With two
    // empty files the result is that comment and the tokens alone.
    EXPECT_EQ(run.out, framing.expectedHeader + std::string(kGeneratorComment) +
                           "<FONT COLOR=#0000FF></B>int </FONT><FONT COLOR=#000000>a;</FONT>" + framing.expectedFooter);
}

// CR LF pairs in the files become LF, but a CR without LF stays, even as the last byte of the
// file, as in the header of the second row.
INSTANTIATE_TEST_SUITE_P(Files, ConvertFraming,
                         testing::Values(Framing{"CrLfBecomesLf", "<html>\r\n<body>\r\n", "\r\n</body>\r\n</html>",
                                                 "<html>\n<body>\n", "\n</body>\n</html>"},
                                         Framing{"LoneCarriageReturnStays", "a\rb\r", "\rc", "a\rb\r", "\rc"},
                                         Framing{"EmptyFiles", "", "", "", ""},
                                         Framing{"HeaderOnly", "<div>", nullptr, "<div>", std::string(kDefaultFooter)},
                                         Framing{"FooterOnly", nullptr, "</div>", std::string(kDefaultHeader),
                                                 "</div>"}),
                         [](const testing::TestParamInfo<Framing>& info) { return info.param.name; });

TEST(Convert, HelpAndVersionGoToStandardOutput) {
    for (const char* option : {"--help", "-h"}) {
        const RunResult run = RunConverter({option});
        EXPECT_EQ(run.ExitCode(), 0) << option;
        EXPECT_EQ(run.err, "") << option;
        // Only the first line is fixed here, so the rest of the help may change. Its lists have a
        // test of their own below.
        EXPECT_TRUE(run.out.starts_with("Usage: kestrin-convert [OPTION]... [-o OUTPUT] [INPUT]\n")) << run.out;
    }
    const RunResult run = RunConverter({"--version"});
    EXPECT_EQ(run.ExitCode(), 0);
    // KESTRIN_VERSION must be a string literal, since it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(run.out, "kestrin-convert (Kestrin) " KESTRIN_VERSION "\n");
    EXPECT_EQ(run.err, "");
}

// Lexer, tab width, format, theme and line numbers reach the engine as
// given; the page is titled after the input file.
TEST(Convert, LexerFormatThemeAndLineNumbers) {
    const ScratchDir dir;
    WriteFile(dir / "list.c", kSample);
    // A row may leave out the last two members and then expects the classic lexer and the default
    // tab width.
    struct Case {
        std::vector<std::string> args;
        const char* format;
        const char* theme;
        bool lineNumbers;
        bool fragment;
        const char* lexer = "classic";
        int tabWidth = kDefaultTabWidth;
    };
    // Each row pairs arguments with the options they should amount to, including those not given:
    // without --format the font format is expected, without --theme the classic theme. The last
    // row asks for a tab width of 4 and expects what the default width gives.
    const Case cases[] = {
        {{"--format", "inline", "--theme=dark", "--line-numbers"}, "inline", "dark", true, false},
        {{"--format=classes", "--fragment"}, "classes", "classic", false, true},
        {{"--theme", "light"}, "font", "light", false, false},
        {{"--lexer", "modern", "--tab-width=8"}, "font", "classic", false, false, "modern", 8},
        {{"--lexer=modern", "--format=inline"}, "inline", "classic", false, false, "modern"},
        {{"--lexer=classic", "--tab-width", "4"}, "font", "classic", false, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back(dir / "list.c");
        const RunResult run = RunConverter(args);
        ASSERT_EQ(run.ExitCode(), 0) << run.err;
        ConversionOptions options;
        options.format = FindFormat(c.format);
        options.theme = FindTheme(c.theme);
        options.lineNumbers = c.lineNumbers;
        options.lexer = FindLexer(c.lexer);
        // Checked before converting, so a misspelt format or lexer name in the table stops the
        // test with that name.
        ASSERT_TRUE(options.format != nullptr && options.lexer != nullptr) << c.format << " " << c.lexer;
        options.tabWidth = c.tabWidth;
        // The title is the bare file name, although the converter is given the path including the
        // scratch directory.
        options.title = "list.c";
        EXPECT_TRUE(run.out == (c.fragment ? ConvertToFragment(kSample, options) : ConvertToDocument(kSample, options)))
            << args.front();
    }
}

// name then title, one row a line, in the table's order.
template <class Row>
std::string Listed(std::span<const Row> rows) {
    // Names are padded to ten columns: classic has seven letters and gets three blanks. A name may
    // have at most ten, because the subtraction is unsigned and would wrap around for a longer
    // one.
    std::string list;
    for (const Row& row : rows) {
        const std::string name(row.name);
        list += name + std::string(10 - name.size(), ' ') + std::string(row.title) + "\n";
    }
    return list;
}

TEST(Convert, ListsThemesFormatsAndLexersAndPrintsStylesheets) {
    // The theme list is both tables in a row, the built-up order being Themes first and
    // SchemeThemes after it. The expected text comes from the engine's tables, so new rows there
    // need no change here.
    const std::pair<const char*, std::string> lists[] = {{"--list-themes", Listed(Themes()) + Listed(SchemeThemes())},
                                                         {"--list-formats", Listed(Formats())},
                                                         {"--list-lexers", Listed(Lexers())}};
    for (const auto& [option, expected] : lists) {
        const RunResult list = RunConverter({option});
        ASSERT_EQ(list.ExitCode(), 0) << option;
        EXPECT_EQ(list.out, expected) << option;
        EXPECT_EQ(list.err, "") << option;
    }
    // No input is given: the stylesheet depends on the theme alone.
    const RunResult css = RunConverter({"--stylesheet", "--theme", "dark"});
    ASSERT_EQ(css.ExitCode(), 0);
    EXPECT_EQ(css.out, Stylesheet(*FindTheme("dark")));
}

// The help lists every format with its title and every lexer with its
// description, however many the tables hold.
TEST(Convert, HelpListsEveryFormatAndLexer) {
    const RunResult help = RunConverter({"--help"});
    ASSERT_EQ(help.ExitCode(), 0);
    for (const FormatInfo& format : Formats())
        EXPECT_NE(help.out.find(std::string(format.name) + ": " + std::string(format.title) + "\n"), std::string::npos)
            << format.name;
    for (const LexerInfo& lexer : Lexers()) {
        // Cuts the description at the first blank at or after position 20, or keeps it whole if
        // there is none. The match then does not depend on where the help breaks the rest of a
        // long description.
        const std::string_view firstWords = lexer.description.substr(0, lexer.description.find(' ', 20));
        EXPECT_NE(help.out.find(std::string(lexer.name) + ": " + std::string(firstWords)), std::string::npos)
            << lexer.name;
    }
}

}  // namespace
}  // namespace kestrin::cli::test
