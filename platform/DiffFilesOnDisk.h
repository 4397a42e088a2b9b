// The whole files a diff names, for colouring its sides as the files are
// coloured: git's objects (when git is installed and the folder is in a
// repository), and the files under a folder. What the diff names reaches
// nothing else: a path must be relative, without "..", and no part of it a
// symbolic link, so nothing outside the folder is read; only regular files
// (and objects) up to kMaxSize are read; and git runs as "git cat-file blob
// ID" with ID hexadecimal digits alone, nothing of the diff in a command.
// Whatever is read only colours the diff's own lines, once the engine has
// seen that they stand in it.
#pragma once

#include "DiffSides.h"

#include <cstddef>
#include <optional>
#include <string>

namespace kestrin {

class DiffFilesOnDisk : public DiffFileSource {
public:
    static constexpr std::size_t kMaxSize = std::size_t{64} * 1024 * 1024;

    explicit DiffFilesOnDisk(std::string folder = ".") : folder_(std::move(folder)) {}
    std::optional<std::string> Read(const std::string& path, const std::string& object) const override;

private:
    std::optional<std::string> ReadFile(const std::string& path) const;
    std::optional<std::string> ReadObject(const std::string& object) const;

    std::string folder_;
};

}  // namespace kestrin
