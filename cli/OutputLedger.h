// What a run wrote into a cross-referenced site: each file with the key of
// what it was made from, the hash of its bytes, and what stat said of it once
// written. The next run makes again only the files whose key changed, writes
// only those whose bytes changed, and rewrites any file someone else touched
// since; the files no run makes any more are removed, as a clean run has none.
#pragma once

#include "FileStamp.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::cli {

class OutputLedger {
public:
    // kept: what Encoded() gave the last run, or empty (everything is written).
    explicit OutputLedger(std::string_view kept);

    // Whether relative, at name in folderFd, is as the last run left it and
    // was made from key: then it is kept as it is. Safe on many threads.
    bool Unchanged(int folderFd, const std::string& name, const std::string& relative, std::uint64_t key);
    // Whether it is as the last run left it and holds these bytes (hashed):
    // then it is kept as it is, now known as made from key.
    bool Holds(int folderFd, const std::string& name, const std::string& relative, std::uint64_t key,
               std::uint64_t bytes);
    // relative now holds the bytes hashed from key, as written.
    void Wrote(const std::string& relative, std::uint64_t key, std::uint64_t bytes, const struct stat& written);

    // What the last run wrote that this one neither wrote nor kept.
    std::vector<std::string> Dropped();
    // Whether relative, at name in folderFd, is as the last run left it: a
    // file someone else put there or changed since is not ours to remove.
    bool Ours(int folderFd, const std::string& name, const std::string& relative) const;

    // Every file this run wrote or kept, for the next.
    std::string Encoded();

private:
    struct Entry {
        std::uint64_t key = 0;
        std::uint64_t bytes = 0;
        FileStamp stamp;
    };
    // The last run's entry of relative if the file is still as it left it.
    const Entry* Intact(int folderFd, const std::string& name, const std::string& relative) const;

    std::map<std::string, Entry> kept_;
    std::mutex mutex_;
    std::map<std::string, Entry> now_;
};

}  // namespace kestrin::cli
