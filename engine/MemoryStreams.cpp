/*
 * Serves bytes from memory piece by piece, each Read dropping what it copied from the front.
 * ReadAll goes on until a Read returns 0, so short reads do not end it.
 */
#include "MemoryStreams.h"

#include <algorithm>
#include <cstring>

namespace kestrin {

std::size_t MemorySource::Read(char* buffer, std::size_t capacity) {
    const std::size_t size = std::min({capacity, maxRead_, rest_.size()});
    std::memcpy(buffer, rest_.data(), size);
    rest_.remove_prefix(size);
    return size;
}

std::string ReadAll(ByteSource& source) {
    std::string bytes;
    char chunk[64 * 1024];
    while (const std::size_t got = source.Read(chunk, sizeof chunk)) bytes.append(chunk, got);
    return bytes;
}

}  // namespace kestrin
