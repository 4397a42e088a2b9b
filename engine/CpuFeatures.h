// What the processor running us can do beyond the baseline the program is
// built for, asked once. Code that uses more goes through these checks, so
// the program runs on any x86-64 (and builds elsewhere without them).
#pragma once

namespace kestrin {

// True on x86-64 processors with AVX2 (32-byte vectors).
bool HasAvx2();

}  // namespace kestrin
