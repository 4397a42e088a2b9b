#include "TreeConsole.h"

#include "StandardError.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace kestrin::cli {

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr std::size_t kBarCells = 24;
constexpr double kMegabyte = 1e6;

// Columns the bar may take: one less than the terminal's, so that it never
// wraps onto a second line that "\r" could not take back.
std::size_t UsableColumns() {
    winsize size{};
    const std::size_t columns = ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
    return columns - 1;
}

}  // namespace

TreeConsole::TreeConsole() : terminal_(::isatty(STDERR_FILENO) == 1) {}

TreeConsole::~TreeConsole() { Finish(); }

void TreeConsole::Report(const std::string& message) {
    const std::lock_guard lock(writing_);
    ClearBar();
    ReportError(message);
}

void TreeConsole::Start(std::size_t files, std::uint64_t bytes) {
    files_ = files;
    bytes_ = bytes;
    filesDone_ = 0;
    bytesDone_ = 0;
    stopped_ = false;
    started_ = std::chrono::steady_clock::now();
    if (!terminal_) return;
    try {
        redraw_ = std::thread([this] { RedrawUntilFinished(); });
    } catch (const std::system_error&) {
        // No thread to spare: the conversion goes on without a bar.
    }
}

void TreeConsole::Finish() {
    {
        const std::lock_guard lock(stopping_);
        stopped_ = true;
    }
    stop_.notify_all();
    if (redraw_.joinable()) redraw_.join();
    const std::lock_guard lock(writing_);
    ClearBar();
}

void TreeConsole::RedrawUntilFinished() {
    std::unique_lock lock(stopping_);
    while (!stop_.wait_for(lock, kRedrawInterval, [this] { return stopped_; })) {
        const std::string line = BarLine();
        const std::lock_guard writing(writing_);
        Draw(line);
    }
}

// "[#######                 ]  340/10322 files  12.3/161.0 MB  45.6 MB/s"
std::string TreeConsole::BarLine() const {
    const std::size_t files = filesDone_.load(std::memory_order_relaxed);
    const std::uint64_t bytes = std::min(bytesDone_.load(std::memory_order_relaxed), bytes_);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    const double done = bytes_ > 0   ? static_cast<double>(bytes) / static_cast<double>(bytes_)
                        : files_ > 0 ? static_cast<double>(files) / static_cast<double>(files_)
                                     : 1.0;
    const auto cells = std::min(kBarCells, static_cast<std::size_t>(done * kBarCells));

    char numbers[128];
    std::snprintf(numbers, sizeof numbers, "]  %zu/%zu files  %.1f/%.1f MB  %.1f MB/s", files, files_,
                  static_cast<double>(bytes) / kMegabyte, static_cast<double>(bytes_) / kMegabyte,
                  seconds > 0 ? static_cast<double>(bytes) / kMegabyte / seconds : 0.0);
    // Appended, not "[" + std::string(...): GCC 12 warns falsely on the latter (bug 105651).
    std::string line(1, '[');
    line.append(cells, '#').append(kBarCells - cells, ' ').append(numbers);
    line.resize(std::min(line.size(), UsableColumns()));
    return line;
}

// Plain characters only (blanks over what is left of the last bar, no escape
// sequences), so that any terminal shows it right.
void TreeConsole::Draw(const std::string& line) {
    std::string text = "\r" + line;
    if (line.size() < shownWidth_) text.append(shownWidth_ - line.size(), ' ');
    WriteToStandardError(text);
    shownWidth_ = std::max<std::size_t>(line.size(), 1);
}

void TreeConsole::ClearBar() {
    if (shownWidth_ == 0) return;
    std::string blanks(1, '\r');
    WriteToStandardError(blanks.append(shownWidth_, ' ').append(1, '\r'));
    shownWidth_ = 0;
}

}  // namespace kestrin::cli
