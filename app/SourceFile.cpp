/*
 * Turns a path into the editor's text in two steps: the file's bytes are read whole into memory,
 * then decoded. Each failure leaves as an exception that starts with the path, so the caller gets
 * either the full text or a message to show.
 */
#include "SourceFile.h"

#include "FdStreams.h"
#include "SystemError.h"
#include "TextDecoding.h"
#include "UniqueFd.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace kestrin {

namespace {

[[noreturn]] void ThrowUnreadable(const std::string& name, const char* reason) {
    throw std::runtime_error(name + ": " + reason);
}

// The whole file; stops at the first NUL byte, so a large binary is not read to its end.
std::string ReadTextBytes(const std::string& path, const std::string& name) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.Valid()) ThrowErrno(name);

    struct stat info {};
    // Asked of the open descriptor, not the path, so the kind checked is that of the very file
    // read below.
    if (::fstat(file.Get(), &info) != 0) ThrowErrno(name);
    if (S_ISDIR(info.st_mode)) ThrowSystemError(EISDIR, name);
    if (!S_ISREG(info.st_mode)) ThrowUnreadable(name, "not a regular file");

    std::string bytes;
    // The size is only a hint: the loop reads until Read gives 0, even if the file has grown.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    FdSource source(file.Get(), name);
    char chunk[64 * 1024];
    while (const std::size_t got = source.Read(chunk, sizeof chunk)) {
        const std::string_view piece(chunk, got);
        if (piece.find('\0') != std::string_view::npos)
            ThrowUnreadable(name, "holds NUL bytes; a binary file is not source text");
        bytes.append(piece);
    }
    return bytes;
}

}  // namespace

QString ReadSourceFile(const QString& path) {
    const std::string name = path.toStdString();
    // The path takes two forms: UTF-8 for messages, the file system's encoding for opening.
    const std::string bytes = ReadTextBytes(QFile::encodeName(path).toStdString(), name);
    std::optional<QString> text = DecodeSourceText(bytes);
    if (!text) ThrowUnreadable(name, "neither UTF-8 nor CP949 text");
    return *std::move(text);
}

}  // namespace kestrin
