#include "TreeConversion.h"

#include "ClangOptions.h"
#include "Conversion.h"
#include "Document.h"
#include "FdStreams.h"
#include "InputFile.h"
#include "MemoryStreams.h"
#include "OutputFolder.h"
#include "OutputStream.h"
#include "ReplacingFile.h"
#include "SourceTree.h"
#include "SystemError.h"
#include "TreeConsole.h"
#include "TreeIndex.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kestrin::cli {

namespace {

// As the single-file conversion names its temporaries.
constexpr std::string_view kTemporaryStem = ".kestrin-convert.";
constexpr std::string_view kIndexName = "index.html";

// Passes on what the conversion reads, counting it for the progress bar.
class CountingSource : public ByteSource {
public:
    CountingSource(ByteSource& source, TreeConsole& console) : source_(source), console_(console) {}
    std::size_t Read(char* buffer, std::size_t capacity) override {
        const std::size_t got = source_.Read(buffer, capacity);
        console_.AddBytes(got);
        return got;
    }

private:
    ByteSource& source_;
    TreeConsole& console_;
};

// The cores this process may run on.
int DefaultJobs() {
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

class TreeRun {
public:
    // clang: for a lexer that asks it; nullptr for the others.
    TreeRun(const Options& options, ConversionOptions conversion, std::shared_ptr<semantic::ClangSession> clang,
            const OutputFolder& folder, SourceTree& tree, TreeConsole& console)
        : fragment_(options.fragment),
          conversion_(std::move(conversion)),
          clang_(std::move(clang)),
          folder_(folder),
          tree_(tree),
          console_(console) {}

    // Converts every file on jobs threads; false when one failed.
    bool ConvertAll(std::size_t jobs);
    // Writes the index of every entry, failures included.
    void WriteIndex() const;

private:
    // A stretch of the queue, taken from the front, file by file.
    struct Range {
        std::atomic<std::size_t> next;
        std::size_t end;
    };

    void Work(std::size_t first);
    void ConvertQueued(TreeEntry& entry, FolderCursor& cursor, const semantic::SemanticReader* reader);
    void ConvertFile(TreeEntry& entry, FolderCursor& cursor, const semantic::SemanticReader* reader) const;
    void Write(ByteSource& source, OutputStream& out, const ConversionOptions& conversion) const;
    bool MayReplace(int folderFd, const std::string& name, const std::string& shown, struct stat& status) const;

    const bool fragment_;
    const ConversionOptions conversion_;
    const std::shared_ptr<semantic::ClangSession> clang_;
    const OutputFolder& folder_;
    SourceTree& tree_;
    TreeConsole& console_;
    std::vector<TreeEntry*> queue_;    // the files to convert, in page order
    std::unique_ptr<Range[]> ranges_;  // queue_ cut into one stretch per thread
    std::size_t rangeCount_ = 0;
};

bool TreeRun::ConvertAll(std::size_t jobs) {
    std::uint64_t bytes = 0;
    for (TreeEntry& entry : tree_.entries) {
        if (!entry.ToConvert()) continue;
        queue_.push_back(&entry);
        bytes += entry.size;
    }
    console_.Start(queue_.size(), bytes);
    jobs = std::min(jobs, std::max<std::size_t>(queue_.size(), 1));
    // Each thread starts on a stretch of its own, so that the threads write
    // into different folders (each keeps its folder open from file to file).
    rangeCount_ = jobs;
    ranges_ = std::make_unique<Range[]>(jobs);
    for (std::size_t k = 0; k < jobs; ++k) {
        ranges_[k].next = queue_.size() * k / jobs;
        ranges_[k].end = queue_.size() * (k + 1) / jobs;
    }
    {
        std::vector<std::jthread> helpers;
        try {
            while (helpers.size() + 1 < jobs) helpers.emplace_back([this, first = helpers.size() + 1] { Work(first); });
        } catch (const std::system_error&) {
            // The system gives no more threads: those there are do the work.
        }
        Work(0);
    }
    console_.Finish();
    return std::none_of(tree_.entries.begin(), tree_.entries.end(),
                        [](const TreeEntry& entry) { return !entry.failure.empty(); });
}

// One thread: files from its own stretch of the queue, then from the others'
// until none is left. Each entry is written by the one thread that took it
// and read only after all have ended.
void TreeRun::Work(std::size_t first) {
    FolderCursor cursor(folder_);
    // clang's parser is one per thread.
    std::optional<semantic::SemanticReader> reader;
    if (clang_) reader.emplace(clang_);
    for (std::size_t k = 0; k < rangeCount_; ++k) {
        Range& range = ranges_[(first + k) % rangeCount_];
        for (std::size_t i = range.next++; i < range.end; i = range.next++)
            ConvertQueued(*queue_[i], cursor, reader ? &*reader : nullptr);
    }
}

void TreeRun::ConvertQueued(TreeEntry& entry, FolderCursor& cursor, const semantic::SemanticReader* reader) {
    try {
        ConvertFile(entry, cursor, reader);
    } catch (const std::bad_alloc&) {
        entry.failure = entry.source + ": out of memory";
    } catch (const std::exception& error) {
        entry.failure = error.what();
    }
    if (!entry.failure.empty()) console_.Report(entry.failure);
    console_.FileDone();
}

void TreeRun::ConvertFile(TreeEntry& entry, FolderCursor& cursor, const semantic::SemanticReader* reader) const {
    const std::size_t slash = entry.page.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : entry.page.substr(0, slash);
    ConversionOptions conversion = conversion_;
    conversion.title = entry.page.substr(folder.empty() ? 0 : slash + 1);
    const std::string name = conversion.title + ".html";
    const std::string shown = folder_.Shown(entry.page + ".html");

    const InputFile input(entry.source);
    const int folderFd = cursor.Open(folder);
    struct stat existing {};
    const bool replacing = MayReplace(folderFd, name, shown, existing);
    ReplacingFile page(folderFd, name, shown, replacing ? &existing : nullptr, kTemporaryStem);
    FdSource file(input.Fd(), input.Name());
    FdSink sink(page.Fd(), shown);
    OutputStream out(sink);
    if (reader != nullptr) {
        // clang reads the whole source, with the compile options of its own.
        const std::string raw = ReadAll(file);
        const semantic::SemanticReading reading = reader->Read(entry.source, raw, TabsFor(conversion));
        if (!reading.warning.empty()) console_.Report("warning: " + reading.warning);
        conversion.overlay = &reading.overlay;
        MemorySource text(raw);
        CountingSource source(text, console_);
        Write(source, out, conversion);
    } else {
        CountingSource source(file, console_);
        Write(source, out, conversion);
    }
    page.Commit();
}

void TreeRun::Write(ByteSource& source, OutputStream& out, const ConversionOptions& conversion) const {
    if (fragment_)
        WriteFragment(source, out, conversion);
    else
        WriteDocument(source, out, conversion);
}

// Whether a file is there to be replaced (its status then in status). A link
// is replaced itself, never what it leads to; a folder, a device or one of
// the sources is not replaced at all.
bool TreeRun::MayReplace(int folderFd, const std::string& name, const std::string& shown, struct stat& status) const {
    if (::fstatat(folderFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return false;
        ThrowErrno(shown);
    }
    if (S_ISLNK(status.st_mode)) return false;
    if (S_ISDIR(status.st_mode)) ThrowSystemError(EISDIR, shown);
    if (!S_ISREG(status.st_mode)) throw std::runtime_error(shown + ": not a regular file, so not replaced");
    if (tree_.sources.contains(IdentityOf(status)))
        throw std::runtime_error(shown + ": one of the sources, so not replaced");
    return true;
}

void TreeRun::WriteIndex() const {
    const std::string name(kIndexName);
    const std::string shown = folder_.Shown(name);
    struct stat existing {};
    const bool replacing = MayReplace(folder_.Fd(), name, shown, existing);
    ReplacingFile index(folder_.Fd(), name, shown, replacing ? &existing : nullptr, kTemporaryStem);
    const std::string text = IndexPage(tree_.entries);
    FdSink(index.Fd(), shown).Write(text.data(), text.size());
    index.Commit();
}

}  // namespace

bool ConvertTree(const Options& options) {
    ConversionOptions conversion = ReadConversionOptions(options);
    std::shared_ptr<semantic::ClangSession> clang = conversion.lexer->asksClang ? OpenClangFor(options) : nullptr;
    // Without INPUT, a lexer that asks clang converts what the build compiles.
    const std::vector<std::string> inputs = clang && options.inputs.empty()
                                                ? semantic::ListedFiles(*clang, std::filesystem::current_path())
                                                : options.inputs;
    const OutputFolder folder(*options.outDir);
    TreeConsole console;
    const auto jobs = static_cast<std::size_t>(options.jobs.value_or(DefaultJobs()));
    SourceTree tree =
        GatherSources(inputs, folder.Status(), jobs, [&](const std::string& failure) { console.Report(failure); });
    TreeRun run(options, std::move(conversion), std::move(clang), folder, tree, console);
    bool converted = run.ConvertAll(jobs);
    try {
        run.WriteIndex();
    } catch (const std::bad_alloc&) {
        console.Report("out of memory");
        converted = false;
    } catch (const std::exception& error) {
        console.Report(error.what());
        converted = false;
    }
    return converted;
}

}  // namespace kestrin::cli
