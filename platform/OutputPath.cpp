/*
 * Works out where output goes by looking at the path with lstat and, while it finds a symbolic
 * link, swapping in the link's target. The loop returns at a missing name, at anything that is not
 * a link, or at a link kept by /proc. Errors carry the display name, not the path reached so far.
 */
#include "OutputPath.h"

#include "SystemError.h"

#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace kestrin {

namespace {

// The directory part of a path, as dirname(3) gives it.
std::string DirectoryOf(std::string path) {
    auto dropTrailingSlashes = [&] {
        while (path.size() > 1 && path.back() == '/') path.pop_back();
    };
    dropTrailingSlashes();
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // "/x" keeps its slash and gives "/"; "a//b" is cut to "a/", which the second trim makes "a".
    path.resize(slash == 0 ? 1 : slash);
    dropTrailingSlashes();
    return path;
}

bool IsOnProcFileSystem(const std::string& directory) {
    struct statfs fs {};
    return ::statfs(directory.c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

std::string ReadLink(const std::string& path, const std::string& displayName) {
    std::vector<char> target(256);
    for (;;) {
        const ssize_t size = ::readlink(path.c_str(), target.data(), target.size());
        if (size < 0) ThrowErrno(displayName);
        // readlink cuts a long target without an error, so a full buffer is read again at twice
        // the size.
        if (static_cast<std::size_t>(size) < target.size()) return std::string(target.data(), size);
        target.resize(target.size() * 2);
    }
}

}  // namespace

OutputPath ResolveOutputPath(const std::string& path, const std::string& displayName) {
    // The kernel's own limit on links followed in one lookup.
    constexpr int kMaxLinks = 40;

    OutputPath result{OutputPath::Kind::Absent, path};
    for (int links = 0;; ++links) {
        if (::lstat(result.path.c_str(), &result.status) != 0) {
            // A dangling link ends here too, with the path already moved to its target.
            if (errno != ENOENT) ThrowErrno(displayName);
            // A missing directory on the way shows up when the file is created.
            result.kind = OutputPath::Kind::Absent;
            return result;
        }
        if (!S_ISLNK(result.status.st_mode)) {
            result.kind = S_ISREG(result.status.st_mode) ? OutputPath::Kind::Regular : OutputPath::Kind::Special;
            return result;
        }
        const std::string directory = DirectoryOf(result.path);
        if (IsOnProcFileSystem(directory)) {
            if (::stat(result.path.c_str(), &result.status) != 0) ThrowErrno(displayName);
            result.kind = OutputPath::Kind::Special;
            return result;
        }
        // Forty links are followed; a forty-first throws.
        if (links == kMaxLinks) ThrowSystemError(ELOOP, displayName);
        const std::string target = ReadLink(result.path, displayName);
        // A relative target counts from the link's own directory: "out/a" linking to "b" gives
        // "out/b".
        result.path = target.starts_with('/') ? target : directory + "/" + target;
    }
}

}  // namespace kestrin
