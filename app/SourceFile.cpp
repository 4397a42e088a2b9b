#include "SourceFile.h"

#include "TextDecoding.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kestrin {

namespace {

// Closes the descriptor on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }

private:
    int fd_;
};

[[noreturn]] void ThrowSystemError(int error, const std::string& name) {
    throw std::system_error(error, std::generic_category(), name);
}

[[noreturn]] void ThrowUnreadable(const std::string& name, const char* reason) {
    throw std::runtime_error(name + ": " + reason);
}

// The whole file; stops at the first NUL byte, so a large binary is not read to its end.
std::string ReadTextBytes(const std::string& path, const std::string& name) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) ThrowSystemError(errno, name);

    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) ThrowSystemError(errno, name);
    if (S_ISDIR(info.st_mode)) ThrowSystemError(EISDIR, name);
    if (!S_ISREG(info.st_mode)) ThrowUnreadable(name, "not a regular file");

    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.Get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            ThrowSystemError(errno, name);
        }
        if (got == 0) return bytes;
        const std::string_view piece(chunk, static_cast<std::size_t>(got));
        if (piece.find('\0') != std::string_view::npos)
            ThrowUnreadable(name, "holds NUL bytes; a binary file is not source text");
        bytes.append(piece);
    }
}

}  // namespace

QString ReadSourceFile(const QString& path) {
    const std::string name = path.toStdString();
    const std::string bytes = ReadTextBytes(QFile::encodeName(path).toStdString(), name);
    std::optional<QString> text = DecodeSourceText(bytes);
    if (!text) ThrowUnreadable(name, "neither UTF-8 nor CP949 text");
    return *std::move(text);
}

}  // namespace kestrin
