// A byte source over memory that hands out at most a few bytes per read, so
// that every buffer boundary in the streams above it is crossed often.
#pragma once

#include "ByteStreams.h"

#include <string_view>

namespace kestrin::fuzz {

class ChunkedSource : public ByteSource {
public:
    ChunkedSource(std::string_view bytes, std::size_t chunk) : rest_(bytes), chunk_(chunk) {}
    std::size_t Read(char* buffer, std::size_t capacity) override;

private:
    std::string_view rest_;
    std::size_t chunk_;
};

}  // namespace kestrin::fuzz
