/*
 * Gathers the files to convert from the inputs and gives each a page of its own. GatherSources
 * feeds the inputs one by one to a Gatherer, which walks folders, knows files by identity rather
 * than by name, and records failures as entries instead of stopping. Finish then looks for pages
 * that clash with folders, sorts the entries by page and hands them over, so it comes last and
 * once. IsSourceName stands apart and judges a name by its extension alone.
 */
#include "SourceTree.h"

#include "FolderListing.h"
#include "PagePath.h"
#include "UniqueFd.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <system_error>
#include <utility>

namespace kestrin::cli {

namespace {

// Lower case and without the dot, as IsSourceName compares them; case in the name itself does not
// matter.
constexpr std::string_view kSourceExtensions[] = {"c", "h", "cc", "cpp", "cxx", "hh", "hpp", "hxx", "inl"};

// Folds only A to Z, so the result does not depend on the locale. The sizes are compared first
// because std::equal reads as many characters of b as a has.
bool SameLetters(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string Failure(int error, const std::string& name) {
    return std::system_error(error, std::generic_category(), name).what();
}

// Keeps its state across all inputs, so a file reached through two of them is still converted
// once. The order of the inputs matters, since the first name met usually gives the page.
class Gatherer {
public:
    Gatherer(const struct stat& outputFolder, std::size_t threads,
             const std::function<void(const std::string&)>& report)
        : outputFolder_(IdentityOf(outputFolder)), threads_(threads), report_(report) {}

    void AddInput(const std::string& input);
    SourceTree Finish();

private:
    void Walk(const FolderListing& folder, const std::string& source, const std::string& page);
    void AddFile(const std::string& source, const std::string& page, const struct stat& status, bool linked);
    bool PageTaken(const std::string& page) const;
    std::string WhyTaken(const std::string& source, const std::string& page) const;
    void AddFailure(TreeEntry::Kind kind, const std::string& source, const std::string& page, std::string failure);

    FileIdentity outputFolder_;
    std::size_t threads_;  // to read folders on
    // A reference, not a copy: the function must outlive the Gatherer.
    const std::function<void(const std::string&)>& report_;
    std::vector<TreeEntry> entries_;
    // Holds an index rather than a pointer, as entries_ may move its elements when it grows. The
    // index stays right because entries are only appended or replaced in place until Finish sorts
    // them.
    struct Converted {
        std::size_t entry;  // in entries_
        bool linked;        // its name is a symbolic link
    };
    std::map<FileIdentity, Converted> converted_;  // each file to convert
    std::map<std::string, std::string> sourceOf_;  // each page to write, and its source
};

void Gatherer::AddInput(const std::string& input) {
    const std::string page = PagePathFor(input);
    // stat follows a link to what it names, while lstat below looks at the name itself; both are
    // needed to know the file and whether it was reached by a link.
    struct stat status {};
    if (::stat(input.c_str(), &status) != 0)
        return AddFailure(TreeEntry::Kind::File, input, page, Failure(errno, input));
    struct stat name {};
    const bool linked = ::lstat(input.c_str(), &name) == 0 && S_ISLNK(name.st_mode);
    // A file given as an input is taken whatever its extension.
    if (!S_ISDIR(status.st_mode)) return AddFile(input, page, status, linked);
    UniqueFd folder(::open(input.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid()) return AddFailure(TreeEntry::Kind::Folder, input, page, Failure(errno, input));
    Walk(*ListTree(std::move(folder), outputFolder_, threads_), input, page);
}

// What the folder holds, in byte order of the names.
void Gatherer::Walk(const FolderListing& folder, const std::string& source, const std::string& page) {
    using Kind = FolderListing::Entry::Kind;
    if (folder.error != 0) return AddFailure(TreeEntry::Kind::Folder, source, page, Failure(folder.error, source));
    // A repeated folder adds no entry and no failure.
    if (folder.repeated) return;
    for (const FolderListing::Entry& entry : folder.entries) {
        const std::string entrySource = JoinPath(source, entry.name);
        // An input with an empty page path puts its entries at the top of the site, without a
        // slash in front.
        const std::string entryPage = page.empty() ? entry.name : JoinPath(page, entry.name);
        switch (entry.kind) {
        case Kind::File: AddFile(entrySource, entryPage, entry.status, entry.linked); break;
        case Kind::FileFailed:
            AddFailure(TreeEntry::Kind::File, entrySource, entryPage, Failure(entry.error, entrySource));
            break;
        case Kind::Folder: Walk(*entry.folder, entrySource, entryPage); break;
        case Kind::FolderFailed:
            AddFailure(TreeEntry::Kind::Folder, entrySource, entryPage, Failure(entry.error, entrySource));
            break;
        }
    }
}

// A file met again under another name is converted once. Its page is named
// after the first name met, but after a real name rather than a link to it
// (png.h -> libpng16/png.h), whichever comes first.
void Gatherer::AddFile(const std::string& source, const std::string& page, const struct stat& status, bool linked) {
    // Only a regular file has its size recorded; a pipe or a device counts as 0.
    const std::uint64_t size = S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
    const auto converted = converted_.find(IdentityOf(status));
    if (converted == converted_.end()) {
        // A new file whose page is gone becomes a failure and is not put in converted_, so the
        // same file met later under another name can still be converted.
        if (PageTaken(page)) return AddFailure(TreeEntry::Kind::File, source, page, WhyTaken(source, page));
        converted_.emplace(IdentityOf(status), Converted{entries_.size(), linked});
        sourceOf_.emplace(page, source);
        entries_.push_back({TreeEntry::Kind::File, page, source, size, {}, {}});
        return;
    }
    const std::size_t first = converted->second.entry;
    // A copy, because the entry it comes from is overwritten below and the vector may grow.
    const std::string firstPage = entries_[first].page;
    // The same file under the same page again, as when an input is given twice, adds nothing.
    if (firstPage == page) return;
    // The page met first stays when it came from a real name, when this name is a link too, or
    // when this page is not to be had; this name then only points to it.
    if (!converted->second.linked || linked || PageTaken(page)) {
        entries_.push_back({TreeEntry::Kind::SameFile, page, source, 0, {}, firstPage});
        return;
    }
    // The real name takes the page over from the link met first.
    sourceOf_.erase(firstPage);
    sourceOf_.emplace(page, source);
    // Names met earlier still point to the old page, which is no longer that of a file to convert.
    // With png.h first and libpng16/png.h now, an entry that was the same as "png.h" becomes the
    // same as "libpng16/png.h".
    for (TreeEntry& entry : entries_)
        if (entry.kind == TreeEntry::Kind::SameFile && entry.sameAs == firstPage) entry.sameAs = page;
    const std::string firstSource = entries_[first].source;
    entries_[first] = {TreeEntry::Kind::File, page, source, size, {}, {}};
    entries_.push_back({TreeEntry::Kind::SameFile, firstPage, firstSource, 0, {}, page});
    // From now on the page belongs to a real name, so a second real name does not take it over
    // again.
    converted->second.linked = false;
}

// Whether page is not to be had: it is the index's, or another file's.
bool Gatherer::PageTaken(const std::string& page) const {
    // An empty page and "index" are kept for the index page even though sourceOf_ does not hold
    // them, which is how WhyTaken tells the two cases apart.
    return page.empty() || page == "index" || sourceOf_.contains(page);
}

std::string Gatherer::WhyTaken(const std::string& source, const std::string& page) const {
    const auto taken = sourceOf_.find(page);
    return source + ": its page would take the place of " +
           (taken == sourceOf_.end() ? std::string("the index") : "the page of " + taken->second);
}

void Gatherer::AddFailure(TreeEntry::Kind kind, const std::string& source, const std::string& page,
                          std::string failure) {
    // Reported before the entry is made, since the text is moved into it. The page is not claimed
    // in sourceOf_, so a failure does not keep another file from having it.
    report_(failure);
    entries_.push_back({kind, page, source, 0, std::move(failure), {}});
}

SourceTree Gatherer::Finish() {
    // A page cannot be written where a folder of other pages must be: "x.c"
    // gives x.c.html, which a folder "x.c.html" of sources would also need.
    std::set<std::string> folders;
    // Adds each folder above a page: "a/b/c.h" gives "a" and "a/b".
    for (const auto& [page, source] : sourceOf_)
        for (std::size_t slash = page.find('/'); slash != std::string::npos; slash = page.find('/', slash + 1))
            folders.insert(page.substr(0, slash));
    for (TreeEntry& entry : entries_) {
        if (!entry.ToConvert() || !folders.contains(entry.page + ".html")) continue;
        entry.failure = entry.source + ": its page would take the place of a folder of other pages";
        report_(entry.failure);
    }

    SourceTree tree;
    // Stable, so entries with the same page keep the order in which they were met. The indexes in
    // converted_ no longer hold after this; only its keys are used below.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const TreeEntry& a, const TreeEntry& b) { return a.page < b.page; });
    tree.entries = std::move(entries_);
    for (const auto& [identity, converted] : converted_) tree.sources.insert(identity);
    return tree;
}

}  // namespace

// The part after the last dot decides: "a.tar.CPP" is a source name, "Makefile" and "a." are not,
// and ".c" is.
bool IsSourceName(std::string_view name) {
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view extension = name.substr(dot + 1);
    return std::any_of(std::begin(kSourceExtensions), std::end(kSourceExtensions),
                       [&](std::string_view known) { return SameLetters(extension, known); });
}

SourceTree GatherSources(const std::vector<std::string>& inputs, const struct stat& outputFolder, std::size_t threads,
                         const std::function<void(const std::string&)>& report) {
    Gatherer gatherer(outputFolder, threads, report);
    for (const std::string& input : inputs) gatherer.AddInput(input);
    return gatherer.Finish();
}

}  // namespace kestrin::cli
