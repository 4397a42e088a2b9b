// A file to read, opened and checked up front so that a missing, unreadable or
// directory input fails before any output is touched. "-" is standard input.
#pragma once

#include "UniqueFd.h"

#include <sys/stat.h>

#include <string>

namespace kestrin::cli {

class InputFile {
public:
    // Throws std::system_error "NAME: reason".
    explicit InputFile(const std::string& name);

    int Fd() const { return fd_; }
    // The name errors are reported under: the path, or "standard input".
    const std::string& Name() const { return name_; }
    const struct stat& Status() const { return status_; }

    // Reads everything that is left; for the small header and footer files.
    std::string ReadAll();

private:
    UniqueFd owned_;
    int fd_ = -1;
    std::string name_;
    struct stat status_ {};
};

}  // namespace kestrin::cli
