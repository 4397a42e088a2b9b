// Every failure the converter can meet ends the same way: exit status 1, one
// line on standard error naming the file and the system's reason, nothing on
// standard output, an existing output file untouched and no temporary left.

#include "ConverterProcess.h"
#include "ScratchDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kestrin::cli::test {
namespace {

constexpr const char* kSource = "int a;\n";
constexpr const char* kPrevious = "the previous document\n";

// The fields are functions because the cases are built when the suite is registered, before a
// fixture has made the scratch folder whose path they need.
struct Failure {
    const char* name;
    std::function<std::vector<std::string>(const ScratchDir&)> args;
    std::function<std::string(const ScratchDir&)> expectedError;  // after "kestrin-convert: "
    // Cases that stop at expectedError get this default. Those that set permissionsApply must
    // spell it out, since the fields are filled by position.
    std::function<Redirects(const ScratchDir&)> redirects = [](const ScratchDir&) { return Redirects{}; };
    bool permissionsApply = false;  // only without root's override of permission bits
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Failure& value, std::ostream* os) { *os << value.name; }

// Each case gets a fixture of its own, and with it a new scratch folder, so what one run changes
// cannot reach the next.
class ConverterFailure : public testing::TestWithParam<Failure> {
protected:
    // in.c, big.c, an earlier out.html, a folder, and files and folders locked in various ways.
    void SetUp() override {
        WriteFile(dir / "in.c", kSource);
        // The hunk header promises 3 old and 4 new lines, but only one context line follows. It
        // counts on both sides, so 2 old and 3 new lines are missing, as TruncatedDiff expects.
        WriteFile(dir / "cut.diff", "--- a/x.c\n+++ b/x.c\n@@ -1,3 +1,4 @@\n int a;\n");
        WriteFile(dir / "out.html", kPrevious);
        std::filesystem::create_directory(dir / "folder");
        // The content has to be written before the mode is taken away; afterwards an ordinary user
        // could not open the file.
        WriteFile(dir / "locked.c", kSource);
        ::chmod((dir / "locked.c").c_str(), 0);
        WriteFile(dir / "protected.html", kPrevious);
        ::chmod((dir / "protected.html").c_str(), 0444);
        // Large enough that its page runs into the 600,000-byte limit of OutputFileCannotGrow
        // after part of it has been written.
        std::string big;
        while (big.size() < 2'000'000) big += "static const char* name = \"value\"; /* comment */ int x = 42;\n";
        WriteFile(dir / "big.c", big);
        // Creating a name needs write permission on the folder, which mode 0555 withholds, so
        // neither a page nor a temporary can be made in it.
        std::filesystem::create_directory(dir / "readonly");
        ::chmod((dir / "readonly").c_str(), 0555);
    }

    ScratchDir dir;
};

TEST_P(ConverterFailure, ReportsOneLineAndChangesNothing) {
    const Failure& failure = GetParam();
    if (failure.permissionsApply && !PermissionsCanApply()) GTEST_SKIP() << "permission bits do not stop root here";
    // Taken after SetUp and before the run, so that the comparison below shows a leftover
    // temporary as well as a file that has gone.
    const std::set<std::string> before = dir.Entries();

    Redirects redirects = failure.redirects(dir);
    // Overwrites whatever the redirects function chose, so the case's own field alone decides this
    // and agrees with the skip above.
    redirects.permissionsApply = failure.permissionsApply;
    const RunResult run = RunConverter(failure.args(dir), redirects);

    // Tells the converter's own failure from a child that could not be set up, which gives 127,
    // and from one ended by a signal, which gives -1.
    EXPECT_EQ(run.ExitCode(), 1);
    // Compares the whole of standard error, so a second line or a repeated message fails the test
    // too.
    EXPECT_EQ(run.err, "kestrin-convert: " + failure.expectedError(dir) + "\n");
    // Proves something only when standard output was captured. With it closed or sent to a path,
    // the capture file stays empty whatever the converter does.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(dir.Entries(), before);
    EXPECT_EQ(ReadFile(dir / "out.html"), kPrevious);
    EXPECT_EQ(ReadFile(dir / "protected.html"), kPrevious);
    // A converter that renames a finished temporary over its output would, run as root, replace
    // the device with a regular file.
    EXPECT_EQ(std::filesystem::status("/dev/full").type(), std::filesystem::file_type::character);
}

using Args = std::vector<std::string>;

// The function at the end names each test after its case, so the names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConverterFailure,
    testing::Values(
        // Inputs, all checked before the output is touched.
        Failure{"MissingInput",
                [](const ScratchDir& d) {
                    return Args{"-o", d / "out.html", d / "missing.c"};
                },
                [](const ScratchDir& d) { return d / "missing.c" + ": No such file or directory"; }},
        Failure{"DirectoryInput",
                [](const ScratchDir& d) {
                    // Linux lets a folder be opened for reading and fails only the read, so a
                    // successful open does not prove the input usable.
                    return Args{"-o", d / "out.html", d / "folder"};
                },
                [](const ScratchDir& d) { return d / "folder" + ": Is a directory"; }},
        Failure{"DirectoryOnStandardInput",
                [](const ScratchDir& d) {
                    // No input is named, so standard input is the source. RunConverter can open
                    // the folder read-only, which leaves the error for the converter to find.
                    return Args{"-o", d / "out.html"};
                },
                [](const ScratchDir&) { return std::string("standard input: Is a directory"); },
                [](const ScratchDir& d) { return StdinFrom(d / "folder"); }},
        Failure{"UnreadableInput",
                [](const ScratchDir& d) {
                    return Args{"-o", d / "out.html", d / "locked.c"};
                },
                [](const ScratchDir& d) { return d / "locked.c" + ": Permission denied"; },
                [](const ScratchDir&) { return Redirects{}; }, true},
        // Opens, but every read fails, even for root; the output's temporary is already made by then.
        Failure{"InputFailingToRead",
                [](const ScratchDir& d) {
                    // Reading starts at offset 0, an address that is normally not mapped, and the
                    // kernel answers with EIO.
                    return Args{"-o", d / "out.html", "/proc/self/mem"};
                },
                [](const ScratchDir&) { return std::string("/proc/self/mem: Input/output error"); }},
        Failure{"MissingHeader",
                [](const ScratchDir& d) {
                    return Args{"--header", d / "nohead.txt", "-o", d / "out.html", d / "in.c"};
                },
                [](const ScratchDir& d) { return d / "nohead.txt" + ": No such file or directory"; }},
        Failure{"DirectoryFooter",
                [](const ScratchDir& d) {
                    // Without -o the page would go to standard output, so the empty capture shows
                    // that nothing was written before the footer was found unusable.
                    return Args{"--footer", d / "folder", d / "in.c"};
                },
                [](const ScratchDir& d) { return d / "folder" + ": Is a directory"; }},
        // Outputs.
        Failure{"OutputInMissingFolder",
                [](const ScratchDir& d) {
                    // The missing part is the folder, yet the message has to name the output as it
                    // was given.
                    return Args{"-o", d / "nowhere/out.html", d / "in.c"};
                },
                [](const ScratchDir& d) { return d / "nowhere/out.html" + ": No such file or directory"; }},
        Failure{"OutputUnderAFile",
                [](const ScratchDir& d) {
                    // A regular file stands where the path needs a folder, which the system
                    // reports as ENOTDIR instead of ENOENT.
                    return Args{"-o", d / "in.c/out.html", d / "in.c"};
                },
                [](const ScratchDir& d) { return d / "in.c/out.html" + ": Not a directory"; }},
        Failure{"OutputIsAFolder",
                [](const ScratchDir& d) {
                    return Args{"-o", d / "folder", d / "in.c"};
                },
                [](const ScratchDir& d) { return d / "folder" + ": Is a directory"; }},
        Failure{"OutputInReadOnlyFolder",
                [](const ScratchDir& d) {
                    // The expected message names the page asked for, not a temporary that could
                    // not be created beside it.
                    return Args{"-o", d / "readonly/out.html", d / "in.c"};
                },
                [](const ScratchDir& d) { return d / "readonly/out.html" + ": Permission denied"; },
                [](const ScratchDir&) { return Redirects{}; }, true},
        Failure{"WriteProtectedOutput",
                [](const ScratchDir& d) {
                    // Renaming a temporary over this file would succeed, as that needs write
                    // permission on the folder alone. The refusal has to come from the file's own
                    // mode, 0444.
                    return Args{"-o", d / "protected.html", d / "in.c"};
                },
                [](const ScratchDir& d) { return d / "protected.html" + ": Permission denied"; },
                [](const ScratchDir&) { return Redirects{}; }, true},
        // A regular output that cannot grow any more, like a full disk, after much has been written.
        Failure{"OutputFileCannotGrow",
                [](const ScratchDir& d) {
                    return Args{"-o", d / "out.html", d / "big.c"};
                },
                [](const ScratchDir& d) { return d / "out.html" + ": File too large"; },
                [](const ScratchDir&) {
                    Redirects limited;
                    // SpawnConverter resets SIGXFSZ to its default, so a converter that leaves it
                    // alone dies of the signal. ExitCode is then -1 and the test fails.
                    limited.fileSizeLimit = 600'000;
                    return limited;
                }},
        Failure{"FullDevice",
                [](const ScratchDir& d) {
                    // The device opens normally and fails each write with ENOSPC, so a page small
                    // enough to be buffered may meet the error only when it is flushed.
                    return Args{"-o", "/dev/full", d / "in.c"};
                },
                [](const ScratchDir&) { return std::string("/dev/full: No space left on device"); }},
        Failure{"FullStandardOutput", [](const ScratchDir& d) { return Args{d / "in.c"}; },
                [](const ScratchDir&) { return std::string("standard output: No space left on device"); },
                [](const ScratchDir&) { return StdoutTo("/dev/full"); }},
        // The input must not take the closed descriptor's place as standard output.
        Failure{"ClosedStandardOutput", [](const ScratchDir& d) { return Args{d / "in.c"}; },
                [](const ScratchDir&) { return std::string("standard output: Bad file descriptor"); },
                [](const ScratchDir&) {
                    // RunConverter turns this into a stdoutFd of -1, and the child closes
                    // descriptor 1 before it starts the converter.
                    Redirects closed;
                    closed.closeStdout = true;
                    return closed;
                }},
        // Lines the source does not have, and a diff that is none or is broken.
        Failure{"RangePastTheEnd",
                [](const ScratchDir& d) {
                    return Args{"--lines", "5-9", "-o", d / "out.html", d / "in.c"};
                },
                [](const ScratchDir& d) {
                    return d / "in.c" + ": lines 5-9 are asked for, but the source has line 1 alone";
                }},
        Failure{"MarkPastTheEnd",
                [](const ScratchDir& d) {
                    return Args{"--mark-lines", "1,3", "-o", d / "out.html", d / "in.c"};
                },
                [](const ScratchDir& d) {
                    return d / "in.c" + ": line 3 is to be marked, but the source has line 1 alone";
                }},
        Failure{"NotADiff",
                [](const ScratchDir& d) {
                    // An ordinary source given as a diff: --diff insists on one, whereas
                    // --diff=auto would convert it as a source.
                    return Args{"--diff", "-o", d / "out.html", d / "in.c"};
                },
                [](const ScratchDir& d) {
                    return d / "in.c" +
                           ": not a unified diff: no hunk (a line like \"@@ -1,4 +1,5 @@\" after \"---\" "
                           "and \"+++\" lines) was found";
                }},
        Failure{"TruncatedDiff",
                [](const ScratchDir& d) {
                    return Args{"--diff", "-o", d / "out.html", d / "cut.diff"};
                },
                [](const ScratchDir& d) {
                    return d / "cut.diff" +
                           ": line 5: the hunk that starts on line 3 ends with 2 of its old and 3 of "
                           "its new lines missing";
                }},
        // "kestrin-convert in.c >> in.c" would read its own output for ever.
        Failure{"StandardOutputAppendsToInput", [](const ScratchDir& d) { return Args{d / "out.html"}; },
                [](const ScratchDir& d) { return d / "out.html" + ": input file is output file"; },
                [](const ScratchDir& d) { return StdoutTo(d / "out.html", true); }}),
    [](const testing::TestParamInfo<Failure>& info) { return info.param.name; });

}  // namespace
}  // namespace kestrin::cli::test
