// The folder --out-dir writes into. It is made if missing, as "mkdir -p"
// would, and opened once; everything below it is reached from that descriptor
// one folder at a time without following any link, so no page can be written
// outside it whatever was left inside it.
#pragma once

#include "UniqueFd.h"

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace kestrin::cli {

class OutputFolder {
public:
    // Throws std::system_error naming the folder that could not be made or opened.
    explicit OutputFolder(const std::string& name);

    int Fd() const { return fd_.Get(); }
    const struct stat& Status() const { return status_; }
    // How messages show a path inside it.
    std::string Shown(std::string_view relative) const;

private:
    std::string name_;
    UniqueFd fd_;
    struct stat status_ {};
};

// One thread's way down to the folders pages go in. It keeps the last folder
// open, since pages come mostly in runs from one folder.
class FolderCursor {
public:
    explicit FolderCursor(const OutputFolder& root) : root_(root) {}

    // The descriptor of folder (relative to the output folder, "" for itself),
    // made as needed; it stays open until the next call. Throws
    // std::system_error naming the folder on the way that failed.
    int Open(std::string_view folder);

private:
    const OutputFolder& root_;
    std::string path_;
    UniqueFd fd_;
};

}  // namespace kestrin::cli
