// Standard error while --out-dir converts: whole lines from any thread, one
// at a time, and, only when standard error is a terminal, a progress bar
// (files and bytes done, the rate) redrawn ten times a second below them and
// cleared at the end. Nothing but the error lines reaches a file or a pipe.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace kestrin::cli {

class TreeConsole {
public:
    TreeConsole();
    ~TreeConsole();  // clears the bar
    TreeConsole(const TreeConsole&) = delete;
    TreeConsole& operator=(const TreeConsole&) = delete;

    // "kestrin-convert: message" on a line of its own.
    void Report(const std::string& message);

    // The work ahead; the bar starts here (again, after Finish, for the next stage).
    void Start(std::size_t files, std::uint64_t bytes);
    void AddBytes(std::uint64_t bytes) { bytesDone_.fetch_add(bytes, std::memory_order_relaxed); }
    void FileDone() { filesDone_.fetch_add(1, std::memory_order_relaxed); }
    // Stops and clears the bar, before the last lines.
    void Finish();

private:
    void RedrawUntilFinished();
    std::string BarLine() const;
    void Draw(const std::string& line);
    void ClearBar();

    const bool terminal_;
    std::mutex writing_;          // held for each write to standard error
    std::size_t shownWidth_ = 0;  // characters of the bar on screen; 0 when none is

    std::size_t files_ = 0;
    std::uint64_t bytes_ = 0;
    std::atomic<std::size_t> filesDone_{0};
    std::atomic<std::uint64_t> bytesDone_{0};
    std::chrono::steady_clock::time_point started_;

    std::mutex stopping_;
    std::condition_variable stop_;
    bool stopped_ = false;
    std::thread redraw_;
};

}  // namespace kestrin::cli
