// Removes the temporary outputs when the run is ended by SIGINT, SIGTERM or
// SIGHUP, then lets the signal end the process as it would have. Signals the
// caller already ignores stay ignored.
//
// Several threads may each hold temporaries at once. The handler, on whichever
// thread it runs, sweeps a fixed table of slots: it removes the file of every
// slot that covers one, and takes every free slot, so that no file is started
// after it has passed. A slot being filled is waited for: its thread holds the
// signals back meanwhile, so the handler never waits on its own thread.
#pragma once

#include <signal.h>

namespace kestrin {

// Takes a free slot for a file about to be made. Call inside an InterruptBlock,
// make the file, then CoverOnInterrupt or ReleaseInterruptSlot before the
// block ends. Throws std::runtime_error if every slot is in use; when the run
// is being ended by a signal, waits for the end.
int ReserveInterruptSlot();

// From now on (directoryFd, path) is unlinked on those signals; both must stay
// valid until the slot is released.
void CoverOnInterrupt(int slot, int directoryFd, const char* path);

// The file was renamed or removed, or never made: the slot is free again.
void ReleaseInterruptSlot(int slot);

// Holds those signals back on this thread for its lifetime, then restores the
// mask it found, so that a file can be made and covered with no gap in between.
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
