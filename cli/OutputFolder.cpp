/*
 * Makes and opens the output root, then walks down to page folders by descriptor. OutputFolder
 * holds the root open; FolderCursor::Open starts there and hands each path component to
 * OpenInside, which works relative to the parent just reached. A cursor refers to its root, which
 * must outlive it, and has no lock around the folder it remembers.
 */
#include "OutputFolder.h"

#include "PagePath.h"
#include "SystemError.h"

#include <fcntl.h>

#include <cerrno>
#include <stdexcept>

namespace kestrin::cli {

namespace {

constexpr mode_t kFolderMode = 0777;  // less the umask

// Each missing folder along name, as "mkdir -p" makes them.
void MakeFolders(const std::string& name) {
    // Searching from 1 skips a leading slash: "/a/b" makes "/a", then, with no slash left, the
    // whole name.
    for (std::size_t slash = name.find('/', 1);; slash = name.find('/', slash + 1)) {
        const std::string prefix = name.substr(0, slash);
        // EEXIST may also mean a plain file; the O_DIRECTORY open in the constructor rejects that.
        if (::mkdir(prefix.c_str(), kFolderMode) != 0 && errno != EEXIST) ThrowErrno(prefix);
        if (slash == std::string::npos) return;
    }
}

// The folder name inside parent, made if missing, never through a link.
UniqueFd OpenInside(int parent, const std::string& name, const std::string& shown) {
    auto open = [&] { return UniqueFd(::openat(parent, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)); };
    UniqueFd folder = open();
    if (!folder.Valid() && errno == ENOENT) {
        // Another thread may make it first.
        if (::mkdirat(parent, name.c_str(), kFolderMode) != 0 && errno != EEXIST) ThrowErrno(shown);
        folder = open();
    }
    if (folder.Valid()) return folder;
    // Saved because fstatat may overwrite errno. A link and a plain file can both give ENOTDIR, so
    // the stat tells them apart.
    const int error = errno;
    struct stat status {};
    if (error == ENOTDIR && ::fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(status.st_mode))
        throw std::runtime_error(shown + ": is a link, and links are not followed inside the output folder");
    ThrowSystemError(error, shown);
}

}  // namespace

OutputFolder::OutputFolder(const std::string& name) : name_(name) {
    MakeFolders(name_);
    // O_PATH: a folder we may write into but not list is still fine.
    fd_ = UniqueFd(::open(name_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!fd_.Valid() || ::fstat(fd_.Get(), &status_) != 0) ThrowErrno(name_);
}

std::string OutputFolder::Shown(std::string_view relative) const { return JoinPath(name_, relative); }

int FolderCursor::Open(std::string_view folder) {
    if (folder.empty()) return root_.Fd();
    if (fd_.Valid() && path_ == folder) return fd_.Get();
    // Forgotten before the walk, so a throw halfway leaves no stale path_ to match next time.
    fd_ = UniqueFd();
    path_.clear();
    UniqueFd current;
    std::string walked;
    while (!folder.empty()) {
        const std::size_t slash = folder.find('/');
        const std::string name(folder.substr(0, slash));
        folder.remove_prefix(slash == std::string_view::npos ? folder.size() : slash + 1);
        walked = walked.empty() ? name : JoinPath(walked, name);
        // The child is opened while current still holds its parent, which is replaced only
        // afterwards.
        current = OpenInside(current.Valid() ? current.Get() : root_.Fd(), name, root_.Shown(walked));
    }
    fd_ = std::move(current);
    path_ = std::move(walked);
    return fd_.Get();
}

}  // namespace kestrin::cli
