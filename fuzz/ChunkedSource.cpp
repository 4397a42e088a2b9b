/*
 * Copies the next piece of memory into the caller's buffer; zero comes back once nothing is left.
 */
#include "ChunkedSource.h"

#include <algorithm>
#include <cstring>

namespace kestrin::fuzz {

std::size_t ChunkedSource::Read(char* buffer, std::size_t capacity) {
    const std::size_t size = std::min({capacity, chunk_, rest_.size()});
    std::memcpy(buffer, rest_.data(), size);
    rest_.remove_prefix(size);
    return size;
}

}  // namespace kestrin::fuzz
