#include "ReplacingFile.h"

#include "InterruptCleanup.h"
#include "SystemError.h"

#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <utility>

namespace kestrin {

namespace {

constexpr std::string_view kRandomPart = "XXXXXX";

std::string TemporaryTemplateBeside(const std::string& path, std::string_view stem) {
    const std::size_t slash = path.find_last_of('/');
    const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return directory + std::string(stem) + std::string(kRandomPart);
}

// Fills the template's last characters as mkstemp does. The name only has to
// be new: O_EXCL makes the file ours whatever it is.
void FillRandomPart(std::string& name) {
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::atomic<unsigned> calls{0};
    unsigned char bytes[kRandomPart.size()];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // No entropy yet (early boot): vary by process and call instead.
        unsigned value = static_cast<unsigned>(::getpid()) * 2654435761u + calls++ * 40503u;
        for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(value >>= 5);
    }
    const std::size_t start = name.size() - kRandomPart.size();
    for (std::size_t i = 0; i < kRandomPart.size(); ++i) name[start + i] = kLetters[bytes[i] % kLetters.size()];
}

}  // namespace

ReplacingFile::ReplacingFile(int directoryFd, std::string path, std::string displayName, const struct stat* existing,
                             std::string_view temporaryStem)
    : directoryFd_(directoryFd),
      path_(std::move(path)),
      displayName_(std::move(displayName)),
      temporaryPath_(TemporaryTemplateBeside(path_, temporaryStem)) {
    // Replacing is not a way round a write-protected file: fail as writing it would.
    if (existing != nullptr && ::faccessat(directoryFd_, path_.c_str(), W_OK, AT_EACCESS) != 0)
        ThrowErrno(displayName_);
    // A new file gets 0666 less the umask from the kernel itself: reading the
    // umask means setting it, which other threads making files would see.
    CreateTemporary(existing != nullptr ? 0600 : 0666);
    if (existing == nullptr) return;
    try {
        // Root keeps the owner and group, a member of the file's group keeps the
        // group; failing both, the new file is ours, as with any rewrite.
        [[maybe_unused]] const bool kept = ::fchown(file_.Get(), existing->st_uid, existing->st_gid) == 0 ||
                                           ::fchown(file_.Get(), static_cast<uid_t>(-1), existing->st_gid) == 0;
        if (::fchmod(file_.Get(), existing->st_mode & 07777) != 0) ThrowErrno(displayName_);
    } catch (...) {
        Discard();
        throw;
    }
}

ReplacingFile::~ReplacingFile() { Discard(); }

// The file is made and covered against interrupts with no gap in between.
void ReplacingFile::CreateTemporary(mode_t mode) {
    constexpr int kAttempts = 100;
    InterruptBlock block;
    const int slot = ReserveInterruptSlot();
    for (int attempt = 0; attempt < kAttempts && !file_.Valid(); ++attempt) {
        FillRandomPart(temporaryPath_);
        file_ = UniqueFd(
            ::openat(directoryFd_, temporaryPath_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
        if (!file_.Valid() && errno != EEXIST) break;
    }
    if (!file_.Valid()) {
        const int error = errno;
        ReleaseInterruptSlot(slot);
        ThrowSystemError(error, displayName_);
    }
    CoverOnInterrupt(slot, directoryFd_, temporaryPath_.c_str());
    interruptSlot_ = slot;
}

void ReplacingFile::Commit() {
    if (file_.Close() != 0) ThrowErrno(displayName_);
    if (::renameat(directoryFd_, temporaryPath_.c_str(), directoryFd_, path_.c_str()) != 0) ThrowErrno(displayName_);
    ReleaseInterruptSlot(std::exchange(interruptSlot_, -1));
}

void ReplacingFile::Discard() {
    if (interruptSlot_ < 0) return;
    file_.Close();
    ::unlinkat(directoryFd_, temporaryPath_.c_str(), 0);
    ReleaseInterruptSlot(std::exchange(interruptSlot_, -1));
}

}  // namespace kestrin
