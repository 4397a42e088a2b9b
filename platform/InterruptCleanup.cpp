#include "InterruptCleanup.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace kestrin {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<const char*> registeredPath{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free, "read from a signal handler");

void RemoveAndReraise(int signal) {
    if (const char* path = registeredPath.load()) ::unlink(path);
    // SA_RESETHAND has put the default action back.
    ::raise(signal);
}

void InstallHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (const int signal : kSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = RemoveAndReraise;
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

}  // namespace

void RemoveOnInterrupt(const char* path) {
    InstallHandlers();
    registeredPath.store(path);
}

void ForgetOnInterrupt() { registeredPath.store(nullptr); }

InterruptBlock::InterruptBlock() {
    const sigset_t set = InterruptSet();
    ::sigprocmask(SIG_BLOCK, &set, &previous_);
}

InterruptBlock::~InterruptBlock() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace kestrin
