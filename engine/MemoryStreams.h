// Byte sources and sinks over memory.
#pragma once

#include "ByteStreams.h"

#include <limits>
#include <string>
#include <string_view>

namespace kestrin {

class MemorySource : public ByteSource {
public:
    // maxRead caps what one Read hands out, as a pipe would; tests use it to
    // put buffer boundaries anywhere.
    explicit MemorySource(std::string_view bytes, std::size_t maxRead = std::numeric_limits<std::size_t>::max())
        : rest_(bytes), maxRead_(maxRead) {}
    std::size_t Read(char* buffer, std::size_t capacity) override;

private:
    std::string_view rest_;
    std::size_t maxRead_;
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
