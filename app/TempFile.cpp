/*
 * Creates files under random names and later reopens them as C streams, remembering the path with
 * the device and inode numbers of the file made there. Creating a file records that identity, and
 * reopening an existing one compares it with what the path opens now before a stream is built.
 * Nothing here deletes the file, so it outlives its object.
 */
#include "TempFile.h"

#include "SystemError.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrin {

namespace {

constexpr int kNameAttempts = 100;

[[noreturn]] void ThrowReplaced(const std::string& path) {
    throw std::runtime_error(path + ": replaced by another file or link since this window created it; not used");
}

std::string RandomHex() {
    std::random_device device;
    // Eight digits and the closing NUL; %08X pads, so 0x2A gives "0000002A".
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(device()));
    return digits;
}

// O_EXCL with O_NOFOLLOW: fails on anything already at the path, a dangling link included.
UniqueFd CreateExclusive(const std::string& path) {
    return UniqueFd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
}

StdioFile Adopt(UniqueFd fd, const char* mode, const std::string& path) {
    // Until fdopen succeeds, fd still owns the descriptor and closes it on a throw; Release() then
    // leaves the stream as its one owner.
    std::FILE* file = ::fdopen(fd.Get(), mode);
    if (file == nullptr) ThrowErrno(path);
    fd.Release();
    return StdioFile(file, path);
}

}  // namespace

std::string TempDirectory() {
    const char* directory = std::getenv("TMPDIR");
    return directory != nullptr && *directory != '\0' ? directory : "/tmp";
}

TempFile TempFile::Create(const std::string& directory, std::string_view stem, std::string_view suffix) {
    const std::string base = directory.ends_with('/') ? directory : directory + '/';
    // Starting as EEXIST lets the loop begin. Only a taken name leads to another try; another
    // error, such as a missing directory, ends the loop at once and is the one reported.
    int error = EEXIST;
    for (int attempt = 0; attempt < kNameAttempts && error == EEXIST; ++attempt) {
        std::string path = base + std::string(stem) + RandomHex() + std::string(suffix);
        const UniqueFd fd = CreateExclusive(path);
        if (fd.Valid()) return TempFile(std::move(path), fd);
        error = errno;
    }
    ThrowSystemError(error, "cannot create a temporary file in " + directory);
}

TempFile::TempFile(std::string path, const UniqueFd& fd) : path_(std::move(path)) { Remember(fd); }

void TempFile::Remember(const UniqueFd& fd) {
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) ThrowErrno(path_);
    device_ = info.st_dev;
    inode_ = info.st_ino;
}

UniqueFd TempFile::OpenVerified(int access) const {
    // O_NONBLOCK: a FIFO planted at the path must not hang the window.
    UniqueFd fd(::open(path_.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        // What O_NOFOLLOW gives for a link and O_NONBLOCK for a FIFO nobody reads.
        if (errno == ELOOP || errno == ENXIO) ThrowReplaced(path_);
        ThrowErrno(path_);
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) ThrowErrno(path_);
    // The device and inode numbers identify a file only as a pair, since inode numbers repeat
    // across file systems.
    if (!S_ISREG(info.st_mode) || info.st_dev != device_ || info.st_ino != inode_ || info.st_uid != ::geteuid())
        ThrowReplaced(path_);
    return fd;
}

StdioFile TempFile::OpenForWriting() {
    UniqueFd fd = CreateExclusive(path_);
    if (fd.Valid()) {
        // The new file has its own inode, so without this the next OpenVerified() would refuse it.
        Remember(fd);
    } else if (errno == EEXIST) {
        fd = OpenVerified(O_WRONLY);
        // Emptied only once verified; O_TRUNC in the open would already have emptied whatever file
        // the path named.
        if (::ftruncate(fd.Get(), 0) != 0) ThrowErrno(path_);
    } else {
        ThrowErrno(path_);
    }
    return Adopt(std::move(fd), "w", path_);
}

StdioFile TempFile::OpenForReading() const { return Adopt(OpenVerified(O_RDONLY), "r", path_); }

}  // namespace kestrin
