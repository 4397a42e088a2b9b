#include "FolderListing.h"

#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace kestrin::cli {

namespace {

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

// Reads folders depth first on each thread. A thread that meets a folder
// while another waits for work hands it over, open; otherwise it reads it
// itself. So no more folders are open than threads times depth.
class TreeLister {
public:
    TreeLister(FileIdentity outputFolder, std::size_t threads) : outputFolder_(outputFolder), threads_(threads) {}

    void Run(UniqueFd folder, FolderListing& listing);

private:
    // A folder to read; above: the folders from the input down to its parent.
    struct Task {
        UniqueFd fd;
        int statusError;  // fstat of fd failed with this error (0: status holds it)
        struct stat status;
        FolderListing* listing;
        std::vector<FileIdentity> above;
    };

    void List(Task& task);
    void ListEntry(Task& task, std::string name, unsigned char type);
    void ListFolder(Task& parent, FolderListing::Entry& entry, UniqueFd folder);
    bool HandOver(Task& task);
    void Help();
    void Finished();

    const FileIdentity outputFolder_;
    const std::size_t threads_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Task> handed_;  // folders waiting for a thread
    std::size_t waiting_ = 0;   // threads waiting for a folder
    std::size_t busy_ = 0;      // threads reading folders
    bool done_ = false;
    std::exception_ptr failure_;
};

void TreeLister::Run(UniqueFd folder, FolderListing& listing) {
    Task root{std::move(folder), 0, {}, &listing, {}};
    if (::fstat(root.fd.Get(), &root.status) != 0) root.statusError = errno;
    busy_ = 1;
    std::vector<std::jthread> helpers;
    try {
        while (helpers.size() + 1 < threads_) helpers.emplace_back([this] { Help(); });
    } catch (const std::system_error&) {
        // The system gives no more threads: those there are do the work.
    }
    try {
        List(root);
    } catch (...) {
        const std::lock_guard lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
    }
    Finished();
    Help();
    helpers.clear();
    if (failure_) std::rethrow_exception(failure_);
}

void TreeLister::List(Task& task) {
    FolderListing& listing = *task.listing;
    if (task.statusError != 0) {
        listing.error = task.statusError;
        return;
    }
    // Without links followed, only a mount can bring a folder back inside itself.
    const FileIdentity identity = IdentityOf(task.status);
    if (std::find(task.above.begin(), task.above.end(), identity) != task.above.end()) {
        listing.repeated = true;
        return;
    }
    std::vector<std::pair<std::string, unsigned char>> names;
    if (const int error = ReadFolder(task.fd.Get(), names); error != 0) {
        listing.error = error;
        return;
    }
    task.above.push_back(identity);
    for (auto& [name, type] : names) ListEntry(task, std::move(name), type);
    task.above.pop_back();
}

// What a conversion needs of one entry of the folder task reads: folders,
// and the source names that lead to files.
void TreeLister::ListEntry(Task& task, std::string name, unsigned char type) {
    using Kind = FolderListing::Entry::Kind;
    const int folderFd = task.fd.Get();
    FolderListing::Entry entry;
    if (type == DT_UNKNOWN) {
        // Gone since the folder was read: nothing to convert.
        if (::fstatat(folderFd, name.c_str(), &entry.status, AT_SYMLINK_NOFOLLOW) != 0) return;
        type = TypeOf(entry.status.st_mode);
    }
    if (type == DT_DIR) {
        UniqueFd folder(::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder.Valid()) {
            // Turned into a link or a file since the folder was read: passed over as such.
            if (errno == ENOTDIR || errno == ELOOP) return;
            entry = {Kind::FolderFailed, std::move(name), false, {}, errno, nullptr};
            task.listing->entries.push_back(std::move(entry));
            return;
        }
        entry.kind = Kind::Folder;
        entry.name = std::move(name);
        ListFolder(task, entry, std::move(folder));
        if (entry.folder) task.listing->entries.push_back(std::move(entry));
        return;
    }
    if ((type != DT_REG && type != DT_LNK) || !IsSourceName(name)) return;
    // A link is followed here: to a file it is converted, to a folder passed over.
    if (::fstatat(folderFd, name.c_str(), &entry.status, 0) != 0) {
        entry = {Kind::FileFailed, std::move(name), false, {}, errno, nullptr};
    } else {
        if (!S_ISREG(entry.status.st_mode)) return;
        entry.kind = Kind::File;
        entry.name = std::move(name);
        entry.linked = type == DT_LNK;
    }
    task.listing->entries.push_back(std::move(entry));
}

// A folder met in parent's folder: read now, or by a thread that waits for
// work. The output folder is passed over (entry.folder stays empty).
void TreeLister::ListFolder(Task& parent, FolderListing::Entry& entry, UniqueFd folder) {
    Task task{std::move(folder), 0, {}, nullptr, {}};
    if (::fstat(task.fd.Get(), &task.status) != 0)
        task.statusError = errno;
    else if (IdentityOf(task.status) == outputFolder_)
        return;
    entry.folder = std::make_unique<FolderListing>();
    task.listing = entry.folder.get();
    task.above = parent.above;
    if (!HandOver(task)) List(task);
}

// Gives task to a waiting thread, if one waits for work that no other
// folder handed over already answers.
bool TreeLister::HandOver(Task& task) {
    if (threads_ < 2) return false;
    const std::lock_guard lock(mutex_);
    if (waiting_ <= handed_.size()) return false;
    handed_.push_back(std::move(task));
    changed_.notify_one();
    return true;
}

// Reads the folders handed over until every folder is read.
void TreeLister::Help() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++waiting_;
        changed_.wait(lock, [this] { return done_ || !handed_.empty(); });
        --waiting_;
        if (done_) return;
        Task task = std::move(handed_.back());
        handed_.pop_back();
        ++busy_;
        lock.unlock();
        try {
            List(task);
        } catch (...) {
            const std::lock_guard failed(mutex_);
            if (!failure_) failure_ = std::current_exception();
        }
        lock.lock();
        if (--busy_ == 0 && handed_.empty()) {
            done_ = true;
            changed_.notify_all();
        }
    }
}

// The first thread is through with the input's folder: when nothing else is
// being read, all is read.
void TreeLister::Finished() {
    const std::lock_guard lock(mutex_);
    if (--busy_ == 0 && handed_.empty()) {
        done_ = true;
        changed_.notify_all();
    }
}

}  // namespace

std::unique_ptr<FolderListing> ListTree(UniqueFd folder, FileIdentity outputFolder, std::size_t threads) {
    auto listing = std::make_unique<FolderListing>();
    TreeLister(outputFolder, std::max<std::size_t>(threads, 1)).Run(std::move(folder), *listing);
    return listing;
}

}  // namespace kestrin::cli
