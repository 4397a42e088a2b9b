#include "InterruptCleanup.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>

namespace kestrin {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Enough for every thread the converter may start, each writing one file.
constexpr int kSlots = 1024;

enum SlotState : int {
    kFree,     // nobody's
    kFilling,  // its thread is making the file, with the signals held back
    kCovered,  // (directoryFd, path) is to be removed on a signal
    kSwept,    // taken by the handler: the run is ending
};

struct Slot {
    std::atomic<int> state{kFree};
    // Written while kFilling by the slot's thread alone, read by the handler
    // only once it has moved the slot from kCovered to kSwept.
    int directoryFd = AT_FDCWD;
    const char* path = nullptr;
};
static_assert(std::atomic<int>::is_always_lock_free, "used from a signal handler");

Slot slots[kSlots];

// Only async-signal-safe calls: atomics on lock-free words, unlinkat, raise.
void SweepAndReraise(int signal) {
    for (Slot& slot : slots) {
        int state = slot.state.load();
        while (state != kSwept) {
            if (state == kFilling) {
                // Its thread is making the file and will cover it or let go.
                state = slot.state.load();
            } else if (slot.state.compare_exchange_weak(state, kSwept)) {
                if (state == kCovered) ::unlinkat(slot.directoryFd, slot.path, 0);
                break;
            }
        }
    }
    // SA_RESETHAND has put the default action back; the signal ends the
    // process once this handler returns.
    ::raise(signal);
}

void InstallHandlers() {
    for (const int signal : kSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = SweepAndReraise;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

sigset_t InterruptSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kSignals) sigaddset(&set, signal);
    return set;
}

// A handler is sweeping on another thread and will end the process.
[[noreturn]] void AwaitTheEnd() {
    for (;;) ::pause();
}

}  // namespace

int ReserveInterruptSlot() {
    static const bool installed = (InstallHandlers(), true);
    (void)installed;
    bool ending = false;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (slots[i].state.compare_exchange_strong(expected, kFilling)) return i;
        ending = ending || expected == kSwept;
    }
    if (ending) AwaitTheEnd();
    throw std::runtime_error("too many temporary files at once");
}

void CoverOnInterrupt(int slot, int directoryFd, const char* path) {
    slots[slot].directoryFd = directoryFd;
    slots[slot].path = path;
    slots[slot].state.store(kCovered);
}

void ReleaseInterruptSlot(int slot) {
    int state = slots[slot].state.load();
    while (state != kSwept)
        if (slots[slot].state.compare_exchange_weak(state, kFree)) return;
    // The handler may still be removing the file: directoryFd and path must
    // stay as they are until the process ends.
    AwaitTheEnd();
}

InterruptBlock::InterruptBlock() {
    const sigset_t set = InterruptSet();
    ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

InterruptBlock::~InterruptBlock() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace kestrin
