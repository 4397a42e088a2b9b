#include "InputHashes.h"

#include "ByteCoding.h"
#include "ContentHash.h"
#include "InputFile.h"

#include <time.h>

#include <algorithm>
#include <exception>
#include <vector>

namespace kestrin::cli {

namespace {

// The first bytes of what is kept; the number goes up when the layout changes.
constexpr std::string_view kMagic = "kestrin input hashes 1\n";

// A file whose time is this close to (or after) the start of the run that
// hashed it may have changed again within the same tick of its clock, its
// size kept: its stat proves nothing, and it is hashed again.
constexpr std::uint64_t kRacyNanoseconds = 2'000'000'000;

std::uint64_t Now() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return FileStamp::Nanoseconds(now);
}

}  // namespace

InputHashes::InputHashes(std::string_view kept) : started_(Now()) {
    if (kept.empty()) return;
    try {
        Decoder in(kept, "kept input hashes");
        in.Expect(kMagic, "not kept input hashes");
        keptStarted_ = in.U64();
        for (std::uint64_t count = in.U64(); count > 0; --count) {
            std::string path = in.Text();
            Entry entry;
            entry.stamp = {in.U64(), in.U64(), in.U64(), in.U64(), in.U64()};
            entry.hash = in.U64();
            kept_.emplace(std::move(path), entry);
        }
        in.End();
    } catch (const std::exception&) {
        kept_.clear();  // not whole: every file is hashed again
    }
}

std::optional<std::uint64_t> InputHashes::HashOf(const std::string& path) {
    {
        const std::lock_guard lock(mutex_);
        const auto found = now_.find(path);
        if (found != now_.end()) return found->second ? std::optional(found->second->hash) : std::nullopt;
    }
    std::optional<Entry> entry;
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        const FileStamp stamp = FileStamp::Of(status);
        const auto kept = kept_.find(path);
        if (kept != kept_.end() && kept->second.stamp == stamp &&
            std::max(stamp.modified, stamp.changed) + kRacyNanoseconds < keptStarted_) {
            entry = kept->second;
        } else {
            try {
                // The stat taken before the read is kept: a change during it shows next time.
                entry = Entry{stamp, HashOfBytes(InputFile(path).ReadAll())};
            } catch (const std::exception&) {
                // Gone or unreadable: whatever read it must be read again.
            }
        }
    }
    const std::lock_guard lock(mutex_);
    const auto& stored = now_.emplace(path, entry).first->second;
    return stored ? std::optional(stored->hash) : std::nullopt;
}

std::string InputHashes::Encoded() {
    const std::lock_guard lock(mutex_);
    Encoder out;
    out.U64(started_);
    std::vector<const std::pair<const std::string, std::optional<Entry>>*> kept;
    for (const auto& asked : now_)
        if (asked.second) kept.push_back(&asked);
    // By path: the same files keep the same bytes.
    std::sort(kept.begin(), kept.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    out.U64(kept.size());
    for (const auto* asked : kept) {
        const std::string& path = asked->first;
        const std::optional<Entry>& entry = asked->second;
        out.Text(path);
        const FileStamp& stamp = entry->stamp;
        for (const std::uint64_t value : {stamp.size, stamp.modified, stamp.changed, stamp.inode, stamp.device})
            out.U64(value);
        out.U64(entry->hash);
    }
    return std::string(kMagic) + out.Take();
}

}  // namespace kestrin::cli
