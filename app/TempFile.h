// A private temporary file. It is created at once, exclusively and readable
// by the user alone, and later reopened only while its path still names that
// very file: a link or file that someone plants in its place is refused, never
// written through. The POSIX calls stay behind this class.
#pragma once

#include "StdioFile.h"
#include "UniqueFd.h"

#include <string>
#include <string_view>
#include <sys/types.h>

namespace kestrin {

// Where temporary files go: TMPDIR, or /tmp when it is unset or empty.
std::string TempDirectory();

class TempFile {
public:
    TempFile() = default;  // names no file

    // Creates DIRECTORY/STEM<8 random upper-case hex digits>SUFFIX, mode 0600,
    // trying other numbers while the name is taken. Throws std::system_error
    // naming the directory and the reason when it gives no file.
    static TempFile Create(const std::string& directory, std::string_view stem, std::string_view suffix);

    bool IsValid() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }

    // Emptied and opened for writing. When the file has been removed meanwhile
    // (a temp cleaner), it is made anew at the same path, again exclusively.
    StdioFile OpenForWriting();
    StdioFile OpenForReading() const;

private:
    TempFile(std::string path, const UniqueFd& fd);

    void Remember(const UniqueFd& fd);
    UniqueFd OpenVerified(int access) const;

    std::string path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

}  // namespace kestrin
