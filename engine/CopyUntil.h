// Copying text up to the first byte that needs handling, scanning and copying
// in the same pass, a vector at a time (32 bytes where the processor has
// AVX2). Used where most of the input passes through unchanged.
#pragma once

#include <cstddef>

namespace kestrin {

// Copies [source, source + size) to destination up to the first carriage
// return or tab; returns how many bytes were copied. destination has room
// for size bytes.
std::size_t CopyUntilCarriageReturnOrTab(const char* source, std::size_t size, char* destination);

}  // namespace kestrin
