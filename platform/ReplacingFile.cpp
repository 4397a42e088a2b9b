#include "ReplacingFile.h"

#include "InterruptCleanup.h"
#include "SystemError.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

namespace kestrin {

namespace {

std::string TemporaryTemplateBeside(const std::string& path, std::string_view stem) {
    const std::size_t slash = path.find_last_of('/');
    const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return directory + std::string(stem) + "XXXXXX";
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string path, std::string displayName, const struct stat* existing,
                             std::string_view temporaryStem)
    : path_(std::move(path)),
      displayName_(std::move(displayName)),
      temporaryPath_(TemporaryTemplateBeside(path_, temporaryStem)) {
    // Replacing is not a way round a write-protected file: fail as writing it would.
    if (existing != nullptr && ::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0)
        ThrowErrno(displayName_);
    {
        InterruptBlock block;
        file_ = UniqueFd(::mkostemp(temporaryPath_.data(), O_CLOEXEC));
        if (!file_.Valid()) ThrowErrno(displayName_);
        pending_ = true;
        RemoveOnInterrupt(temporaryPath_.c_str());
    }
    try {
        if (existing != nullptr) {
            // Root keeps the owner and group, a member of the file's group keeps the
            // group; failing both, the new file is ours, as with any rewrite.
            [[maybe_unused]] const bool kept =
                ::fchown(file_.Get(), existing->st_uid, existing->st_gid) == 0 ||
                ::fchown(file_.Get(), static_cast<uid_t>(-1), existing->st_gid) == 0;
        }
        const mode_t mode = existing != nullptr ? existing->st_mode & 07777 : NewFileMode();
        if (::fchmod(file_.Get(), mode) != 0) ThrowErrno(displayName_);
    } catch (...) {
        Discard();
        throw;
    }
}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::Commit() {
    if (file_.Close() != 0) ThrowErrno(displayName_);
    if (::rename(temporaryPath_.c_str(), path_.c_str()) != 0) ThrowErrno(displayName_);
    pending_ = false;
    ForgetOnInterrupt();
}

void ReplacingFile::Discard() {
    if (!pending_) return;
    file_.Close();
    ::unlink(temporaryPath_.c_str());
    pending_ = false;
    ForgetOnInterrupt();
}

}  // namespace kestrin
