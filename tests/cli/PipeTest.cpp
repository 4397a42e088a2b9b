// A reader that closes the pipe early: the converter, fed an endless source,
// must end at once and quietly, by SIGPIPE like other filters, whether or
// not it was started with SIGPIPE ignored. And the other way round: a range
// read from a pipe leaves the writer to finish, not on a broken pipe.

#include "ConverterProcess.h"
#include "ScratchDir.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace kestrin::cli::test {
namespace {

class ClosedPipe : public testing::TestWithParam<bool> {};

TEST_P(ClosedPipe, EndsQuietlyBySigpipe) {
    const bool startIgnoringSigpipe = GetParam();
    int output[2];
    ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
    const ScratchDir dir;
    const int errors = ::open((dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(errors, 0);
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ChildSetup setup;
    setup.ignoreSigpipe = startIgnoringSigpipe;
    const pid_t child = SpawnConverter({"/dev/zero"}, nothing, output[1], errors, setup);
    ::close(nothing);
    ::close(errors);
    ::close(output[1]);
    ASSERT_GT(child, 0);

    char first[16];
    EXPECT_GT(::read(output[0], first, sizeof first), 0);  // it is running and writing
    ::close(output[0]);

    // /dev/zero never ends: only the closed pipe can stop the run.
    const std::optional<int> status = WaitWithin(child, std::chrono::seconds(30));
    ASSERT_TRUE(status.has_value()) << "still running after its reader left";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGPIPE) << "wait status " << *status;
    EXPECT_EQ(ReadFile(dir / "stderr"), "");
}

INSTANTIATE_TEST_SUITE_P(Sigpipe, ClosedPipe, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "StartedIgnored" : "Default";
                         });

// Far more than a pipe holds and than the range needs.
TEST(RangeFromPipe, TheWriterFinishes) {
    int input[2];
    ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
    const ScratchDir dir;
    const int discard = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const int errors = ::open((dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(errors, 0);
    const pid_t child = SpawnConverter({"--lines", "2-3"}, input[0], discard, errors);
    ::close(input[0]);
    ::close(discard);
    ::close(errors);
    ASSERT_GT(child, 0);

    // A broken pipe shows as EPIPE here, not as the end of the test.
    struct sigaction ignore {
    }, before{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &before);
    const std::string line = "int x; /* a line of a long source */\n";
    int failure = 0;
    for (int written = 0; written < 100000 && failure == 0; ++written)
        if (::write(input[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) failure = errno;
    ::close(input[1]);
    ::sigaction(SIGPIPE, &before, nullptr);

    EXPECT_EQ(failure, 0) << "the converter stopped reading: " << std::strerror(failure);
    const std::optional<int> status = WaitWithin(child, std::chrono::seconds(30));
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    EXPECT_EQ(ReadFile(dir / "stderr"), "");
}

}  // namespace
}  // namespace kestrin::cli::test
