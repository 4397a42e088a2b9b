// Byte source and sink over POSIX file descriptors: interrupted calls are
// retried, short writes are finished, and every failure is thrown as
// std::system_error "NAME: reason". A write to a pipe whose reader has gone
// throws with std::errc::broken_pipe, which the caller ends the run on.
#pragma once

#include "ByteStreams.h"

#include <string>

namespace kestrin {

class FdSource : public ByteSource {
public:
    // The descriptor is not owned; name is only used in error messages.
    FdSource(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    std::size_t Read(char* buffer, std::size_t capacity) override;

private:
    int fd_;
    std::string name_;
};

class FdSink : public ByteSink {
public:
    FdSink(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    void Write(const char* data, std::size_t size) override;

private:
    int fd_;
    std::string name_;
};

}  // namespace kestrin
