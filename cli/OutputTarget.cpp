#include "OutputTarget.h"

#include "CommandLine.h"
#include "OutputPath.h"
#include "SystemError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace kestrin::cli {

namespace {

// The output's status, once it is known not to be the input file itself.
struct stat StatusUnlessInput(int outputFd, const std::string& outputName, const InputFile& input) {
    struct stat output {};
    if (::fstat(outputFd, &output) != 0) ThrowErrno(outputName);
    const struct stat& source = input.Status();
    if (S_ISREG(output.st_mode) && output.st_dev == source.st_dev && output.st_ino == source.st_ino)
        throw std::runtime_error(input.Name() + ": input file is output file");
    return output;
}

}  // namespace

OutputTarget::OutputTarget(const std::string& name, const InputFile& input) {
    if (name == kStandardStream) {
        name_ = "standard output";
        fd_ = STDOUT_FILENO;
        StatusUnlessInput(fd_, name_, input);
        return;
    }
    name_ = name;
    const OutputPath resolved = ResolveOutputPath(name, name_);
    if (resolved.kind == OutputPath::Kind::Special) {
        OpenInPlace(resolved.path, input);
        return;
    }
    replacing_.emplace(resolved.path, name_, resolved.kind == OutputPath::Kind::Regular ? &resolved.status : nullptr,
                       ".kestrin-convert.");
    fd_ = replacing_->Fd();
}

void OutputTarget::OpenInPlace(const std::string& path, const InputFile& input) {
    // No O_CREAT: the file exists, and a name that vanished meanwhile should
    // not turn into a plain file here. No O_TRUNC until the input check passed.
    inPlace_ = UniqueFd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (!inPlace_.Valid()) ThrowErrno(name_);
    fd_ = inPlace_.Get();
    const struct stat status = StatusUnlessInput(fd_, name_, input);
    // A regular file reached through /proc (as /dev/stdout can be) is rewritten
    // from the start, as opening it with O_TRUNC would.
    if (S_ISREG(status.st_mode) && ::ftruncate(fd_, 0) != 0) ThrowErrno(name_);
}

void OutputTarget::Commit() {
    if (replacing_) {
        replacing_->Commit();
    } else if (inPlace_.Valid() && inPlace_.Close() != 0) {
        ThrowErrno(name_);
    }
}

}  // namespace kestrin::cli
