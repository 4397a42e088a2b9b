// What a conversion into --out-dir is about: every input given, and every C
// or C++ file under the inputs that are folders, each with the page it gets.
#pragma once

#include <sys/stat.h>

#include <compare>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kestrin::cli {

// Which file a name leads to: two names of one file are converted once.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    auto operator<=>(const FileIdentity&) const = default;
};

inline FileIdentity IdentityOf(const struct stat& status) { return {status.st_dev, status.st_ino}; }

struct TreeEntry {
    enum class Kind {
        File,      // a source: converted, or failed
        Folder,    // a folder that could not be read (always failed)
        SameFile,  // another name of a file converted under another page
    };

    Kind kind = Kind::File;
    std::string page;    // under the output folder; a file's page adds ".html"
    std::string source;  // the name it was found under, as messages show it
    std::uint64_t size = 0;
    std::string failure;  // "NAME: cause" when it is not converted; empty otherwise
    std::string sameAs;   // SameFile: the page of the name that is converted

    bool ToConvert() const { return kind == Kind::File && failure.empty(); }
};

struct SourceTree {
    std::vector<TreeEntry> entries;  // sorted by page
    std::set<FileIdentity> sources;  // every file to convert: no page may replace one
};

// Whether a name in a folder is one to convert: .c .h .cc .cpp .cxx .hh .hpp
// .hxx or .inl, in any case.
bool IsSourceName(std::string_view name);

// Takes the inputs in the order given. An input is followed wherever it
// leads; inside folders, links to files are followed and links to folders
// are not, the folders are read in byte order of their names, and the output
// folder is passed over. Each failure (an input that is not there, a folder
// that cannot be read, a link to nothing, two files meant for one page) is
// recorded and passed to report, "NAME: cause". The folders are read on up
// to threads threads, and what they hold decided in order.
SourceTree GatherSources(const std::vector<std::string>& inputs, const struct stat& outputFolder, std::size_t threads,
                         const std::function<void(const std::string&)>& report);

}  // namespace kestrin::cli
