// The hash of each file a site's readings depend on, kept with what stat said
// of the file when it was hashed. A later run reads and hashes again only the
// files whose stat changed (size, times, inode), as build tools do, and any
// file changed so close to the run that kept it that stat cannot tell.
#pragma once

#include "FileStamp.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace kestrin::cli {

class InputHashes {
public:
    // kept: what Encoded() gave the last run, or empty (everything is hashed).
    explicit InputHashes(std::string_view kept);

    // The hash of path's bytes, once per run; nullopt when it cannot be read.
    // Safe on many threads.
    std::optional<std::uint64_t> HashOf(const std::string& path);

    // Every file asked for in this run with its hash and stat, for the next.
    std::string Encoded();

private:
    struct Entry {
        FileStamp stamp;
        std::uint64_t hash = 0;
    };

    std::uint64_t started_;          // when this run began, in nanoseconds
    std::uint64_t keptStarted_ = 0;  // when the run that kept kept_ began
    std::map<std::string, Entry> kept_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::optional<Entry>> now_;
};

}  // namespace kestrin::cli
