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

// How far a copy got: the bytes it read and those it wrote.
struct CopiedBytes {
    std::size_t read = 0;
    std::size_t written = 0;
};

// Copies from source (size bytes) to destination (room bytes), every tab as
// `blanks` blanks (1 to 16), up to the first carriage return or as far as the
// text and the room allow with 16 bytes of room to spare; the caller does
// the rest.
CopiedBytes CopyWideningTabs(const char* source, std::size_t size, char* destination, std::size_t room, int blanks);

}  // namespace kestrin
