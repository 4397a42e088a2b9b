// Byte sources and sinks over memory.
#pragma once

#include "ByteStreams.h"

#include <string>
#include <string_view>

namespace kestrin {

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : rest_(bytes) {}
    std::size_t Read(char* buffer, std::size_t capacity) override;

private:
    std::string_view rest_;
};

// Everything the source has left, read in large chunks.
std::string ReadAll(ByteSource& source);

class StringSink : public ByteSink {
public:
    explicit StringSink(std::string& target) : target_(target) {}
    void Write(const char* data, std::size_t size) override { target_.append(data, size); }

private:
    std::string& target_;
};

}  // namespace kestrin
