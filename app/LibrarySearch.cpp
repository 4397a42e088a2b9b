/*
 * Gathers the folders to search from the environment, the loader's configuration and a fixed list,
 * then looks for the file in each until one has it. Only existence is tested; the file is never
 * opened.
 */
#include "LibrarySearch.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace kestrin {

namespace fs = std::filesystem;

namespace {

// Empty entries are dropped: "/a::/b" gives /a and /b.
void AddPathList(const char* list, std::vector<fs::path>& folders) {
    if (list == nullptr) return;
    std::stringstream words(list);
    for (std::string folder; std::getline(words, folder, ':');)
        if (!folder.empty()) folders.emplace_back(folder);
}

// The folders one ld.so.conf-style file names; "include PATTERN" is followed
// for patterns of the form FOLDER/*.conf, the only form Debian writes.
void AddConfiguredFolders(const fs::path& file, std::vector<fs::path>& folders, int depth = 0) {
    // A file that cannot be opened yields no lines and so adds no folders.
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        line.erase(std::find(line.begin(), line.end(), '#'), line.end());
        std::stringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        if (word != "include") {
            if (word.front() == '/') folders.emplace_back(word);
            continue;
        }
        std::string pattern;
        // The first file has depth 0, so includes are followed down to files at depth 3, whose own
        // includes are ignored. This ends the recursion when files include each other.
        if (depth > 2 || !(words >> pattern) || fs::path(pattern).filename() != "*.conf") continue;
        std::error_code error;
        std::vector<fs::path> included;
        // With an error code, a missing folder gives an empty loop instead of an exception.
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(pattern).parent_path(), error))
            if (entry.path().extension() == ".conf") included.push_back(entry.path());
        // Directory order is unspecified; sorting makes the search order repeatable.
        std::sort(included.begin(), included.end());
        for (const fs::path& next : included) AddConfiguredFolders(next, folders, depth + 1);
    }
}

}  // namespace

bool LoaderFinds(const std::string& file) {
    std::error_code error;
    // A relative path such as "./libx.so" is tested against the working directory, and no folder
    // is searched.
    if (file.find('/') != std::string::npos) return fs::exists(file, error);
    std::vector<fs::path> folders;
    AddPathList(std::getenv("LD_LIBRARY_PATH"), folders);
    AddConfiguredFolders("/etc/ld.so.conf", folders);
    for (const char* folder : {"/lib", "/usr/lib", "/lib64", "/usr/lib64"}) folders.emplace_back(folder);
    return std::any_of(folders.begin(), folders.end(),
                       [&](const fs::path& folder) { return fs::exists(folder / file, error); });
}

}  // namespace kestrin
