/*
 * Starts the converter with fork and exec, waits for it under a time limit, and returns its wait
 * status with what it wrote. RunConverter opens the redirect targets and two temporary files,
 * passes their descriptors to SpawnConverter, and reads the captures only after WaitWithin has
 * returned. Limits, signal dispositions and the working folder are set between fork and exec, so
 * they change in the child and leave the test process as it was. A caller that must act while the
 * converter runs uses SpawnConverter directly and then has to reap the child, for which WaitWithin
 * serves.
 */
#include "ConverterProcess.h"

#include "ClonePaths.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <thread>

namespace kestrin::cli::test {

namespace {

constexpr std::chrono::seconds kHangLimit{60};

// The exit status of a child that could not be set up as asked.
constexpr int kSetupFailed = 127;

// Root keeps these capabilities across exec only if they stay in the
// bounding set; without them permission bits apply to it as to its files' owner.
bool DropPermissionOverride() {
    // A drop from the bounding set cannot be undone, so this is called in forked children, not in
    // the test process. An ordinary user gets true without a drop, since permission bits already
    // apply.
    return ::geteuid() != 0 || (::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) == 0 &&
                                ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) == 0);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TemporaryFile = std::unique_ptr<std::FILE, FileCloser>;

std::string ReadFromStart(std::FILE* file) {
    std::string text;
    // The child wrote through a copy of this file's descriptor and so moved the shared offset to
    // the end; without the rewind the first read would find nothing.
    std::rewind(file);
    char chunk[64 * 1024];
    while (const std::size_t got = std::fread(chunk, 1, sizeof chunk, file)) text.append(chunk, got);
    return text;
}

}  // namespace

bool RunResult::Exited() const { return WIFEXITED(waitStatus); }
int RunResult::ExitCode() const { return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1; }
// A wait status of plain SIGKILL, which RunConverter makes up when it has no real one, gives 9
// here and -1 from ExitCode.
int RunResult::TermSignal() const { return WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0; }

Redirects StdinFrom(std::string path) {
    Redirects redirects;
    redirects.stdinPath = std::move(path);
    return redirects;
}

Redirects StdoutTo(std::string path, bool append) {
    Redirects redirects;
    redirects.stdoutPath = std::move(path);
    redirects.appendStdout = append;
    return redirects;
}

pid_t SpawnConverter(const std::vector<std::string>& args, int stdinFd, int stdoutFd, int stderrFd,
                     const ChildSetup& setup) {
    // Built before the fork because allocating in the child could deadlock on a lock another
    // thread held. The pointers borrow the strings in args, which outlive the execv.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kestrin::test_paths::kConverter));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        if (::dup2(stdinFd, STDIN_FILENO) < 0 || ::dup2(stderrFd, STDERR_FILENO) < 0) ::_exit(kSetupFailed);
        // The copies dup2 makes lack the close-on-exec flag, so they outlast execv while the
        // originals RunConverter opened with O_CLOEXEC do not.
        if (stdoutFd < 0 ? ::close(STDOUT_FILENO) != 0 : ::dup2(stdoutFd, STDOUT_FILENO) < 0) ::_exit(kSetupFailed);
        // Relative paths in args therefore resolve in this folder, but redirect paths in the
        // test's own, as RunConverter opened them before the fork.
        if (!setup.workingDirectory.empty() && ::chdir(setup.workingDirectory.c_str()) != 0) ::_exit(kSetupFailed);
        if (setup.permissionsApply && !DropPermissionOverride()) ::_exit(kSetupFailed);
        ::signal(SIGPIPE, setup.ignoreSigpipe ? SIG_IGN : SIG_DFL);
        if (setup.fileSizeLimit >= 0) {
            // As a shell's "ulimit -f" leaves it: a write past the limit raises
            // SIGXFSZ, whose default action would kill the converter.
            ::signal(SIGXFSZ, SIG_DFL);
            // The hard limit goes down with the soft one, so an unprivileged converter cannot
            // raise it again.
            const rlimit limit{static_cast<rlim_t>(setup.fileSizeLimit), static_cast<rlim_t>(setup.fileSizeLimit)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(kSetupFailed);
        }
        ::execv(argv[0], argv.data());
        ::_exit(kSetupFailed);
    }
    // Negative when fork failed. A failed setup shows only later, as exit status 127.
    return child;
}

bool PermissionsCanApply() {
    // The probe runs once, in a throwaway child, because trying the drop in this process would
    // take the capabilities from it for good.
    static const bool can = [] {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(DropPermissionOverride() ? 0 : 1);
        int status = 0;
        return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }();
    return can;
}

std::optional<int> WaitWithin(pid_t child, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) return status;
        // An interrupted wait is tried again; another error, such as no such child, gives nothing
        // and skips the kill.
        if (done < 0 && errno != EINTR) return std::nullopt;
        // Tested after waitpid, so a child that has ended is reported even when the limit has
        // passed.
        if (std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return std::nullopt;
}

RunResult RunConverter(const std::vector<std::string>& args) { return RunConverter(args, Redirects{}); }

RunResult RunConverter(const std::vector<std::string>& args, const Redirects& redirects) {
    RunResult result;
    const int in = ::open(redirects.stdinPath.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = redirects.stdoutPath.empty()
                        ? -1
                        : ::open(redirects.stdoutPath.c_str(),
                                 O_WRONLY | O_CREAT | O_CLOEXEC | (redirects.appendStdout ? O_APPEND : O_TRUNC), 0666);
    // Files take the output while nobody reads it; a pipe would fill and block the child, since
    // this function reads only after the wait.
    const TemporaryFile capturedOut(std::tmpfile());
    const TemporaryFile capturedErr(std::tmpfile());
    EXPECT_GE(in, 0) << redirects.stdinPath;
    EXPECT_TRUE(redirects.stdoutPath.empty() || out >= 0) << redirects.stdoutPath;
    // The EXPECT lines above record a failure but carry on, and ASSERT needs a void function,
    // hence the explicit return.
    if (in < 0 || (!redirects.stdoutPath.empty() && out < 0) || !capturedOut || !capturedErr) {
        result.waitStatus = SIGKILL;
        return result;
    }

    // closeStdout wins over a given path, and without either the output goes to the capture file.
    const int stdoutFd = redirects.closeStdout ? -1 : out >= 0 ? out : fileno(capturedOut.get());
    const pid_t child = SpawnConverter(args, in, stdoutFd, fileno(capturedErr.get()), redirects);
    ::close(in);
    if (out >= 0) ::close(out);
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        result.waitStatus = SIGKILL;
        return result;
    }
    const std::optional<int> status = WaitWithin(child, kHangLimit);
    EXPECT_TRUE(status.has_value()) << "kestrin-convert did not end within " << kHangLimit.count() << " s";
    result.waitStatus = status.value_or(SIGKILL);
    result.out = ReadFromStart(capturedOut.get());
    result.err = ReadFromStart(capturedErr.get());
    return result;
}

}  // namespace kestrin::cli::test
