// Where the document goes: standard output, a device or pipe written in place,
// or a regular file replaced only once the document is complete.
#pragma once

#include "InputFile.h"
#include "ReplacingFile.h"
#include "UniqueFd.h"

#include <optional>
#include <string>

namespace kestrin::cli {

class OutputTarget {
public:
    // "-" is standard output. Refuses, before writing anything, to write in
    // place over the input itself, which would never end. Throws
    // std::system_error, or std::runtime_error for that refusal.
    OutputTarget(const std::string& name, const InputFile& input);

    int Fd() const { return fd_; }
    // The name errors are reported under: the path, or "standard output".
    const std::string& Name() const { return name_; }

    // Finishes the output: puts a replaced file into place, closes a device.
    void Commit();

private:
    void OpenInPlace(const std::string& path, const InputFile& input);

    std::string name_;
    int fd_ = -1;
    UniqueFd inPlace_;
    std::optional<ReplacingFile> replacing_;
};

}  // namespace kestrin::cli
