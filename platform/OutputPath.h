// Decides how an output path may be written. A regular file, or a name where
// no file exists yet, can be replaced by renaming a finished temporary over
// it. Anything else (a device such as /dev/full, a pipe, a socket, a
// directory) must be opened and written where it is: renaming over a device
// node would destroy it.
#pragma once

#include <sys/stat.h>

#include <string>

namespace kestrin {

struct OutputPath {
    enum class Kind { Absent, Regular, Special };

    Kind kind;
    // Where to write: the given path with ordinary symbolic links followed,
    // so replacing a linked file keeps the link.
    std::string path;
    struct stat status {};  // valid for Regular and Special
};

// Follows symbolic links one at a time. A link kept by /proc (such as
// /dev/stdout -> /proc/self/fd/1) names an open file rather than a path, so
// whatever it leads to is Special and written in place. Throws std::system_error
// under displayName.
OutputPath ResolveOutputPath(const std::string& path, const std::string& displayName);

}  // namespace kestrin
