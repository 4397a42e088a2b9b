// How -o treats what it names: a regular file is replaced whole, keeping its
// permission bits and any link to it; a device or pipe is written where it is
// and stays what it was; an interrupted run leaves the old file and no
// temporary behind.

#include "ConverterProcess.h"
#include "ScratchDir.h"

#include "Document.h"
#include "DocumentDefaults.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <set>
#include <thread>

namespace kestrin::cli::test {
namespace {

constexpr const char* kSource = "int a; /* & */\n";

std::string Expected() { return ConvertToDocument(kSource); }

mode_t PermissionsOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

class OutputFile : public testing::Test {
protected:
    void SetUp() override { WriteFile(dir / "in.c", kSource); }
    ScratchDir dir;
};

TEST_F(OutputFile, NewFileGetsTheUsualModeUnderTheUmask) {
    const mode_t previous = ::umask(027);
    const RunResult run = RunConverter({"-o", dir / "new.html", dir / "in.c"});
    ::umask(previous);
    ASSERT_EQ(run.ExitCode(), 0) << run.err;
    EXPECT_EQ(ReadFile(dir / "new.html"), Expected());
    EXPECT_EQ(PermissionsOf(dir / "new.html"), 0640u);
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"in.c", "new.html"}));
}

TEST_F(OutputFile, ExistingFileIsReplacedAndKeepsItsMode) {
    WriteFile(dir / "out.html", std::string(100000, 'x'));  // longer than the result: nothing of it may stay
    ASSERT_EQ(::chmod((dir / "out.html").c_str(), 0604), 0);
    const RunResult run = RunConverter({"-o", dir / "out.html", dir / "in.c"});
    ASSERT_EQ(run.ExitCode(), 0) << run.err;
    EXPECT_EQ(ReadFile(dir / "out.html"), Expected());
    EXPECT_EQ(PermissionsOf(dir / "out.html"), 0604u);
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"in.c", "out.html"}));
}

TEST_F(OutputFile, LinkedFileIsReplacedAndTheLinkKept) {
    WriteFile(dir / "target.html", "old");
    std::filesystem::create_symlink("target.html", dir / "link.html");
    const RunResult run = RunConverter({"-o", dir / "link.html", dir / "in.c"});
    ASSERT_EQ(run.ExitCode(), 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.html"));
    EXPECT_EQ(ReadFile(dir / "target.html"), Expected());
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"in.c", "link.html", "target.html"}));
}

TEST_F(OutputFile, PipeIsWrittenInPlace) {
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // The converter's open waits for this reader, as a shell's would.
    std::future<std::string> received = std::async(std::launch::async, [&] { return ReadFile(dir / "pipe"); });
    const RunResult run = RunConverter({"-o", dir / "pipe", dir / "in.c"});
    // Should the converter never have opened the pipe, this lets the reader go.
    const int release = ::open((dir / "pipe").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (release >= 0) ::close(release);
    EXPECT_EQ(run.ExitCode(), 0) << run.err;
    EXPECT_EQ(received.get(), Expected());
    EXPECT_EQ(std::filesystem::status(dir / "pipe").type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"in.c", "pipe"}));
}

// /dev/stdout leads through /proc to whatever standard output is, here a
// regular file: that file gets the document, and /dev/stdout stays a link.
TEST_F(OutputFile, DevStdoutIsWrittenInPlace) {
    WriteFile(dir / "shell-redirect.html", std::string(100000, 'x'));
    const RunResult run = RunConverter({"-o", "/dev/stdout", dir / "in.c"}, StdoutTo(dir / "shell-redirect.html"));
    ASSERT_EQ(run.ExitCode(), 0) << run.err;
    EXPECT_EQ(ReadFile(dir / "shell-redirect.html"), Expected());
    EXPECT_TRUE(std::filesystem::is_symlink("/dev/stdout"));
}

TEST_F(OutputFile, DeviceIsWrittenInPlace) {
    const RunResult run = RunConverter({"-o", "/dev/null", dir / "in.c"});
    EXPECT_EQ(run.ExitCode(), 0) << run.err;
    EXPECT_EQ(std::filesystem::status("/dev/null").type(), std::filesystem::file_type::character);
}

// The converter is stopped while it waits for more source: the temporary it
// writes into must go, and the old file must stay as it was.
TEST_F(OutputFile, InterruptedRunLeavesTheOldFileAndNoTemporary) {
    WriteFile(dir / "out.html", "previous");
    int source[2];
    ASSERT_EQ(::pipe2(source, O_CLOEXEC), 0);
    const int errors = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t child = SpawnConverter({"-o", dir / "out.html"}, source[0], errors, errors);
    ::close(errors);
    ::close(source[0]);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::write(source[1], "int a;\n", 7), 7);

    // Wait (bounded) until the temporary shows up beside out.html.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (dir.Entries().size() < 3 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(dir.Entries().size(), 3u) << "no temporary appeared";

    ::kill(child, SIGTERM);
    const std::optional<int> status = WaitWithin(child, std::chrono::seconds(30));
    ::close(source[1]);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM);
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"in.c", "out.html"}));
    EXPECT_EQ(ReadFile(dir / "out.html"), "previous");
}

}  // namespace
}  // namespace kestrin::cli::test
