/*
 * Reads and writes a C stream through short-lived source and sink objects, while the object itself
 * keeps ownership; a moved-from object holds null.
 */
#include "StdioFile.h"

#include "FileStreams.h"
#include "MemoryStreams.h"
#include "SystemError.h"

#include <cerrno>
#include <utility>

namespace kestrin {

StdioFile::StdioFile(StdioFile&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), name_(std::move(other.name_)) {}

StdioFile::~StdioFile() {
    if (file_ != nullptr) std::fclose(file_);
}

std::string StdioFile::ReadAll() {
    FileSource source(file_, name_);
    return kestrin::ReadAll(source);
}

void StdioFile::WriteAll(std::string_view bytes) {
    FileSink sink(file_, name_);
    sink.Write(bytes.data(), bytes.size());
}

void StdioFile::Close() {
    // Cleared before fclose, so the destructor cannot close it again if this throws.
    std::FILE* file = std::exchange(file_, nullptr);
    if (file == nullptr) return;
    errno = 0;
    if (std::fclose(file) != 0) ThrowSystemError(errno != 0 ? errno : EIO, name_);
}

}  // namespace kestrin
