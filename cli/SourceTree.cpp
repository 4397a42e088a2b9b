#include "SourceTree.h"

#include "PagePath.h"
#include "UniqueFd.h"

#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <system_error>
#include <utility>

namespace kestrin::cli {

namespace {

constexpr std::string_view kSourceExtensions[] = {"c", "h", "cc", "cpp", "cxx", "hh", "hpp", "hxx", "inl"};

bool SameLetters(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string Failure(int error, const std::string& name) {
    return std::system_error(error, std::generic_category(), name).what();
}

struct DirCloser {
    void operator()(DIR* stream) const { ::closedir(stream); }
};

// A folder's entries but "." and "..", with their types where the file
// system tells them (DT_UNKNOWN otherwise), sorted by name. Returns the error
// number on failure.
int ReadFolder(int folderFd, std::vector<std::pair<std::string, unsigned char>>& names) {
    const int own = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return errno;
    const std::unique_ptr<DIR, DirCloser> stream(::fdopendir(own));
    if (!stream) {
        const int error = errno;
        ::close(own);
        return error;
    }
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(stream.get());
        if (entry == nullptr) {
            if (errno != 0) return errno;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name, entry->d_type);
    }
    std::sort(names.begin(), names.end());
    return 0;
}

unsigned char TypeOf(mode_t mode) {
    if (S_ISDIR(mode)) return DT_DIR;
    if (S_ISREG(mode)) return DT_REG;
    if (S_ISLNK(mode)) return DT_LNK;
    return DT_UNKNOWN;  // nothing to convert
}

class Gatherer {
public:
    Gatherer(const struct stat& outputFolder, const std::function<void(const std::string&)>& report)
        : outputFolder_(IdentityOf(outputFolder)), report_(report) {}

    void AddInput(const std::string& input);
    SourceTree Finish();

private:
    void Walk(int folderFd, const std::string& source, const std::string& page);
    void Visit(int folderFd, const std::string& source, const std::string& page, const std::string& name,
               unsigned char type);
    void AddFile(const std::string& source, const std::string& page, const struct stat& status, bool linked);
    bool PageTaken(const std::string& page) const;
    std::string WhyTaken(const std::string& source, const std::string& page) const;
    void AddFailure(TreeEntry::Kind kind, const std::string& source, const std::string& page, std::string failure);

    FileIdentity outputFolder_;
    const std::function<void(const std::string&)>& report_;
    std::vector<TreeEntry> entries_;
    struct Converted {
        std::size_t entry;  // in entries_
        bool linked;        // its name is a symbolic link
    };
    std::map<FileIdentity, Converted> converted_;  // each file to convert
    std::map<std::string, std::string> sourceOf_;   // each page to write, and its source
    std::vector<FileIdentity> walking_;             // the folders from the input down to here
};

void Gatherer::AddInput(const std::string& input) {
    const std::string page = PagePathFor(input);
    struct stat status {};
    if (::stat(input.c_str(), &status) != 0) return AddFailure(TreeEntry::Kind::File, input, page, Failure(errno, input));
    struct stat name {};
    const bool linked = ::lstat(input.c_str(), &name) == 0 && S_ISLNK(name.st_mode);
    if (!S_ISDIR(status.st_mode)) return AddFile(input, page, status, linked);
    const UniqueFd folder(::open(input.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid()) return AddFailure(TreeEntry::Kind::Folder, input, page, Failure(errno, input));
    Walk(folder.Get(), input, page);
}

void Gatherer::Walk(int folderFd, const std::string& source, const std::string& page) {
    struct stat status {};
    if (::fstat(folderFd, &status) != 0) return AddFailure(TreeEntry::Kind::Folder, source, page, Failure(errno, source));
    // Without links followed, only a mount can bring a folder back inside itself.
    if (std::find(walking_.begin(), walking_.end(), IdentityOf(status)) != walking_.end()) return;
    std::vector<std::pair<std::string, unsigned char>> names;
    if (const int error = ReadFolder(folderFd, names); error != 0)
        return AddFailure(TreeEntry::Kind::Folder, source, page, Failure(error, source));
    walking_.push_back(IdentityOf(status));
    for (const auto& [name, type] : names) Visit(folderFd, source, page, name, type);
    walking_.pop_back();
}

void Gatherer::Visit(int folderFd, const std::string& folderSource, const std::string& folderPage,
                     const std::string& name, unsigned char type) {
    const std::string source = JoinPath(folderSource, name);
    const std::string page = folderPage.empty() ? name : JoinPath(folderPage, name);
    struct stat status {};
    if (type == DT_UNKNOWN) {
        // Gone since the folder was read: nothing to convert.
        if (::fstatat(folderFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return;
        type = TypeOf(status.st_mode);
    }
    if (type == DT_DIR) {
        const UniqueFd folder(::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder.Valid()) {
            // Turned into a link or a file since the folder was read: passed over as such.
            if (errno != ENOTDIR && errno != ELOOP) AddFailure(TreeEntry::Kind::Folder, source, page, Failure(errno, source));
            return;
        }
        if (::fstat(folder.Get(), &status) == 0 && IdentityOf(status) == outputFolder_) return;
        return Walk(folder.Get(), source, page);
    }
    if ((type != DT_REG && type != DT_LNK) || !IsSourceName(name)) return;
    // A link is followed here: to a file it is converted, to a folder passed over.
    if (::fstatat(folderFd, name.c_str(), &status, 0) != 0)
        return AddFailure(TreeEntry::Kind::File, source, page, Failure(errno, source));
    if (S_ISREG(status.st_mode)) AddFile(source, page, status, type == DT_LNK);
}

// A file met again under another name is converted once. Its page is named
// after the first name met, but after a real name rather than a link to it
// (png.h -> libpng16/png.h), whichever comes first.
void Gatherer::AddFile(const std::string& source, const std::string& page, const struct stat& status, bool linked) {
    const std::uint64_t size = S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
    const auto converted = converted_.find(IdentityOf(status));
    if (converted == converted_.end()) {
        if (PageTaken(page)) return AddFailure(TreeEntry::Kind::File, source, page, WhyTaken(source, page));
        converted_.emplace(IdentityOf(status), Converted{entries_.size(), linked});
        sourceOf_.emplace(page, source);
        entries_.push_back({TreeEntry::Kind::File, page, source, size, {}, {}});
        return;
    }
    const std::size_t first = converted->second.entry;
    const std::string firstPage = entries_[first].page;
    if (firstPage == page) return;
    if (!converted->second.linked || linked || PageTaken(page)) {
        entries_.push_back({TreeEntry::Kind::SameFile, page, source, 0, {}, firstPage});
        return;
    }
    // The real name takes the page over from the link met first.
    sourceOf_.erase(firstPage);
    sourceOf_.emplace(page, source);
    for (TreeEntry& entry : entries_)
        if (entry.kind == TreeEntry::Kind::SameFile && entry.sameAs == firstPage) entry.sameAs = page;
    const std::string firstSource = entries_[first].source;
    entries_[first] = {TreeEntry::Kind::File, page, source, size, {}, {}};
    entries_.push_back({TreeEntry::Kind::SameFile, firstPage, firstSource, 0, {}, page});
    converted->second.linked = false;
}

// Whether page is not to be had: it is the index's, or another file's.
bool Gatherer::PageTaken(const std::string& page) const {
    return page.empty() || page == "index" || sourceOf_.contains(page);
}

std::string Gatherer::WhyTaken(const std::string& source, const std::string& page) const {
    const auto taken = sourceOf_.find(page);
    return source + ": its page would take the place of " +
           (taken == sourceOf_.end() ? std::string("the index") : "the page of " + taken->second);
}

void Gatherer::AddFailure(TreeEntry::Kind kind, const std::string& source, const std::string& page,
                          std::string failure) {
    report_(failure);
    entries_.push_back({kind, page, source, 0, std::move(failure), {}});
}

SourceTree Gatherer::Finish() {
    // A page cannot be written where a folder of other pages must be: "x.c"
    // gives x.c.html, which a folder "x.c.html" of sources would also need.
    std::set<std::string> folders;
    for (const auto& [page, source] : sourceOf_)
        for (std::size_t slash = page.find('/'); slash != std::string::npos; slash = page.find('/', slash + 1))
            folders.insert(page.substr(0, slash));
    for (TreeEntry& entry : entries_) {
        if (!entry.ToConvert() || !folders.contains(entry.page + ".html")) continue;
        entry.failure = entry.source + ": its page would take the place of a folder of other pages";
        report_(entry.failure);
    }

    SourceTree tree;
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const TreeEntry& a, const TreeEntry& b) { return a.page < b.page; });
    tree.entries = std::move(entries_);
    for (const auto& [identity, converted] : converted_) tree.sources.insert(identity);
    return tree;
}

}  // namespace

bool IsSourceName(std::string_view name) {
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view extension = name.substr(dot + 1);
    return std::any_of(std::begin(kSourceExtensions), std::end(kSourceExtensions),
                       [&](std::string_view known) { return SameLetters(extension, known); });
}

SourceTree GatherSources(const std::vector<std::string>& inputs, const struct stat& outputFolder,
                         const std::function<void(const std::string&)>& report) {
    Gatherer gatherer(outputFolder, report);
    for (const std::string& input : inputs) gatherer.AddInput(input);
    return gatherer.Finish();
}

}  // namespace kestrin::cli
