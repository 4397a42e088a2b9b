// kestrin-convert: C and C++ source to coloured HTML, for scripts and pipes.
// Every failure ends up here and is reported once, with the file and the cause.

#include "CommandLine.h"
#include "Conversion.h"
#include "CrossReferencedSite.h"
#include "FdStreams.h"
#include "SpanMarkup.h"
#include "StandardError.h"
#include "TreeConversion.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <system_error>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

using kestrin::cli::ReportError;
using kestrin::cli::WriteToStandardError;

void WriteToStandardOutput(std::string_view text) {
    kestrin::FdSink(STDOUT_FILENO, "standard output").Write(text.data(), text.size());
}

// The reader of our output has gone. Like other filters, end at once and
// quietly, by the signal a write to the closed pipe raises. This also covers a
// parent that left SIGPIPE ignored or blocked, where the write failed with EPIPE.
[[noreturn]] void EndByBrokenPipe() {
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(SIGPIPE);
    ::_exit(128 + SIGPIPE);  // the status a shell would show had the signal ended us
}

// A standard descriptor the caller closed would otherwise be handed to the
// next file we open, and standard output could then alias the input. Holding
// its number with a descriptor that can be neither read nor written keeps
// "standard output: Bad file descriptor" the error it should be.
void HoldClosedStandardDescriptors() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int held = ::open("/dev/null", O_PATH);
        if (held != fd && held >= 0) ::close(held);  // the lowest number was not free: nothing to hold
    }
}

int Run(int argc, char** argv) {
    using kestrin::cli::Options;
    const Options options = kestrin::cli::ParseCommandLine(argc, argv);
    switch (options.action) {
    case Options::Action::Help: WriteToStandardOutput(kestrin::cli::HelpText()); break;
    case Options::Action::Version: WriteToStandardOutput("kestrin-convert (Kestrin) " KESTRIN_VERSION "\n"); break;
    case Options::Action::ListThemes: WriteToStandardOutput(kestrin::cli::ThemeList()); break;
    case Options::Action::ListFormats: WriteToStandardOutput(kestrin::cli::FormatList()); break;
    case Options::Action::ListLexers: WriteToStandardOutput(kestrin::cli::LexerList()); break;
    case Options::Action::Stylesheet: WriteToStandardOutput(kestrin::Stylesheet(*options.conversion.theme)); break;
    case Options::Action::Convert:
        if (options.crossReference) return kestrin::cli::WriteCrossReferencedSite(options) ? 0 : kExitFailure;
        if (options.outDir) return kestrin::cli::ConvertTree(options) ? 0 : kExitFailure;
        kestrin::cli::Convert(options);
        break;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    HoldClosedStandardDescriptors();
    // Past a file-size limit (ulimit -f) a write should fail with EFBIG and be
    // reported like a full disk, with the temporary removed, rather than kill us.
    ::signal(SIGXFSZ, SIG_IGN);
    try {
        return Run(argc, argv);
    } catch (const kestrin::cli::UsageError& error) {
        // From the parser, or from clang refusing a --clang-arg before anything is read.
        ReportError(error.what());
        WriteToStandardError(kestrin::cli::UsageLine());
        WriteToStandardError("Try 'kestrin-convert --help' for more information.\n");
        return kExitUsage;
    } catch (const std::system_error& error) {
        if (error.code() == std::errc::broken_pipe) EndByBrokenPipe();
        ReportError(error.what());
    } catch (const std::bad_alloc&) {
        ReportError("out of memory");
    } catch (const std::exception& error) {
        ReportError(error.what());
    }
    return kExitFailure;
}
