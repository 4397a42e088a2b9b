// What --out-dir does when files fail: each failure reported once on its own
// line (the file and the cause) and noted in the index, every other file
// converted, exit status 1, no temporary left anywhere; and an interrupted
// run removes the temporaries of all its threads.

#include "ConverterProcess.h"
#include "ScratchDir.h"

#include "Document.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace kestrin::cli::test {
namespace {

namespace fs = std::filesystem;

// Threads report in no fixed order, so lines are compared without one. A multiset also keeps
// repeats, so a failure reported twice does not pass for one.
std::multiset<std::string> Lines(const std::string& text) {
    std::multiset<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        // Without a final newline find gives npos, which is cut to the size. For "a\nb" the ends
        // are 1 and 3, both lines are kept, and start becomes 4, which stops the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.insert(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool HasTemporary(const std::map<std::string, std::string>& files) {
    return std::any_of(files.begin(), files.end(),
                       [](const auto& file) { return file.first.find(".kestrin-convert.") != std::string::npos; });
}

// One entry serves both checks, the line on standard error and the item in the index, so a new
// failing file needs adding only once.
struct Expected {
    std::string page;     // as the index shows it
    std::string message;  // after "kestrin-convert: "
    bool folder = false;
};

TEST(OutDirFailures, AreReportedOnceAndTheOthersConverted) {
    const ScratchDir dir;
    fs::create_directories(dir.Path() / "src");
    fs::create_directories(dir.Path() / "out/src/dir.c.html");  // a folder where a page goes
    WriteFile(dir / "src/ok.c", "int ok;\n");
    WriteFile(dir / "src/dir.c", "int dir;\n");
    // Both link targets are relative and resolve inside src: the first names a file that does not
    // exist, the second the link itself.
    fs::create_symlink("nowhere.h", dir.Path() / "src/gone.h");
    fs::create_symlink("self.h", dir.Path() / "src/self.h");
    // The source's name has 252 bytes and can be created; with ".html" it has 257, over the limit.
    const std::string longName = std::string(250, 'n') + ".c";  // its page's name is over 255 bytes
    WriteFile(dir / ("src/" + longName), "int n;\n");
    std::string big;
    while (big.size() < 2'000'000) big += "static const char* name = \"value\"; /* comment */ int x = 42;\n";
    WriteFile(dir / "src/big.c", big);

    // Failures to read name the source, failures to write the page under out.
    std::vector<Expected> expected = {
        {"missing.c", "missing.c: No such file or directory"},
        {"src/" + longName, "out/src/" + longName + ".html: File name too long"},
        {"src/big.c", "out/src/big.c.html: File too large"},
        {"src/dir.c", "out/src/dir.c.html: Is a directory"},
        {"src/gone.h", "src/gone.h: No such file or directory"},
        {"src/self.h", "src/self.h: Too many levels of symbolic links"},
    };
    const bool permissions = PermissionsCanApply();
    if (permissions) {
        WriteFile(dir / "src/locked.c", "int locked;\n");
        ::chmod((dir / "src/locked.c").c_str(), 0);
        fs::create_directories(dir.Path() / "src/private");
        // Has to exist before the folder's mode becomes 0, after which an ordinary user could not
        // create it.
        WriteFile(dir / "src/private/x.c", "int x;\n");
        ::chmod((dir / "src/private").c_str(), 0);
        fs::create_directories(dir.Path() / "src/ro");
        WriteFile(dir / "src/ro/x.c", "int x;\n");
        // Here the source can be read and the folder for its page is what refuses.
        fs::create_directories(dir.Path() / "out/src/ro");
        ::chmod((dir / "out/src/ro").c_str(), 0555);
        expected.push_back({"src/locked.c", "src/locked.c: Permission denied"});
        // The folder is expected as a single failure; x.c inside it gets no line of its own.
        expected.push_back({"src/private", "src/private: Permission denied", true});
        expected.push_back({"src/ro/x.c", "out/src/ro/x.c.html: Permission denied"});
    }

    Redirects redirects;
    redirects.workingDirectory = dir.Path();
    // The limit holds for each file the child writes, the index included, but only big.c is meant
    // to reach it.
    redirects.fileSizeLimit = 600'000;  // big.c's page cannot grow past it, as on a full disk
    redirects.permissionsApply = permissions;
    const RunResult run = RunConverter({"-j", "3", "--out-dir", "out", "src", "missing.c"}, redirects);

    EXPECT_EQ(run.ExitCode(), 1);
    std::multiset<std::string> lines;
    for (const Expected& failure : expected) lines.insert("kestrin-convert: " + failure.message);
    EXPECT_EQ(Lines(run.err), lines);
    if (!permissions) GTEST_LOG_(INFO) << "permission bits do not stop root here: those cases left out";

    const std::map<std::string, std::string> files = FilesUnder(dir.Path() / "out");
    EXPECT_FALSE(HasTemporary(files));
    // Ends the test if the page is missing, because at() on the next line would throw.
    ASSERT_EQ(files.count("src/ok.c.html"), 1u);
    EXPECT_EQ(files.at("src/ok.c.html"), ConvertToDocument("int ok;\n"));
    const std::string& index = files.at("index.html");
    EXPECT_NE(index.find("<li><a href=\"src/ok.c.html\">src/ok.c</a></li>\n"), std::string::npos);
    for (const Expected& failure : expected) {
        // A folder reads "src/private/" followed by "not read: ", a file "missing.c" followed by
        // "not converted: ", and then both repeat the message from standard error.
        const std::string item = "<li class=\"failed\">" + failure.page +
                                 (failure.folder ? "/ <span>not read: " : " <span>not converted: ") + failure.message +
                                 "</span></li>\n";
        EXPECT_NE(index.find(item), std::string::npos) << item;
    }
}

// Three threads each hold a temporary, waiting for more source, when SIGINT
// comes: all three must go, whichever thread the signal lands on.
TEST(OutDirInterrupt, RemovesTheTemporariesOfEveryThread) {
    ScratchDir dir;
    const std::vector<std::string> sources{"a.c", "b.c", "c.c"};
    // A FIFO gives no end of file while a writer holds it open, which keeps each conversion
    // unfinished for as long as the test needs.
    for (const std::string& source : sources) ASSERT_EQ(::mkfifo((dir / source).c_str(), 0600), 0);
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ChildSetup setup;
    setup.workingDirectory = dir.Path();
    // RunConverter would wait for the end, but this test has to act while the child runs.
    const pid_t child =
        SpawnConverter({"-j", "3", "--out-dir", "out", "a.c", "b.c", "c.c"}, nothing, nothing, nothing, setup);
    ::close(nothing);
    ASSERT_GT(child, 0);

    std::vector<int> writers;
    for (const std::string& source : sources) {
        writers.push_back(OpenFifoWhenRead(dir / source));
        EXPECT_GE(writers.back(), 0) << source << " was never opened";
        // The writers stay open after these 7 bytes, so the readers go on waiting for more.
        EXPECT_EQ(::write(writers.back(), "int a;\n", 7), 7);
    }
    auto temporaries = [&] {
        // The folder out may not exist yet; with an error code the iterator is then simply empty
        // and the count 0, where the other constructor would throw.
        std::error_code absent;
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator(dir.Path() / "out", absent))
            count += entry.path().filename().string().starts_with(".kestrin-convert.");
        return count;
    };
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The signal must not come before all three temporaries exist, or the test would not show that
    // each is removed.
    while (temporaries() < sources.size() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // EXPECT and not ASSERT: leaving the test here would skip the kill and the wait and leave the
    // child running.
    EXPECT_EQ(temporaries(), sources.size());

    ::kill(child, SIGINT);
    const std::optional<int> status = WaitWithin(child, std::chrono::seconds(30));
    // Closed only after the wait, since an end of file could let the conversions finish by
    // themselves.
    for (const int writer : writers) ::close(writer);
    ASSERT_TRUE(status.has_value());
    // The process must die of SIGINT itself, so that a parent sees an interrupt; an ordinary exit,
    // even with status 130, does not pass.
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGINT);
    // An empty map means no temporary is left, and no page or index either.
    EXPECT_EQ(FilesUnder(dir.Path() / "out"), (std::map<std::string, std::string>{}));
}

}  // namespace
}  // namespace kestrin::cli::test
