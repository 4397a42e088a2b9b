// The readings of a cross-referenced site's sources, merged into its model.
// Each file's share of a reading and each symbol record is held once however
// many sources read it alike (every source that includes a header reads its
// references alike), so that merging costs what the distinct readings hold,
// not what every source repeats. Kept in the site's folder, it lets the next
// run over the same tree parse again only the sources whose inputs changed
// (the source, any header it read, its compile command, libclang, this
// program) and write, byte for byte, a clean run's site.
#pragma once

#include "SiteModel.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrin::cli {

// The folder of what a run keeps for the next, under the site's; in it, the
// readings (ReadingStore), the hash and stat of every file they read
// (InputHashes), and what the run wrote into the site (OutputLedger).
inline constexpr std::string_view kReadingsFolder = ".kestrin-cache";
inline constexpr std::string_view kReadingsName = ".kestrin-cache/readings";
inline constexpr std::string_view kInputHashesName = ".kestrin-cache/inputs";
inline constexpr std::string_view kLedgerName = ".kestrin-cache/site-files";

class ReadingStore {
public:
    ReadingStore() = default;
    ReadingStore(const ReadingStore&) = delete;
    ReadingStore& operator=(const ReadingStore&) = delete;

    // What Encoded() gave an earlier run, when made in the same context (the
    // tree's root, the tab rule, libclang, this program); else an empty
    // store. Bytes that are not whole are taken as none.
    ReadingStore(std::string kept, std::string_view context);

    // How a reading's inputs are checked: the hash of a file's bytes now, or
    // nullopt when it cannot be read.
    using HashOf = std::function<std::optional<std::uint64_t>(const std::string&)>;

    // The warning of the reading of source kept with these arguments (their
    // hash), if every file it read hashes as it did; nullopt otherwise. Only
    // readings found so, or put, in this run are merged and kept.
    std::optional<std::string> Find(const std::string& source, std::uint64_t arguments, const HashOf& hashOf);

    // Takes the reading of unit.path in place of any other. inputs: the hash
    // of each of unit.references.inputs, in order; nullopt keeps it for this
    // run's site only. Safe on many threads.
    void Put(const UnitResult& unit, const std::string& warning, std::uint64_t arguments,
             const std::optional<std::vector<std::uint64_t>>& inputs);

    // The tree's files the readings of paths walked.
    std::vector<std::string> WalkedFiles(const std::vector<std::string>& paths) const;

    // The site of the readings of paths, in that order: a symbol leads where
    // the best of them saw it, and each file takes the first reading of each
    // of its names (a source its own colours), so that the same sources make
    // the same site whatever thread read which, and whatever run.
    SiteModel Merge(std::string root, const std::vector<std::string>& paths) const;

    // The readings of paths (those that can be kept), for the next run.
    std::string Encoded(const std::vector<std::string>& paths) const;
    // Whether Encoded(paths) would keep what the store was made from.
    bool Unchanged(const std::vector<std::string>& paths) const;

private:
    struct Symbol {
        std::uint32_t usr;  // into usrs_
        std::string name;
        semantic::NameKind kind;
        std::string declaration;
        std::string file;
        std::uint32_t line;
        bool defined;
    };
    // A file's share of a reading, as a part holds it, but for what a
    // reference's symbol is: an id into usrs_, not into one reading's symbols.
    using File = semantic::FileReferences;
    struct Unit {
        bool read = false;
        KindOverlay overlay;
        std::vector<std::uint32_t> symbols;  // into symbols_, in the reading's order
        std::vector<std::uint32_t> files;    // into files_
        bool kept = false;                   // inputs known: the next run may take it
        std::uint64_t arguments = 0;
        std::string warning;
        std::vector<std::pair<std::uint32_t, std::uint64_t>> inputs;  // into paths_, with the hash
    };

    static std::string Encode(const Symbol& symbol);
    static std::string Encode(const File& file);
    static bool Same(const Symbol& a, const Symbol& b);
    static bool Same(const File& a, const File& b);
    // The id of item (whose Encode() hashes to hash) in table, added if it is not there yet.
    template <class Item>
    static std::uint32_t Intern(std::vector<Item>& table, std::vector<std::uint64_t>& hashes,
                                std::unordered_multimap<std::uint64_t, std::uint32_t>& ids, Item item,
                                std::uint64_t hash);
    // The maps by content of what a load brought, made when first needed.
    void Index();
    void Decode(std::string_view context);

    std::string context_;
    // The bytes loaded, and where each symbol record and file's share loaded
    // is in them: written again as they are while nothing renumbers them.
    std::string loaded_;
    std::vector<std::pair<std::size_t, std::size_t>> symbolSpans_;
    std::vector<std::pair<std::size_t, std::size_t>> fileSpans_;
    mutable std::mutex mutex_;  // Put and Find run on the readers' threads
    bool indexed_ = true;
    std::vector<std::string> usrs_;
    std::unordered_map<std::string, std::uint32_t> usrIds_;
    // Each symbol record and file's share once, with the hash of its Encode()
    // (kept with it, so that a load need not encode it all again), and by it.
    std::vector<Symbol> symbols_;
    std::vector<std::uint64_t> symbolHashes_;
    std::unordered_multimap<std::uint64_t, std::uint32_t> symbolIds_;
    std::vector<File> files_;
    std::vector<std::uint64_t> fileHashes_;
    std::unordered_multimap<std::uint64_t, std::uint32_t> fileIds_;
    std::vector<std::string> paths_;  // of inputs
    std::unordered_map<std::string, std::uint32_t> pathIds_;
    std::map<std::string, Unit> units_;  // by source
    std::set<std::string> current_;      // found or put in this run
    bool put_ = false;                   // a reading was put
};

}  // namespace kestrin::cli
