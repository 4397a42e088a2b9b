// The readings of a cross-referenced site's sources, kept in the site's
// folder for the next run over the same tree: that run parses again only
// the sources whose inputs changed (the source, any header it read, its
// compile command, libclang, this program), and takes the others' readings
// as they were, so that its site is byte for byte a clean run's.
#pragma once

#include "SiteModel.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kestrin::cli {

// The folder of the kept readings, under the site's.
inline constexpr std::string_view kReadingsFolder = ".kestrin-cache";

struct KeptReading {
    UnitResult unit;
    std::string warning;  // clang's, said again on every run
};

class ReadingCache {
public:
    // site: the site's folder. context: what every reading depends on
    // beside its own arguments and inputs (the tree's root, the tab rule,
    // the versions of libclang and of this program).
    ReadingCache(std::string site, std::string context);

    // The reading of source kept by an earlier run with these arguments,
    // when every file it read is as it was; nullopt otherwise (none kept,
    // or one unreadable: the source is parsed again).
    std::optional<KeptReading> Find(const std::string& source, const std::vector<std::string>& arguments);

    // What to keep for a reading just made, under EntryName(its source);
    // empty when it cannot be kept (an input already gone).
    std::string Entry(const UnitResult& unit, const std::string& warning, const std::vector<std::string>& arguments);

    // ".kestrin-cache/<hash of source>.kxr", under the site.
    static std::string EntryName(const std::string& source);

    // This program's own bytes, hashed: readings made by another build are not taken.
    static std::string ProgramIdentity();

private:
    std::uint64_t Key(const std::vector<std::string>& arguments) const;
    // The hash of a file's bytes, once per run; nullopt when it cannot be read.
    std::optional<std::uint64_t> HashOf(const std::string& path);

    std::string site_;
    std::string context_;
    std::mutex mutex_;
    std::map<std::string, std::optional<std::uint64_t>> hashes_;
};

}  // namespace kestrin::cli
