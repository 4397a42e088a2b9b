// A folder tree read ahead of the decisions about it: each folder's entries
// that may matter to a conversion into --out-dir, with what the system says
// of them, read on several threads. What the entries become (pages, the
// same file under two names, failures) is decided afterwards, in order, by
// SourceTree.
#pragma once

#include "SourceTree.h"
#include "UniqueFd.h"

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace kestrin::cli {

struct FolderListing {
    struct Entry {
        enum class Kind {
            File,          // a source name leading to a regular file (status)
            FileFailed,    // a source name whose file could not be looked at (error)
            Folder,        // a folder (folder)
            FolderFailed,  // a folder that could not be opened (error)
        };
        Kind kind = Kind::File;
        std::string name;
        bool linked = false;  // File: the name is a symbolic link
        struct stat status {};
        int error = 0;
        std::unique_ptr<FolderListing> folder;
    };

    int error = 0;               // the folder could not be read: nothing else is set
    bool repeated = false;       // a mount brings it back inside itself: passed over
    std::vector<Entry> entries;  // in byte order of their names
};

// Reads the folder open at folder and everything under it on up to threads
// threads: links to folders are not followed, and the folder outputFolder
// is passed over.
std::unique_ptr<FolderListing> ListTree(UniqueFd folder, FileIdentity outputFolder, std::size_t threads);

}  // namespace kestrin::cli
