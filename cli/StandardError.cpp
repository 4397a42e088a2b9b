#include "StandardError.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace kestrin::cli {

void WriteToStandardError(std::string_view text) {
    while (!text.empty()) {
        const ssize_t put = ::write(STDERR_FILENO, text.data(), text.size());
        if (put <= 0) {
            if (put < 0 && errno == EINTR) continue;
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(put));
    }
}

void ReportError(std::string_view message) {
    // One write, so that a line is never split by another process's output.
    WriteToStandardError("kestrin-convert: " + std::string(message) + "\n");
}

void ReportWarning(std::string_view message) { ReportError("warning: " + std::string(message)); }

}  // namespace kestrin::cli
