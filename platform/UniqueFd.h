// Owns a file descriptor and closes it once. Closing is for the error paths:
// an output whose close result matters is closed with Close(), which reports.
#pragma once

#include <unistd.h>

#include <utility>

namespace kestrin {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Reset(); }

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }

    // Closes and returns close()'s result; errno tells why it failed.
    int Close() { return fd_ < 0 ? 0 : ::close(std::exchange(fd_, -1)); }

    // Gives the descriptor up to a new owner (a C stream, say) without closing it.
    int Release() { return std::exchange(fd_, -1); }

private:
    void Reset() {
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    }

    int fd_ = -1;
};

}  // namespace kestrin
