// Runs the built kestrin-convert as a child process, as a shell would.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace kestrin::cli::test {

struct RunResult {
    int waitStatus = 0;
    std::string out;
    std::string err;

    bool Exited() const;
    int ExitCode() const;    // -1 when the process did not exit normally
    int TermSignal() const;  // 0 when it was not ended by a signal
};

// How the child starts, beside its descriptors.
struct ChildSetup {
    long fileSizeLimit = -1;       // RLIMIT_FSIZE for the child, so writes fail as on a full disk
    bool ignoreSigpipe = false;    // start with SIGPIPE ignored, as some parents leave it
    std::string workingDirectory;  // empty: the test's own
    // Permission bits stop the child even when the tests run as root: it
    // starts without root's power to override them (see PermissionsCanApply).
    bool permissionsApply = false;
};

struct Redirects : ChildSetup {
    std::string stdinPath = "/dev/null";
    std::string stdoutPath;     // empty: captured into RunResult::out
    bool appendStdout = false;  // open stdoutPath for appending, as ">>" does
    bool closeStdout = false;   // start with standard output closed, as ">&-" does
};

Redirects StdinFrom(std::string path);
Redirects StdoutTo(std::string path, bool append = false);

// Starts the converter with the given arguments on the given descriptors; a
// stdoutFd of -1 starts it with standard output closed.
pid_t SpawnConverter(const std::vector<std::string>& args, int stdinFd, int stdoutFd, int stderrFd,
                     const ChildSetup& setup = {});

// Whether a child can be started with permission bits applying to it: always
// for an ordinary user; for root, when it may drop CAP_DAC_OVERRIDE and
// CAP_DAC_READ_SEARCH from its children's capability bounding set.
bool PermissionsCanApply();

// The child's wait status, or nothing if it had not ended within limit (it is
// then killed and reaped). The limit only guards against a hang.
std::optional<int> WaitWithin(pid_t child, std::chrono::seconds limit);

// Runs the converter to its end and collects what it wrote. Fails the current
// test (and returns a killed status) if it hangs.
RunResult RunConverter(const std::vector<std::string>& args, const Redirects& redirects);
// With standard input from /dev/null and the output captured. Not a default
// argument: GCC 12 at -O3 reports the temporary's strings as maybe
// uninitialized in every caller.
RunResult RunConverter(const std::vector<std::string>& args);

}  // namespace kestrin::cli::test
