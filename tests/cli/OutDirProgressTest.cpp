// The progress bar of --out-dir: drawn on standard error when it is a
// terminal (here a pseudo-terminal) and cleared at the end; nothing at all
// when it is a pipe. A FIFO among the sources holds the run open until the
// bar has had its chance to show.

#include "ConverterProcess.h"
#include "ScratchDir.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace kestrin::cli::test {
namespace {

using Clock = std::chrono::steady_clock;

// Appends what fd has to text until until() holds, the other end closes, or the deadline.
template <class Until>
void ReadUntil(int fd, std::string& text, Clock::time_point deadline, Until until) {
    while (!until() && Clock::now() < deadline) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 50) <= 0) continue;
        char chunk[4096];
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got <= 0) return;  // EIO from a terminal whose last user has gone, or the end of a pipe
        text.append(chunk, static_cast<std::size_t>(got));
    }
}

class OutDirProgress : public testing::TestWithParam<bool> {};

TEST_P(OutDirProgress, ShowsOnATerminalOnly) {
    const bool terminal = GetParam();
    const ScratchDir dir;
    WriteFile(dir / "a.c", "int a;\n");
    ASSERT_EQ(::mkfifo((dir / "slow.c").c_str(), 0600), 0);

    int reading = -1;
    int writing = -1;
    if (terminal) {
        ASSERT_EQ(::openpty(&reading, &writing, nullptr, nullptr, nullptr), 0);
    } else {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        reading = ends[0], writing = ends[1];
    }
    ::fcntl(reading, F_SETFD, FD_CLOEXEC);
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ChildSetup setup;
    setup.workingDirectory = dir.Path();
    const pid_t child = SpawnConverter({"--out-dir", "out", "a.c", "slow.c"}, nothing, nothing, writing, setup);
    ::close(nothing);
    ::close(writing);
    ASSERT_GT(child, 0);

    // The converter waits for slow.c; a bar is drawn within a tenth of a second.
    const int source = OpenFifoWhenRead(dir / "slow.c");
    ASSERT_GE(source, 0) << "slow.c was never opened";
    std::string shown;
    const auto deadline = Clock::now() + std::chrono::seconds(terminal ? 30 : 1);
    ReadUntil(reading, shown, deadline, [&] { return shown.find(" files") != std::string::npos; });
    ASSERT_EQ(::write(source, "int slow;\n", 10), 10);
    ::close(source);
    ReadUntil(reading, shown, Clock::now() + std::chrono::seconds(30), [] { return false; });
    ::close(reading);
    const std::optional<int> status = WaitWithin(child, std::chrono::seconds(30));
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);

    if (!terminal) {
        EXPECT_EQ(shown, "");
        return;
    }
    // A bar such as "[####    ]  1/2 files  0.0/0.0 MB  0.0 MB/s", redrawn
    // over itself and blanked out at the end, leaving the cursor where it was.
    EXPECT_EQ(shown.find('\n'), std::string::npos);
    EXPECT_TRUE(shown.starts_with("\r[")) << shown;
    EXPECT_NE(shown.find("/2 files"), std::string::npos) << shown;
    EXPECT_NE(shown.find(" MB/s"), std::string::npos) << shown;
    const std::size_t lastBar = shown.rfind("\r[");
    const std::size_t clearing = shown.find('\r', lastBar + 1);
    ASSERT_NE(clearing, std::string::npos) << "the bar was not cleared";
    const std::size_t blanks = shown.size() - clearing - 2;
    EXPECT_EQ(shown.substr(clearing), "\r" + std::string(blanks, ' ') + "\r");
    std::string lastLine = shown.substr(lastBar + 1, clearing - lastBar - 1);
    lastLine.erase(lastLine.find_last_not_of(' ') + 1);
    EXPECT_GE(blanks, lastLine.size()) << "the blanks do not cover the bar";
}

INSTANTIATE_TEST_SUITE_P(StandardError, OutDirProgress, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Terminal" : "Pipe"; });

}  // namespace
}  // namespace kestrin::cli::test
