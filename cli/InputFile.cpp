/*
 * Opens a named file or takes standard input, stats it and turns folders away, all in the
 * constructor; ReadAll then takes whatever the descriptor has left.
 */
#include "InputFile.h"

#include "CommandLine.h"
#include "FdStreams.h"
#include "MemoryStreams.h"
#include "SystemError.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kestrin::cli {

InputFile::InputFile(const std::string& name) {
    if (name == kStandardStream) {
        fd_ = STDIN_FILENO;
        name_ = "standard input";
    } else {
        // Only this branch fills owned_, so standard input's descriptor is never owned here.
        owned_ = UniqueFd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
        if (!owned_.Valid()) ThrowErrno(name);
        fd_ = owned_.Get();
        name_ = name;
    }
    if (::fstat(fd_, &status_) != 0) ThrowErrno(name_);
    // read() would say the same, but only once the output has been opened.
    if (S_ISDIR(status_.st_mode)) ThrowSystemError(EISDIR, name_);
}

std::string InputFile::ReadAll() {
    FdSource source(fd_, name_);
    return kestrin::ReadAll(source);
}

}  // namespace kestrin::cli
