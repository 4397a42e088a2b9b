// Byte sources and sinks over C stdio files, in large chunks. Errors throw
// std::system_error whose message is "NAME: reason".
#pragma once

#include "ByteStreams.h"

#include <cstdio>
#include <string>

namespace kestrin {

class FileSource : public ByteSource {
public:
    // The file is not owned; name is only used in error messages.
    FileSource(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}
    std::size_t Read(char* buffer, std::size_t capacity) override;

private:
    std::FILE* file_;
    std::string name_;
};

class FileSink : public ByteSink {
public:
    FileSink(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}
    void Write(const char* data, std::size_t size) override;

private:
    std::FILE* file_;
    std::string name_;
};

}  // namespace kestrin
