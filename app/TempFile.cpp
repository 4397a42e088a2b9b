#include "TempFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kestrin {

namespace {

constexpr int kNameAttempts = 100;

[[noreturn]] void ThrowSystemError(int error, const std::string& name) {
    throw std::system_error(error, std::generic_category(), name);
}

[[noreturn]] void ThrowReplaced(const std::string& path) {
    throw std::runtime_error(path + ": replaced by another file or link since this window created it; not used");
}

std::string RandomHex() {
    std::random_device device;
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(device()));
    return digits;
}

// O_EXCL with O_NOFOLLOW: fails on anything already at the path, a dangling link included.
int CreateExclusive(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
}

StdioFile Adopt(int fd, const char* mode, const std::string& path) {
    std::FILE* file = ::fdopen(fd, mode);
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        ThrowSystemError(error, path);
    }
    return StdioFile(file, path);
}

}  // namespace

std::string TempDirectory() {
    const char* directory = std::getenv("TMPDIR");
    return directory != nullptr && *directory != '\0' ? directory : "/tmp";
}

TempFile TempFile::Create(const std::string& directory, std::string_view stem, std::string_view suffix) {
    const std::string base = directory.ends_with('/') ? directory : directory + '/';
    int error = EEXIST;
    for (int attempt = 0; attempt < kNameAttempts && error == EEXIST; ++attempt) {
        std::string path = base + std::string(stem) + RandomHex() + std::string(suffix);
        const int fd = CreateExclusive(path);
        if (fd >= 0) return TempFile(std::move(path), fd);
        error = errno;
    }
    ThrowSystemError(error, "cannot create a temporary file in " + directory);
}

TempFile::TempFile(std::string path, int fd) : path_(std::move(path)) {
    Remember(fd);
    ::close(fd);
}

void TempFile::Remember(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        ThrowSystemError(error, path_);
    }
    device_ = info.st_dev;
    inode_ = info.st_ino;
}

int TempFile::OpenVerified(int access) const {
    // O_NONBLOCK: a FIFO planted at the path must not hang the window.
    const int fd = ::open(path_.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // What O_NOFOLLOW gives for a link and O_NONBLOCK for a FIFO nobody reads.
        if (errno == ELOOP || errno == ENXIO) ThrowReplaced(path_);
        ThrowSystemError(errno, path_);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        ThrowSystemError(error, path_);
    }
    if (!S_ISREG(info.st_mode) || info.st_dev != device_ || info.st_ino != inode_ || info.st_uid != ::geteuid()) {
        ::close(fd);
        ThrowReplaced(path_);
    }
    return fd;
}

StdioFile TempFile::OpenForWriting() {
    int fd = CreateExclusive(path_);
    if (fd >= 0) {
        Remember(fd);
    } else if (errno == EEXIST) {
        fd = OpenVerified(O_WRONLY);
        if (::ftruncate(fd, 0) != 0) {
            const int error = errno;
            ::close(fd);
            ThrowSystemError(error, path_);
        }
    } else {
        ThrowSystemError(errno, path_);
    }
    return Adopt(fd, "w", path_);
}

StdioFile TempFile::OpenForReading() const {
    return Adopt(OpenVerified(O_RDONLY), "r", path_);
}

}  // namespace kestrin
