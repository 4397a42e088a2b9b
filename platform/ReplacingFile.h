// A file written under a temporary name in the directory of its final path
// and renamed over that path only once complete, so a failed run leaves the
// old file (or no file) in place and never a half-written one. The temporary
// is removed on every path that does not commit, interrupts included.
#pragma once

#include "UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <string_view>

namespace kestrin {

class ReplacingFile {
public:
    // path is taken relative to directoryFd (AT_FDCWD: the working directory)
    // and the temporary is made beside it. existing: the file at path that
    // will be replaced, or nullptr when there is none. The new file keeps its
    // permission bits and, where allowed, its owner; a new file gets 0666
    // less the umask. Errors name displayName. The temporary is called
    // temporaryStem and six random characters, so a leftover from a crash
    // tells which program left it. directoryFd must stay open until the file
    // is committed or destroyed.
    ReplacingFile(int directoryFd, std::string path, std::string displayName, const struct stat* existing,
                  std::string_view temporaryStem);
    ReplacingFile(std::string path, std::string displayName, const struct stat* existing,
                  std::string_view temporaryStem)
        : ReplacingFile(AT_FDCWD, std::move(path), std::move(displayName), existing, temporaryStem) {}
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    int Fd() const { return file_.Get(); }

    // Closes the temporary and renames it over the final path.
    void Commit();

private:
    void CreateTemporary(mode_t mode);
    void Discard();

    int directoryFd_;
    std::string path_;
    std::string displayName_;
    std::string temporaryPath_;
    UniqueFd file_;
    int interruptSlot_ = -1;  // held while the temporary exists and is ours to remove
};

}  // namespace kestrin
