// A fresh directory per test, removed with everything in it afterwards, and
// the small file helpers the converter's tests need.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace kestrin::cli::test {

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The path of name inside the directory, as a string for argument lists.
    std::string operator/(std::string_view name) const { return (path_ / name).string(); }

    // The names of the entries, hidden ones included.
    std::set<std::string> Entries() const;

private:
    std::filesystem::path path_;
};

void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);

// Every regular file under folder, by its path relative to folder, with its
// bytes; links are listed as "-> TARGET" and not followed.
std::map<std::string, std::string> FilesUnder(const std::filesystem::path& folder);

// The writing end of a FIFO, opened once the converter has opened it to read
// (-1 if that does not happen within the hang limit).
int OpenFifoWhenRead(const std::string& fifo);

}  // namespace kestrin::cli::test
