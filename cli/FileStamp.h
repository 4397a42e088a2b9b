// What stat says of a file that changes whenever its bytes may have: its
// size, modification and change times, inode and device. A file whose stamp
// is as it was is taken as unchanged without reading it, as build tools do.
#pragma once

#include <sys/stat.h>

#include <cstdint>

namespace kestrin::cli {

struct FileStamp {
    std::uint64_t size = 0;
    std::uint64_t modified = 0;  // nanoseconds since the epoch
    std::uint64_t changed = 0;
    std::uint64_t inode = 0;
    std::uint64_t device = 0;

    bool operator==(const FileStamp&) const = default;

    static std::uint64_t Nanoseconds(const struct timespec& time) {
        return static_cast<std::uint64_t>(time.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(time.tv_nsec);
    }
    static FileStamp Of(const struct stat& status) {
        return {static_cast<std::uint64_t>(status.st_size), Nanoseconds(status.st_mtim), Nanoseconds(status.st_ctim),
                static_cast<std::uint64_t>(status.st_ino), static_cast<std::uint64_t>(status.st_dev)};
    }
};

}  // namespace kestrin::cli
