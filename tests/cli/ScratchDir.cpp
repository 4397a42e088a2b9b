/*
 * Gives each test a directory of its own and helpers that write, read and list files. The
 * constructor creates the directory and the destructor opens up its folders before deleting it, so
 * tests may leave permissions removed. The helpers report failure by throwing, except the FIFO
 * one, which returns -1.
 */
#include "ScratchDir.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace kestrin::cli::test {

ScratchDir::ScratchDir() {
    // mkdtemp replaces the six X's in place, so the string must be writable, and it holds the real
    // name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrin-cli-test.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), pattern);
    path_ = pattern;
}

namespace {

// Tests take permissions away from folders in here, at any depth; give them
// back, each before looking inside it, so that everything can be removed.
void OpenUp(const std::filesystem::path& folder) {
    ::chmod(folder.c_str(), 0700);
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) OpenUp(entry.path());
}

}  // namespace

ScratchDir::~ScratchDir() {
    OpenUp(path_);
    std::error_code ignored;
    // The error_code form reports a failed removal without throwing, which would end the program
    // from a destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::set<std::string> ScratchDir::Entries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.insert(entry.path().filename());
    return names;
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, and flushing brings out errors
    // still held in the buffer, so one check covers all three.
    if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

std::map<std::string, std::string> FilesUnder(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string relative = entry.path().lexically_relative(folder).string();
        // Links are tested first because is_regular_file follows them and would list a link to a
        // file as the file itself.
        if (entry.is_symlink())
            files[relative] = "-> " + std::filesystem::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            files[relative] = ReadFile(entry.path().string());
    }
    return files;
}

int OpenFifoWhenRead(const std::string& fifo) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        // Without a reader, a non-blocking open for writing fails with ENXIO.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        // Non-blocking mode served only to detect the reader. It is cleared so that later writes
        // wait when the pipe is full.
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        // Only ENXIO is worth another try. Other errors, such as a missing path, return at once.
        if (errno != ENXIO || std::chrono::steady_clock::now() > giveUp) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace kestrin::cli::test
