#include "FdStreams.h"

#include "SystemError.h"

#include <unistd.h>

#include <cerrno>

namespace kestrin {

std::size_t FdSource::Read(char* buffer, std::size_t capacity) {
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, capacity);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) ThrowErrno(name_);
    }
}

void FdSink::Write(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd_, data, size);
        if (put < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(name_);
        }
        // No progress and no error: a device that takes nothing more is full.
        if (put == 0) ThrowSystemError(ENOSPC, name_);
        data += put;
        size -= static_cast<std::size_t>(put);
    }
}

}  // namespace kestrin
