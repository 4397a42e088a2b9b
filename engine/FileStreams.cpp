#include "FileStreams.h"

#include <cerrno>
#include <system_error>

namespace kestrin {

namespace {

[[noreturn]] void Fail(int error, const std::string& name) {
    throw std::system_error(error != 0 ? error : EIO, std::generic_category(), name);
}

}  // namespace

std::size_t FileSource::Read(char* buffer, std::size_t capacity) {
    errno = 0;
    const std::size_t got = std::fread(buffer, 1, capacity, file_);
    if (got == 0 && std::ferror(file_)) Fail(errno, name_);
    return got;
}

void FileSink::Write(const char* data, std::size_t size) {
    // Flushed at once so that a full disk is reported by the write that hit it.
    errno = 0;
    if (std::fwrite(data, 1, size, file_) != size || std::fflush(file_) != 0) Fail(errno, name_);
}

}  // namespace kestrin
