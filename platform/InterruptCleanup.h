// Removes the temporary output when the run is ended by SIGINT, SIGTERM or
// SIGHUP, then lets the signal end the process as it would have. Signals the
// caller already ignores stay ignored.
#pragma once

#include <signal.h>

namespace kestrin {

// While registered, path (which must stay valid) is unlinked on those signals.
// At most one path is registered at a time.
void RemoveOnInterrupt(const char* path);
void ForgetOnInterrupt();

// Holds those signals back for its lifetime, then restores the mask it found,
// so that a file can be created and registered with no gap in between.
class InterruptBlock {
public:
    InterruptBlock();
    ~InterruptBlock();
    InterruptBlock(const InterruptBlock&) = delete;
    InterruptBlock& operator=(const InterruptBlock&) = delete;

private:
    sigset_t previous_;
};

}  // namespace kestrin
