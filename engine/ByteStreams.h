// Where the engine's bytes come from and go to. A source fills a caller's
// buffer in large chunks; a sink takes large chunks. Failures are thrown as
// std::system_error whose message names the file.
#pragma once

#include <cstddef>

namespace kestrin {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills up to capacity bytes; returns 0 only at the end of the input.
    virtual std::size_t Read(char* buffer, std::size_t capacity) = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes all size bytes or throws.
    virtual void Write(const char* data, std::size_t size) = 0;
};

}  // namespace kestrin
