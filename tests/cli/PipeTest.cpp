// A reader that closes the pipe early: the converter, fed an endless source,
// must end at once and quietly, by SIGPIPE like other filters, whether or
// not it was started with SIGPIPE ignored.

#include "ConverterProcess.h"
#include "ScratchDir.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace kestrin::cli::test {
namespace {

class ClosedPipe : public testing::TestWithParam<bool> {};

TEST_P(ClosedPipe, EndsQuietlyBySigpipe) {
    const bool startIgnoringSigpipe = GetParam();
    int output[2];
    ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
    ScratchDir dir;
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

}  // namespace
}  // namespace kestrin::cli::test
