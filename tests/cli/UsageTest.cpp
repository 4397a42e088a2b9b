// A command line that cannot be run: exit status 2, what is wrong and the
// usage on standard error, and nothing read or written.

#include "ConverterProcess.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kestrin::cli::test {
namespace {

// One refused command line and the message it must produce. The table at the end of the file fills
// these in, and the test body turns each into a run of the converter.
struct Misuse {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // characters GoogleTest accepts there, such as letters and digits.
    const char* name;
    std::vector<std::string> args;  // "OUT" stands for a file in the scratch folder
    // The text between "kestrin-convert: " and the line feed before the usage. With listedBy set
    // it is only the beginning, and ends with a blank because the names are appended directly.
    std::string complaint;
    // The complaint ends with the names the converter lists with this option.
    const char* listedBy = nullptr;
};

// The first word of each line the converter lists with option, joined by ", ".
std::string Listed(const char* option) {
    // Asking the converter itself keeps the expected message in step with its list, so a new theme
    // or format needs no change in the table.
    const RunResult run = RunConverter({option});
    // ASSERT_EQ returns without a value and so cannot be used in a function that returns a string.
    // A failure is recorded here and the function goes on.
    EXPECT_EQ(run.ExitCode(), 0) << option;
    std::istringstream lines(run.out);
    std::string line;
    // Lines "one First" and "two" would give "one, two": the separator is put before each name but
    // the first, and a line without a blank is kept whole, because find then returns npos.
    std::string names;
    while (std::getline(lines, line)) names += (names.empty() ? "" : ", ") + line.substr(0, line.find(' '));
    // An empty list would otherwise shorten the expected complaint to its fixed beginning without
    // saying why.
    EXPECT_NE(names, "") << option;
    return names;
}

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Misuse& value, std::ostream* os) { *os << value.name; }

class CommandLineMisuse : public testing::TestWithParam<Misuse> {};

// Runs one row of the table in a scratch folder of its own, then checks four things: the status,
// an empty standard output, the exact text on standard error, and that the folder is still empty.
TEST_P(CommandLineMisuse, PrintsUsageAndExitsTwo) {
    const ScratchDir dir;
    // A copy, because GetParam gives a const reference and the placeholders are replaced in place.
    std::vector<std::string> args = GetParam().args;
    // Only an argument that is exactly "OUT" is replaced. In {"-o", "OUT"} the second becomes a
    // path in the scratch folder, while a joined "--out-dir=OUT" is passed on as it stands.
    for (std::string& arg : args)
        if (arg == "OUT") arg = dir / "out.html";

    const RunResult run = RunConverter(args);
    const char* listedBy = GetParam().listedBy;
    // Rows with listedBy start the converter a second time, to fetch the names. The others use the
    // complaint as written, since a null listedBy must not reach Listed.
    const std::string complaint = GetParam().complaint + (listedBy != nullptr ? Listed(listedBy) : "");

    EXPECT_EQ(run.ExitCode(), 2);
    // The usage goes to standard error here, so that a caller who pipes the output does not take
    // it for a converted page.
    EXPECT_EQ(run.out, "");
    // The whole text is compared, not searched, so a second complaint, a missing line feed or a
    // changed usage line fails every row. A change to the converter's usage has to be repeated
    // here.
    EXPECT_EQ(run.err, "kestrin-convert: " + complaint +
                           "\n"
                           "Usage: kestrin-convert [OPTION]... [-o OUTPUT] [INPUT]\n"
                           "  or:  kestrin-convert [OPTION]... --out-dir DIR [-j N] INPUT...\n"
                           "Try 'kestrin-convert --help' for more information.\n");
    // Entries lists hidden names too, so a temporary file left behind fails the test as well as an
    // output file created before the arguments were checked.
    EXPECT_EQ(dir.Entries(), std::set<std::string>{});
}

// Number rows sit just outside the accepted range: 0 and 257 for jobs from 1 to 256, 0 and 17 for
// tab widths from 1 to 16. "+4" shows that a sign is refused too. Marks are reported by the first
// line that falls outside: 38-41 against 40-60 names 38, while 55-70 names 61, as 55 to 60 are
// inside. In "3,,7" the item between the commas is empty, hence the '' in its message. A row whose
// message ends in a list of names leaves them out and gives the listing option as its fourth
// value.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineMisuse,
    testing::Values(
        Misuse{"UnknownLongOption", {"--colour", "-o", "OUT"}, "unknown option '--colour'"},
        Misuse{"UnknownShortOption", {"-x", "-o", "OUT"}, "unknown option '-x'"},
        Misuse{"OutputWithoutName", {"-o"}, "option '-o' needs a file name"},
        Misuse{"HeaderWithoutName", {"-o", "OUT", "--header"}, "option '--header' needs a file name"},
        Misuse{"ValueForAFlag", {"--fragment=yes", "-o", "OUT"}, "option '--fragment' takes no value"},
        Misuse{"TwoInputs",
               {"a.c", "b.c", "-o", "OUT"},
               "only one INPUT may be given without --out-dir, 'b.c' is a second"},
        Misuse{"OutputWithOutDir",
               {"--out-dir", "OUT", "-o", "OUT", "a.c"},
               "-o names one output file and --out-dir a folder of them, so they cannot go together"},
        Misuse{"OutDirWithoutInput",
               {"--out-dir=OUT"},
               "--out-dir needs at least one INPUT, a file or a folder (or, with the semantic lexer, a "
               "compile_commands.json that lists them)"},
        Misuse{"OutDirFromStandardInput",
               {"--out-dir", "OUT", "a.c", "-"},
               "--out-dir converts files and folders, not standard input ('-')"},
        Misuse{"EmptyOutDir", {"--out-dir", "", "a.c"}, "an empty file name was given"},
        Misuse{"CrossReferenceWithoutOutDir",
               {"--cross-reference", "a.c"},
               "--cross-reference writes a site of linked pages, so it needs --out-dir"},
        Misuse{"CrossReferenceWithAnotherLexer",
               {"--cross-reference", "--lexer", "modern", "--out-dir", "OUT", "a.c"},
               "--cross-reference links the names clang resolves, so it needs the semantic lexer, not modern"},
        Misuse{"ShardWithoutCrossReference",
               {"--shard", "1/2", "--out-dir", "OUT", "a.c"},
               "--shard shares out the work of --cross-reference, so it needs --cross-reference"},
        Misuse{"ShardAndMerge",
               {"--cross-reference", "--shard", "1/2", "--merge", "OUT", "--out-dir", "OUT"},
               "--shard writes one part and --merge builds the site from all of them, so they cannot go together"},
        Misuse{"ShardPastCount",
               {"--cross-reference", "--shard", "3/2", "--out-dir", "OUT"},
               "the shard must be I/N, the I-th of N shards, 1 <= I <= N <= 100000, not '3/2'"},
        Misuse{"ShardWithoutCount",
               {"--cross-reference", "--shard=1", "--out-dir", "OUT"},
               "the shard must be I/N, the I-th of N shards, 1 <= I <= N <= 100000, not '1'"},
        Misuse{"JobsWithoutOutDir",
               {"-j", "2", "-o", "OUT", "a.c"},
               "-j sets the threads of --out-dir, so it needs --out-dir"},
        Misuse{"JobsZero",
               {"--out-dir", "OUT", "-j0", "a.c"},
               "the number of jobs must be a number from 1 to 256, not '0'"},
        Misuse{"JobsTooMany",
               {"--out-dir", "OUT", "--jobs=257", "a.c"},
               "the number of jobs must be a number from 1 to 256, not '257'"},
        Misuse{"JobsNotANumber",
               {"--out-dir", "OUT", "-j", "+4", "a.c"},
               "the number of jobs must be a number from 1 to 256, not '+4'"},
        Misuse{"JobsWithoutNumber", {"--out-dir", "OUT", "a.c", "-j"}, "option '-j' needs a number of threads"},
        Misuse{"FragmentWithHeader",
               {"--fragment", "--header", "h.txt", "-o", "OUT"},
               "--fragment writes no header or footer, so --header and --footer cannot go with it"},
        Misuse{"EmptyFileName", {"", "-o", "OUT"}, "an empty file name was given"},
        Misuse{"UnknownFormat",
               {"--format", "html4", "-o", "OUT"},
               "unknown format 'html4'; the formats are ",
               "--list-formats"},
        Misuse{"UnknownTheme", {"--theme=Dark", "-o", "OUT"}, "unknown theme 'Dark'; the themes are ", "--list-themes"},
        Misuse{
            "UnknownLexer", {"--lexer", "new", "-o", "OUT"}, "unknown lexer 'new'; the lexers are ", "--list-lexers"},
        Misuse{"TabWidthZero",
               {"--lexer=modern", "--tab-width=0", "-o", "OUT"},
               "the tab width must be a number from 1 to 16, not '0'"},
        Misuse{"TabWidthTooWide",
               {"--lexer=modern", "--tab-width", "17", "-o", "OUT"},
               "the tab width must be a number from 1 to 16, not '17'"},
        Misuse{"TabWidthNotANumber",
               {"--lexer=modern", "--tab-width", "+4", "-o", "OUT"},
               "the tab width must be a number from 1 to 16, not '+4'"},
        Misuse{"TabWidthWithClassic",
               {"--tab-width", "8", "-o", "OUT"},
               "the classic lexer widens every tab to 4 blanks; other tab widths need the modern or semantic lexer"},
        Misuse{"FormatWithoutName", {"-o", "OUT", "--format"}, "option '--format' needs a format name"},
        Misuse{"LineNumbersInFont",
               {"--line-numbers", "-o", "OUT"},
               "the font format has no line numbers; the inline and classes formats have them"},
        Misuse{"HeaderWithInline",
               {"--format", "inline", "--header", "h.txt", "-o", "OUT"},
               "the inline format writes a complete page of its own, so it takes no header or footer"},
        // Lines and diffs.
        Misuse{"RangeBackwards", {"--lines", "90-80", "-o", "OUT"}, "--lines: the range '90-80' ends before it starts"},
        Misuse{"RangeFromZero",
               {"--lines", "0-5", "-o", "OUT"},
               "--lines: '0-5' is not a line or a range of lines (N, N-M or N-, from line 1)"},
        Misuse{"RangeNotNumbers",
               {"--lines=40:60", "-o", "OUT"},
               "--lines: '40:60' is not a line or a range of lines (N, N-M or N-, from line 1)"},
        Misuse{"MarksNotAList",
               {"--mark-lines", "3,,7", "-o", "OUT"},
               "--mark-lines: '' is not a line or a range of lines (N, N-M or N-, from line 1)"},
        Misuse{"MarkOutsideTheRange",
               {"--lines", "40-60", "--highlight-lines", "38-41", "-o", "OUT"},
               "line 38 is to be marked, but only lines 40-60 are written"},
        Misuse{"MarkPastTheRange",
               {"--lines", "40-60", "--mark-lines", "55-70", "-o", "OUT"},
               "line 61 is to be marked, but only lines 40-60 are written"},
        Misuse{"RangeBeforeTheFirstLine",
               {"--first-line", "100", "--lines", "5-9", "-o", "OUT"},
               "lines 5-9 are to be written, but the first line is numbered 100"},
        Misuse{
            "FirstLineZero", {"--first-line", "0", "-o", "OUT"}, "--first-line takes a line number from 1 up, not '0'"},
        Misuse{"DiffWhenUnknown",
               {"--diff=sometimes", "-o", "OUT"},
               "--diff takes always, auto or never, not 'sometimes'"},
        Misuse{"DiffWithRange",
               {"--diff", "--lines", "3-4", "-o", "OUT"},
               "a diff shows the lines it changes: the lines to write or mark are chosen in a source, not a diff"},
        Misuse{"DiffWithSemantic",
               {"--diff", "--lexer", "semantic", "-o", "OUT"},
               "a diff is read with the classic or modern lexer: the semantic lexer needs clang to read whole sources"},
        Misuse{"AutoThemeWithInline",
               {"--format", "inline", "--theme", "auto", "-o", "OUT"},
               "the auto theme follows the reader's light or dark setting through a stylesheet, which only the "
               "classes format carries; the inline format takes a theme of fixed colours"}),
    [](const testing::TestParamInfo<Misuse>& info) { return info.param.name; });

}  // namespace
}  // namespace kestrin::cli::test
