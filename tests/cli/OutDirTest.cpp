// What --out-dir writes when all goes well: one page per C or C++ file of the
// folders given and per file named, each the same bytes the engine gives for
// that source with the options given, plus an index linking them; the same
// tree whatever the number of threads; and page names that stay inside the
// output folder however the inputs were named.

#include "ClonePaths.h"
#include "ConverterProcess.h"
#include "ScratchDir.h"

#include "Document.h"
#include "Formats.h"
#include "Lexers.h"
#include "Theme.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::cli::test {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// The sources under src/ and what else lies there: files the walk must pass
// over, a link to a file it converts once, a link to a folder it must not
// follow (which would loop), and names a link or a web page could trip on.
const std::map<std::string, std::string> kSources = {
    {"src/main.c", "#include <stdio.h>\n/* a & b */\nint main(void)\n{\n\tprintf(\"<%d>\\n\", 'x');\n}\n"},
    {"src/include/util.h", "#define MAX(a, b) ((a) > (b) ? (a) : (b))\n"},
    {"src/include/deep/x.hpp", "template <class T> struct X { T t; };\n"},
    {"src/UPPER.CPP", "int upper = 0x1F;\n"},
    {"src/we ird #%<.c", "char* s = \"#%<\";\n"},
    {"src/bad\xff.h", "// a name that is not UTF-8\n"},
    {"extra.txt", "int named = 1;\n"},  // named on the command line, whatever its extension
};

// The pages written, by the source each converts.
const std::map<std::string, std::string> kPages = {
    {"src/main.c", "src/main.c.html"},
    {"src/include/util.h", "src/include/util.h.html"},
    {"src/include/deep/x.hpp", "src/include/deep/x.hpp.html"},
    {"src/UPPER.CPP", "src/UPPER.CPP.html"},
    {"src/we ird #%<.c", "src/we ird #%<.c.html"},
    {"src/bad\xff.h", "src/bad\xff.h.html"},
    {"extra.txt", "extra.txt.html"},
};

// Expected in byte order of the source names, which is why UPPER.CPP comes before alias.c ('U' is
// 0x55, 'a' is 0x61). A link holds the raw bytes of the page name percent-encoded, so 0xFF becomes
// %FF. The text shown has to be valid UTF-8, so the same byte appears there as U+FFFD (EF BF BD).
// The alias has an item but no page of its own, which makes eight items for seven pages.
const std::vector<std::string> kIndexItems = {
    R"(<li><a href="extra.txt.html">extra.txt</a></li>)",
    R"(<li><a href="src/UPPER.CPP.html">src/UPPER.CPP</a></li>)",
    R"(<li><a href="src/main.c.html">src/alias.c</a> <span>the same file as src/main.c</span></li>)",
    "<li><a href=\"src/bad%FF.h.html\">src/bad\xEF\xBF\xBD.h</a></li>",
    R"(<li><a href="src/include/deep/x.hpp.html">src/include/deep/x.hpp</a></li>)",
    R"(<li><a href="src/include/util.h.html">src/include/util.h</a></li>)",
    R"(<li><a href="src/main.c.html">src/main.c</a></li>)",
    R"(<li><a href="src/we%20ird%20%23%25%3C.c.html">src/we ird #%&lt;.c</a></li>)",
};

// Parent folders are made first because the map's names reach several levels down. extra.txt lands
// beside src, not in it, so a walk of src does not meet it and it gets a page only when named.
void MakeSourceTree(const ScratchDir& dir) {
    for (const auto& [name, text] : kSources) {
        fs::create_directories((dir.Path() / name).parent_path());
        WriteFile(dir / name, text);
    }
    WriteFile(dir / "src/notes.txt", "not a source\n");
    WriteFile(dir / "src/Makefile", "all:\n");
    // A link's target is resolved from the folder that holds the link: main.c is src/main.c, and
    // ".." is the scratch folder, which contains src again.
    fs::create_symlink("main.c", dir.Path() / "src/alias.c");
    fs::create_symlink("..", dir.Path() / "src/loop");
    fs::create_directory(dir.Path() / "src/empty");
}

// Runs in the scratch folder, so that arguments, page names and error messages can be compared as
// short relative names such as src/main.c.
RunResult ConvertTree(const ScratchDir& dir, const Args& args) {
    Redirects redirects;
    redirects.workingDirectory = dir.Path();
    return RunConverter(args, redirects);
}

// The <li> lines of an index page.
std::vector<std::string> IndexItems(const std::string& page) {
    std::vector<std::string> items;
    // Relies on the index putting each item on a line of its own. If the last line had no newline,
    // the length passed would be huge and substr would stop at the end of the page.
    for (std::size_t start = page.find("<li"); start != std::string::npos; start = page.find("<li", start + 1))
        items.push_back(page.substr(start, page.find('\n', start) - start));
    return items;
}

// Turns a link back into the bytes of a file name: "we%20ird" gives "we ird" and "%FF" gives the
// single byte 0xFF. Decoded text is not scanned again, so "%2520" gives "%20". A '%' with fewer
// than two characters after it is copied as it is.
std::string PercentDecoded(const std::string& link) {
    std::string decoded;
    for (std::size_t i = 0; i < link.size(); ++i) {
        if (link[i] == '%' && i + 2 < link.size()) {
            decoded += static_cast<char>(std::stoi(link.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits; the loop's own step then passes the '%'.
            i += 2;
        } else {
            decoded += link[i];
        }
    }
    return decoded;
}

// Returns the program's exit status, or -1 if it could not be forked or waited for, or was ended
// by a signal. The first argument must be a path, since execv does not search PATH; a failed exec
// shows as 127.
int RunProgram(const Args& args) {
    // The pointers borrow the strings of args, which outlive the call. The array is built before
    // the fork, so the child has nothing to allocate, and it ends with the null pointer execv
    // needs.
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    // The child leaves through _exit if the exec fails, so that it neither runs the test program's
    // exit handlers nor flushes its copies of buffered output.
    if (child == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    // The fork must be checked first: waitpid given -1 would wait for any child at all.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// args and options must describe the same conversion, one for the command line and one for the
// engine called directly. A setting changed in only one of them makes the pages differ. fragment
// stands apart because it chooses which engine function is called.
struct PageOptions {
    const char* name;
    Args args;
    ConversionOptions options;
    bool fragment = false;
};

// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const PageOptions& value, std::ostream* os) { *os << value.name; }

ConversionOptions InlineDarkNumbered() {
    ConversionOptions options;
    options.format = FindFormat("inline");
    options.theme = FindTheme("dark");
    options.lineNumbers = true;
    return options;
}

// The tab before printf in src/main.c gives the width something to act on.
ConversionOptions ModernEightColumnTabs() {
    ConversionOptions options;
    options.lexer = FindLexer("modern");
    options.tabWidth = 8;
    return options;
}

ConversionOptions Classes() {
    ConversionOptions options;
    options.format = FindFormat("classes");
    return options;
}

class OutDirPages : public testing::TestWithParam<PageOptions> {};

TEST_P(OutDirPages, AreWhatTheEngineGivesForEachSource) {
    const PageOptions& param = GetParam();
    const ScratchDir dir;
    MakeSourceTree(dir);
    Args args = param.args;
    // The case's own options go first, then the output folder and inputs shared by the cases.
    args.insert(args.end(), {"--out-dir", "out", "src", "extra.txt"});
    const RunResult run = ConvertTree(dir, args);
    ASSERT_EQ(run.ExitCode(), 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");

    std::map<std::string, std::string> files = FilesUnder(dir.Path() / "out");
    // Asserted before the lookup below, because operator[] would quietly add an empty page under a
    // missing name.
    ASSERT_EQ(files.count("index.html"), 1u);
    EXPECT_EQ(IndexItems(files["index.html"]), kIndexItems);
    // The index has been compared by its items, so it is taken out and the remaining files can be
    // matched whole against the expected pages.
    files.erase("index.html");
    std::map<std::string, std::string> expected;
    for (const auto& [source, page] : kPages) {
        ConversionOptions options = param.options;
        // The title is the file name without its folders: src/include/deep/x.hpp is titled x.hpp.
        options.title = fs::path(source).filename();
        const std::string& text = kSources.at(source);
        expected[page] = param.fragment ? ConvertToFragment(text, options) : ConvertToDocument(text, options);
    }
    EXPECT_EQ(files, expected);  // and nothing else: no temporary, nothing from notes.txt or the loop
}

// Values are given both as --format=inline and as --theme dark, so both spellings are run. The
// names become part of the test names, where GoogleTest does not accept spaces or punctuation such
// as dashes.
INSTANTIATE_TEST_SUITE_P(
    Options, OutDirPages,
    testing::Values(
        PageOptions{"Defaults", {}, {}},
        PageOptions{
            "InlineDarkNumbered", {"--format=inline", "--theme", "dark", "--line-numbers"}, InlineDarkNumbered()},
        PageOptions{"ModernEightColumnTabs", {"--lexer", "modern", "--tab-width=8"}, ModernEightColumnTabs()},
        PageOptions{"ClassesFragment", {"--fragment", "--format", "classes"}, Classes(), true}),
    [](const testing::TestParamInfo<PageOptions>& info) { return info.param.name; });

TEST(OutDirIndex, IsValidHtml5AndEveryLinkLeadsToAPage) {
    const ScratchDir dir;
    MakeSourceTree(dir);
    const RunResult run = ConvertTree(dir, {"--out-dir", "out", "src", "extra.txt"});
    ASSERT_EQ(run.ExitCode(), 0) << run.err;

    const int check = RunProgram({test_paths::kPython3, test_paths::kHtml5Check, dir / "out/index.html"});
    // Status 77 stands for a missing html5lib. The skip returns from the test, so the links below
    // are not checked in that case either.
    if (check == 77) GTEST_SKIP() << "python3-html5lib is not installed (scripts/install-deps.sh test)";
    EXPECT_EQ(check, 0) << "html5lib's strict parser refused out/index.html";

    const std::string index = ReadFile(dir / "out/index.html");
    int links = 0;
    constexpr std::string_view kHref = "href=\"";
    // Each turn moves past the opening quote, so the next search starts inside the link just read
    // and cannot find the same one again.
    for (std::size_t at = index.find(kHref); at != std::string::npos; at = index.find(kHref, at), ++links) {
        at += kHref.size();
        const std::string target = index.substr(at, index.find('"', at) - at);
        // The link has to be decoded before it can name a file: src/bad%FF.h.html is stored under
        // a name with the byte 0xFF.
        EXPECT_TRUE(fs::is_regular_file(dir.Path() / "out" / PercentDecoded(target))) << target;
    }
    // Seven pages, and a second link to src/main.c.html from the alias. The count also keeps the
    // loop from passing on an index without links.
    EXPECT_EQ(links, 8);
}

TEST(OutDirThreads, OneOrFourGiveTheSameTree) {
    const ScratchDir dir;
    MakeSourceTree(dir);
    // Enough files that four threads finish them in some other order.
    for (int i = 0; i < 40; ++i)
        WriteFile(dir / ("src/many" + std::to_string(i) + ".c"), std::string(static_cast<std::size_t>(i) * 500, 'x'));
    // Folders wide and deep enough that the threads reading them hand some
    // to each other; the same file under two names in folders apart (the
    // real name takes the page from the link met first), and a link to nothing.
    for (int i = 0; i < 12; ++i) {
        // Twelve folders of three headers each, 36 pages in all, such as
        // src/wide0/deep/er0.h.html.
        fs::create_directories(dir.Path() / ("src/wide" + std::to_string(i) + "/deep"));
        for (int k = 0; k < 3; ++k)
            WriteFile(dir / ("src/wide" + std::to_string(i) + "/deep/er" + std::to_string(k) + ".h"), "int d;\n");
    }
    fs::create_directories(dir.Path() / "src/a");
    fs::create_directories(dir.Path() / "src/z");
    WriteFile(dir / "src/z/real.h", "int real;\n");
    fs::create_symlink("../z/real.h", dir.Path() / "src/a/link.h");
    fs::create_symlink("nowhere.h", dir.Path() / "src/wide5/deep/gone.h");

    // Both trees lie outside src, so the second run does not walk the first one's output.
    // missing.c makes both runs fail with something to report, and the messages are compared as
    // one text, so their order may not depend on the threads either.
    const RunResult one = ConvertTree(dir, {"-j", "1", "--out-dir", "one", "src", "extra.txt", "missing.c"});
    const RunResult four = ConvertTree(dir, {"-j4", "--out-dir", "four", "src", "extra.txt", "missing.c"});
    EXPECT_EQ(one.ExitCode(), 1);
    EXPECT_EQ(four.ExitCode(), 1);
    EXPECT_EQ(one.err, four.err);
    const std::map<std::string, std::string> pages = FilesUnder(dir.Path() / "one");
    // 7 + 40 + 36 + 1 + 1 = 85: the usual pages, the many files, the wide folders, real.h and the
    // index. The failed inputs add no page and do not stop the others.
    EXPECT_EQ(pages.size(), kPages.size() + 40 + 36 + 1 + 1);
    EXPECT_TRUE(pages.contains("src/z/real.h.html"));
    EXPECT_FALSE(pages.contains("src/a/link.h.html"));
    EXPECT_EQ(pages, FilesUnder(dir.Path() / "four"));
}

// Where the page of each input goes. Inputs are named from work/here;
// "{dir}" stands for the scratch folder, in the pages without its leading "/".
struct Naming {
    const char* name;
    Args inputs;
    // index.html is not listed; the test adds it to each case.
    std::set<std::string> pages;  // every file under out
    // Given without the program's name and the newline, which the test adds. When it is not empty,
    // exit status 1 is expected instead of 0.
    std::string error{};          // the one line on standard error, if any
};

void PrintTo(const Naming& value, std::ostream* os) { *os << value.name; }

class OutDirNaming : public testing::TestWithParam<Naming> {
protected:
    void SetUp() override {
        // sub stays empty but must exist: the system looks up each part of ./sub/.//../b.c, even
        // though the ".." leaves it again.
        fs::create_directories(dir.Path() / "work/here/sub");
        fs::create_directories(dir.Path() / "elsewhere");
        WriteFile(dir / "work/a.c", "int a;\n");
        WriteFile(dir / "work/here/b.c", "int b;\n");
        // Has the same file name as work/a.c but other contents, so that ../a.c and a.c are two
        // different files competing for one page.
        WriteFile(dir / "work/here/a.c", "int other_a;\n");
        WriteFile(dir / "elsewhere/c.c", "int c;\n");
        fs::create_symlink("../../elsewhere", dir.Path() / "work/here/linkdir");
    }
    ScratchDir dir;
};

TEST_P(OutDirNaming, KeepsEveryPageInsideTheOutputFolder) {
    const Naming& naming = GetParam();
    const std::string root = dir.Path().string();
    // Replaces each {dir} in the text; 5 is the length of that mark. The replacement must not
    // contain the mark itself, or the loop would not end.
    auto expand = [&](std::string text, std::string_view by) {
        for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, by);
        return text;
    };
    Args args{"--out-dir", dir / "out"};
    for (const std::string& input : naming.inputs) args.push_back(expand(input, root));
    // Taken before the run, while there is no output folder yet, so it can be compared with what
    // is left afterwards once out/ is set aside.
    const std::map<std::string, std::string> before = FilesUnder(dir.Path());

    Redirects redirects;
    redirects.workingDirectory = dir / "work/here";
    const RunResult run = RunConverter(args, redirects);

    EXPECT_EQ(run.ExitCode(), naming.error.empty() ? 0 : 1);
    EXPECT_EQ(run.err, naming.error.empty() ? "" : "kestrin-convert: " + naming.error + "\n");
    std::set<std::string> pages{"index.html"};
    // Dropping the first character makes the root relative: with a scratch folder /tmp/x, the page
    // of {dir}/work/a.c is expected at tmp/x/work/a.c.html under out.
    for (const std::string& page : naming.pages) pages.insert(expand(page, root.substr(1)));
    std::set<std::string> written;
    for (const auto& [name, bytes] : FilesUnder(dir.Path() / "out")) written.insert(name);
    EXPECT_EQ(written, pages);
    std::map<std::string, std::string> after = FilesUnder(dir.Path());
    // Contents are compared as well as names, so a source overwritten in place would show up too.
    std::erase_if(after, [](const auto& file) { return file.first.starts_with("out/"); });
    EXPECT_EQ(after, before) << "something was written outside the output folder";
}

// Leading ".." parts are dropped from a page's name: ../../work/a.c goes to work/a.c.html. A
// linked folder is walked when it is named itself, but not when met during a walk, so "." gives no
// page for linkdir/c.c. Several names of one file share the page of the first. Two different files
// wanting one page are an error: the earlier input keeps it and the later one is reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutDirNaming,
    testing::Values(Naming{"AsGiven", {"b.c"}, {"b.c.html"}},
                    Naming{"DotsAndDoubleSlashes", {"./sub/.//../b.c"}, {"b.c.html"}},
                    Naming{"ParentDropped", {"../a.c"}, {"a.c.html"}},
                    Naming{"ParentsAboveTheStartDropped",
                           {"../../work/a.c", "../../../../../../../../..{dir}/work/here/b.c"},
                           {"work/a.c.html", "{dir}/work/here/b.c.html"}},
                    Naming{"AbsoluteWithoutItsRoot", {"{dir}/work/a.c"}, {"{dir}/work/a.c.html"}},
                    Naming{"ThroughALinkedFolder", {"linkdir/c.c"}, {"linkdir/c.c.html"}},
                    Naming{"LinkedFolderNamedIsWalked", {"linkdir"}, {"linkdir/c.c.html"}},
                    Naming{"WorkingFolderItself", {"."}, {"a.c.html", "b.c.html"}},
                    Naming{"ParentFolderWalked", {".."}, {"a.c.html", "here/a.c.html", "here/b.c.html"}},
                    Naming{"OneFileUnderThreeNames", {"b.c", "./b.c", "{dir}/work/here/b.c"}, {"b.c.html"}},
                    Naming{"TwoFilesForOnePage",
                           {"../a.c", "a.c"},
                           {"a.c.html"},
                           "a.c: its page would take the place of the page of ../a.c"}),
    [](const testing::TestParamInfo<Naming>& info) { return info.param.name; });

// Links left inside the output folder are never followed: a folder that is
// a link fails its pages, a page that is a link is replaced by the page.
TEST(OutDirLinks, InsideTheOutputFolderAreNotFollowed) {
    const ScratchDir dir;
    fs::create_directories(dir.Path() / "src/evil");
    fs::create_directories(dir.Path() / "victim");
    fs::create_directories(dir.Path() / "out/src");
    WriteFile(dir / "src/evil/x.c", "int x;\n");
    WriteFile(dir / "src/ok.c", "int ok;\n");
    WriteFile(dir / "victim.html", "keep me\n");
    // Seen from out/src, both targets lead back to the scratch folder. If the links were followed,
    // the page of x.c would land in victim and the page of ok.c would overwrite victim.html.
    fs::create_symlink("../../victim", dir.Path() / "out/src/evil");
    fs::create_symlink("../../victim.html", dir.Path() / "out/src/ok.c.html");

    const RunResult run = ConvertTree(dir, {"--out-dir", "out", "src"});

    EXPECT_EQ(run.ExitCode(), 1);
    // The linked folder is the only thing reported. The linked page is no error, so ok.c is still
    // converted although the run as a whole fails.
    EXPECT_EQ(run.err,
              "kestrin-convert: out/src/evil: is a link, and links are not followed inside the output folder\n");
    EXPECT_TRUE(fs::is_empty(dir.Path() / "victim"));
    EXPECT_EQ(ReadFile(dir / "victim.html"), "keep me\n");
    EXPECT_FALSE(fs::is_symlink(dir.Path() / "out/src/ok.c.html"));
    EXPECT_EQ(ReadFile(dir / "out/src/ok.c.html"), ConvertToDocument("int ok;\n"));
}

// The output folder lies inside the folder being walked. left.c there would count as a source
// anywhere else under src, but must get no page, and it must still be there after the run.
TEST(OutDirInsideInput, IsPassedOver) {
    const ScratchDir dir;
    fs::create_directories(dir.Path() / "src/html");
    WriteFile(dir / "src/a.c", "int a;\n");
    WriteFile(dir / "src/html/left.c", "int left;\n");
    const RunResult run = ConvertTree(dir, {"--out-dir", "src/html", "src"});
    ASSERT_EQ(run.ExitCode(), 0) << run.err;
    std::set<std::string> written;
    for (const auto& [name, bytes] : FilesUnder(dir.Path() / "src/html")) written.insert(name);
    // Page names keep the src/ of the input even though the output folder is itself under src, so
    // the page of a.c ends up at src/html/src/a.c.html.
    EXPECT_EQ(written, (std::set<std::string>{"index.html", "left.c", "src/a.c.html"}));
}

}  // namespace
}  // namespace kestrin::cli::test
