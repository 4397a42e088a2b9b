/*
 * Remembers which files a run left in the site so the next can keep them. The constructor decodes
 * the last record into kept_, which never changes afterwards and is read without the lock;
 * Unchanged, Holds and Wrote fill now_ under mutex_. Dropped compares the two maps, so it is
 * meaningful only once every file has gone through one of those three. Encoded writes now_ in the
 * layout the constructor reads.
 */
#include "OutputLedger.h"

#include "ByteCoding.h"

#include <fcntl.h>

#include <exception>

namespace kestrin::cli {

namespace {

// The first bytes of what is kept; the number goes up when the layout changes.
constexpr std::string_view kMagic = "kestrin site files 2\n";

}  // namespace

OutputLedger::OutputLedger(std::string_view kept) {
    if (kept.empty()) return;
    try {
        Decoder in(kept, "kept site files");
        in.Expect(kMagic, "not kept site files");
        for (std::uint64_t count = in.U64(); count > 0; --count) {
            std::string relative = in.Text();
            Entry entry;
            entry.key = in.U64();
            entry.bytes = in.U64();
            // Braced initialisers run left to right, so these reads follow the order Encoded
            // writes.
            entry.stamp = {in.U64(), in.U64(), in.U64(), in.U64(), in.U64()};
            kept_.emplace(std::move(relative), entry);
        }
        in.End();
    } catch (const std::exception&) {
        // Entries read before the failure go too, so Dropped lists nothing and Ours denies every
        // file.
        kept_.clear();  // not whole: every file is written again
    }
}

const OutputLedger::Entry* OutputLedger::Intact(int folderFd, const std::string& name,
                                                const std::string& relative) const {
    const auto found = kept_.find(relative);
    struct stat status {};
    // Not following links means a link put in the file's place fails the regular-file test, even
    // if it points at an identical file.
    if (found == kept_.end() || ::fstatat(folderFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode))
        return nullptr;
    // The pointer stays valid because kept_ is not altered after construction.
    return FileStamp::Of(status) == found->second.stamp ? &found->second : nullptr;
}

bool OutputLedger::Unchanged(int folderFd, const std::string& name, const std::string& relative, std::uint64_t key) {
    const Entry* was = Intact(folderFd, name, relative);
    if (was == nullptr || was->key != key) return false;
    const std::lock_guard lock(mutex_);
    now_[relative] = *was;
    return true;
}

bool OutputLedger::Holds(int folderFd, const std::string& name, const std::string& relative, std::uint64_t key,
                         std::uint64_t bytes) {
    const Entry* was = Intact(folderFd, name, relative);
    if (was == nullptr || was->bytes != bytes) return false;
    const std::lock_guard lock(mutex_);
    // Stamp and bytes carry over and only the key moves: an entry with key 7 and bytes 90, asked
    // for with 8 and 90, is stored under key 8, so Unchanged can accept 8 next run.
    Entry& now = now_[relative] = *was;
    now.key = key;
    return true;
}

void OutputLedger::Wrote(const std::string& relative, std::uint64_t key, std::uint64_t bytes,
                         const struct stat& written) {
    const std::lock_guard lock(mutex_);
    now_[relative] = {key, bytes, FileStamp::Of(written)};
}

std::vector<std::string> OutputLedger::Dropped() {
    std::vector<std::string> dropped;
    const std::lock_guard lock(mutex_);
    for (const auto& [relative, entry] : kept_)
        if (!now_.contains(relative)) dropped.push_back(relative);
    return dropped;
}

bool OutputLedger::Ours(int folderFd, const std::string& name, const std::string& relative) const {
    return Intact(folderFd, name, relative) != nullptr;
}

std::string OutputLedger::Encoded() {
    const std::lock_guard lock(mutex_);
    Encoder out;
    out.U64(now_.size());
    for (const auto& [relative, entry] : now_) {
        out.Text(relative);
        const FileStamp& stamp = entry.stamp;
        for (const std::uint64_t value :
             {entry.key, entry.bytes, stamp.size, stamp.modified, stamp.changed, stamp.inode, stamp.device})
            out.U64(value);
    }
    return std::string(kMagic) + out.Take();
}

}  // namespace kestrin::cli
