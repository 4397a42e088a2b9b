#include "CrossReferencedSite.h"

#include "ClangOptions.h"
#include "ContentHash.h"
#include "Conversion.h"
#include "FdStreams.h"
#include "InputFile.h"
#include "InputHashes.h"
#include "OutputFolder.h"
#include "OutputLedger.h"
#include "ReadingStore.h"
#include "ReplacingFile.h"
#include "SearchIndex.h"
#include "SiteAssets.h"
#include "SiteData.h"
#include "SitePages.h"
#include "SitePart.h"
#include "SourceTree.h"
#include "SystemError.h"
#include "TreeConsole.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <thread>

namespace kestrin::cli {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemporaryStem = ".kestrin-convert.";

int DefaultJobs() {
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

bool IsHeaderName(const std::string& name) {
    const std::string extension = fs::path(name).extension().string();
    return extension == ".h" || extension == ".hh" || extension == ".hpp" || extension == ".hxx" ||
           extension == ".inl" || extension == ".H";
}

// The sources to parse, absolute and lexically normal, each once, in byte
// order: the INPUTs (a folder: every C or C++ source under it), or what the
// compile_commands.json lists. Headers are not parsed alone: they come with
// the sources that include them.
std::vector<std::string> SourcesToParse(const Options& options, semantic::ClangSession& clang) {
    std::vector<std::string> given = options.inputs;
    if (given.empty()) given = semantic::ListedFiles(clang, fs::current_path());
    std::set<std::string> sources;
    for (const std::string& input : given) {
        const fs::path path = fs::absolute(input).lexically_normal();
        if (fs::is_directory(path)) {
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path)) {
                const std::string name = entry.path().filename().string();
                if (entry.is_regular_file() && IsSourceName(name) && !IsHeaderName(name))
                    sources.insert(entry.path().lexically_normal().string());
            }
        } else {
            sources.insert(path.string());
        }
    }
    return {sources.begin(), sources.end()};
}

// The folder every source is in.
std::string CommonFolder(const std::vector<std::string>& sources) {
    std::string common = fs::path(sources.front()).parent_path().string();
    for (const std::string& source : sources) {
        while (!(source.size() > common.size() && source.compare(0, common.size(), common) == 0 &&
                 (common == "/" || source[common.size()] == '/')))
            common = fs::path(common).parent_path().string();
    }
    return common == "/" ? std::string() : common;
}

// Runs work(i) for i in [0, count) on up to jobs threads.
void OnThreads(std::size_t count, std::size_t jobs, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    const auto run = [&] {
        for (std::size_t i = next++; i < count; i = next++) work(i);
    };
    std::vector<std::jthread> helpers;
    try {
        while (helpers.size() + 1 < std::min(jobs, count)) helpers.emplace_back(run);
    } catch (const std::system_error&) {
        // No more threads: those there are do the work.
    }
    run();
}

class SiteWriter {
public:
    // ledger: what the last run wrote, to keep what it would write again;
    // nullptr writes everything.
    SiteWriter(const OutputFolder& folder, std::set<FileIdentity> tree, OutputLedger* ledger)
        : folder_(folder), tree_(std::move(tree)), ledger_(ledger) {}

    // Writes what make() returns to relative (under the site), through the
    // thread's cursor, unless the last run wrote it from the same key or
    // with the same bytes and it is still as that run left it.
    void Write(FolderCursor& cursor, const std::string& relative, std::uint64_t key,
               const std::function<std::string()>& make) const {
        const auto [folderFd, name] = Place(cursor, relative);
        if (ledger_ != nullptr && ledger_->Unchanged(folderFd, name, relative, key)) return;
        const std::string text = make();
        const std::uint64_t bytes = HashOfBytes(text);
        if (ledger_ != nullptr && ledger_->Holds(folderFd, name, relative, key, bytes)) return;
        Replace(folderFd, name, relative, text);
        struct stat written {};
        if (ledger_ != nullptr && ::fstatat(folderFd, name.c_str(), &written, AT_SYMLINK_NOFOLLOW) == 0)
            ledger_->Wrote(relative, key, bytes, written);
    }
    // The same for text already made.
    void Write(FolderCursor& cursor, const std::string& relative, const std::string& text) const {
        Write(cursor, relative, HashOfBytes(text), [&] { return text; });
    }
    // Writes text whatever was there (the readings kept for the next run).
    void Replace(FolderCursor& cursor, const std::string& relative, std::string_view text) const {
        const auto [folderFd, name] = Place(cursor, relative);
        Replace(folderFd, name, relative, text);
    }

    // The files the last run wrote and this one did not: a clean run has none.
    void RemoveDropped(FolderCursor& cursor) const {
        if (ledger_ == nullptr) return;
        for (const std::string& relative : ledger_->Dropped()) {
            const auto [folderFd, name] = Place(cursor, relative);
            if (ledger_->Ours(folderFd, name, relative) && ::unlinkat(folderFd, name.c_str(), 0) != 0 &&
                errno != ENOENT)
                ThrowErrno(folder_.Shown(relative));
        }
    }

private:
    // The folder relative is in, open, and its name there.
    static std::pair<int, std::string> Place(FolderCursor& cursor, const std::string& relative) {
        const std::size_t slash = relative.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : relative.substr(0, slash);
        return {cursor.Open(folder), slash == std::string::npos ? relative : relative.substr(slash + 1)};
    }
    void Replace(int folderFd, const std::string& name, const std::string& relative, std::string_view text) const {
        const std::string shown = folder_.Shown(relative);
        struct stat existing {};
        bool replacing = false;
        if (::fstatat(folderFd, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISDIR(existing.st_mode)) ThrowSystemError(EISDIR, shown);
            if (!S_ISLNK(existing.st_mode) && !S_ISREG(existing.st_mode))
                throw std::runtime_error(shown + ": not a regular file, so not replaced");
            if (tree_.contains(IdentityOf(existing)))
                throw std::runtime_error(shown + ": one of the sources, so not replaced");
            replacing = S_ISREG(existing.st_mode);
        } else if (errno != ENOENT) {
            ThrowErrno(shown);
        }
        ReplacingFile file(folderFd, name, shown, replacing ? &existing : nullptr, kTemporaryStem);
        FdSink(file.Fd(), shown).Write(text.data(), text.size());
        file.Commit();
    }

    const OutputFolder& folder_;
    const std::set<FileIdentity> tree_;
    OutputLedger* ledger_;
};

// A line as a uses list shows it: without the blanks around it, and cut
// (at a character's start) where a list's line would end anyway.
std::string_view ShownLine(std::string_view line) {
    constexpr std::size_t kShown = 120;
    const std::size_t first = line.find_first_not_of(" \t\r\f\v");
    if (first == std::string_view::npos) return {};
    line = line.substr(first, line.find_last_not_of(" \t\r\f\v") + 1 - first);
    if (line.size() <= kShown) return line;
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0u) == 0x80u) --cut;
    return line.substr(0, cut);
}

// The text of each line of raw that holds one of the uses (for the uses
// lists), and the uses themselves.
FileUses UsesOn(const SiteFile& file, std::uint32_t index, std::string_view raw) {
    FileUses uses;
    std::uint32_t line = 1;
    std::size_t lineStart = 0;
    std::size_t at = 0;
    for (const auto& [offset, reference] : file.references) {
        for (; at < offset && at < raw.size(); ++at)
            if (raw[at] == '\n') ++line, lineStart = at + 1;
        if (reference.declares) continue;
        uses.uses.push_back({reference.symbol, index, line});
        if (uses.lines.empty() || uses.lines.back().first != line) {
            std::size_t end = raw.find('\n', lineStart);
            if (end == std::string_view::npos) end = raw.size();
            uses.lines.emplace_back(line, std::string(ShownLine(raw.substr(lineStart, end - lineStart))));
        }
    }
    return uses;
}

// What a run keeps in the site's folder for the next, where there was one.
std::string ReadKept(const std::string& site, std::string_view name) {
    try {
        return InputFile(site + "/" + std::string(name)).ReadAll();
    } catch (const std::exception&) {
        return {};  // none, or unreadable: everything is made afresh
    }
}

// What the run needs wherever its parts are parsed.
struct Run {
    const Options& options;
    ConversionOptions conversion;
    std::shared_ptr<semantic::ClangSession> clang;
    std::vector<std::string> sources;
    std::string root;
    std::size_t jobs;
    TreeConsole console;
    std::atomic<bool> failed{false};
    // What an earlier run into the site's folder kept, and this run keeps
    // there (not for --shard or --merge): the files' hashes, what the run
    // depends on beside them (empty: nothing is kept), and what it wrote.
    std::unique_ptr<InputHashes> hashes;
    std::string context;
    std::unique_ptr<OutputLedger> ledger;
    // The readings: kept by an earlier run, or made in this one.
    std::unique_ptr<ReadingStore> store = std::make_unique<ReadingStore>();
    std::atomic<std::size_t> kept{0};  // readings taken from an earlier run

    explicit Run(const Options& given)
        : options(given),
          conversion(ReadConversionOptions(given)),
          clang(OpenClangFor(given)),
          sources(SourcesToParse(given, *clang)),
          jobs(static_cast<std::size_t>(given.jobs.value_or(DefaultJobs()))) {
        if (sources.empty()) throw std::runtime_error("no C or C++ source to cross-reference");
        root = CommonFolder(sources);
    }

    void Fail(const std::string& message) {
        console.Report(message);
        failed = true;
    }

    // What an earlier run kept in folder, and this run keeps there.
    void UseKept(const std::string& folder) {
        hashes = std::make_unique<InputHashes>(ReadKept(folder, kInputHashesName));
        // This program's own bytes: readings made by another build are not taken.
        const std::optional<std::uint64_t> program = hashes->HashOf("/proc/self/exe");
        if (!program) return;  // unknown: nothing is kept or taken
        const TabExpansion tabs = TabsFor(conversion);
        context = root + '\n' + std::to_string(static_cast<int>(tabs.mode)) + ' ' + std::to_string(tabs.width) + '\n' +
                  semantic::ClangVersion(*clang) + '\n' + Hex(*program);
        store = std::make_unique<ReadingStore>(ReadKept(folder, kReadingsName), context);
        ledger = std::make_unique<OutputLedger>(ReadKept(folder, kLedgerName));
    }
    bool Keeps() const { return !context.empty(); }

    // What the pages are made with beside the model: the readings' context
    // and the conversion's options.
    std::string PageContext() const {
        return context + '\n' + std::string(conversion.lexer->name) + '\n' + std::string(conversion.theme->name) +
               '\n' + std::to_string(conversion.lineNumbers) + ' ' + std::to_string(conversion.fontSize);
    }

    std::uint64_t ArgumentsKey(const std::vector<std::string>& arguments) const {
        ContentHash hash;
        hash.AddField(context);
        for (const std::string& argument : arguments) hash.AddField(argument);
        return hash.Value();
    }

    // Each of paths through clang, one reader per thread, or as an earlier
    // run read it where every file it read is as it was; into the store, or
    // (for --shard) into parsed.
    void Read(const std::vector<std::string>& paths, std::vector<UnitResult>* parsed = nullptr) {
        if (parsed != nullptr) parsed->assign(paths.size(), UnitResult());
        std::uint64_t bytes = 0;
        for (const std::string& path : paths) {
            std::error_code error;
            const std::uintmax_t size = fs::file_size(path, error);
            if (!error) bytes += size;
        }
        console.Start(paths.size(), bytes);
        std::mutex readersLock;
        std::vector<std::unique_ptr<semantic::SemanticReader>> readers;
        thread_local semantic::SemanticReader* reader = nullptr;
        const ReadingStore::HashOf hashOf = [&](const std::string& path) { return hashes->HashOf(path); };
        OnThreads(paths.size(), jobs, [&](std::size_t i) {
            const std::string& path = paths[i];
            if (parsed != nullptr) (*parsed)[i].path = path;  // unread if it fails
            try {
                std::uint64_t key = 0;
                if (Keeps() && parsed == nullptr) {
                    key = ArgumentsKey(semantic::ArgumentsFor(*clang, path));
                    if (const std::optional<std::string> warning = store->Find(path, key, hashOf)) {
                        if (!warning->empty()) console.Report("warning: " + *warning);
                        ++kept;
                        console.FileDone();
                        return;
                    }
                }
                if (reader == nullptr) {
                    const std::lock_guard lock(readersLock);
                    readers.push_back(std::make_unique<semantic::SemanticReader>(clang));
                    reader = readers.back().get();
                }
                UnitResult unit;
                unit.path = path;
                const std::string raw = InputFile(path).ReadAll();
                semantic::SemanticReading reading = reader->Read(path, raw, TabsFor(conversion), root, unit.references);
                if (!reading.warning.empty()) console.Report("warning: " + reading.warning);
                unit.overlay = std::move(reading.overlay);
                unit.read = true;
                console.AddBytes(raw.size());
                if (parsed != nullptr) {
                    (*parsed)[i] = std::move(unit);
                } else {
                    std::optional<std::vector<std::uint64_t>> inputs;
                    if (Keeps()) {
                        inputs.emplace();
                        for (const std::string& input : unit.references.inputs) {
                            const std::optional<std::uint64_t> hash = hashes->HashOf(input);
                            if (!hash) {  // an input already gone: nothing to keep
                                inputs.reset();
                                break;
                            }
                            inputs->push_back(*hash);
                        }
                    }
                    store->Put(unit, reading.warning, key, inputs);
                }
            } catch (const std::bad_alloc&) {
                Fail(path + ": out of memory");
            } catch (const std::exception& error) {
                Fail(error.what());
            }
            console.FileDone();
        });
        reader = nullptr;
        console.Finish();
    }
};

// The headers of the tree that no source includes, each read as a unit of
// its own (with the options of the source most like it): those beside a
// source, or beside a header some source includes.
std::vector<std::string> UnincludedHeaders(const Run& run) {
    std::set<std::string> seen(run.sources.begin(), run.sources.end());
    std::set<std::string> folders;
    for (const std::string& source : run.sources) folders.insert(fs::path(source).parent_path().string());
    for (const std::string& file : run.store->WalkedFiles(run.sources)) {
        seen.insert(file);
        folders.insert(fs::path(file).parent_path().string());
    }
    std::vector<std::string> headers;
    for (const std::string& folder : folders) {
        if (!(folder == run.root || folder.starts_with(run.root + "/"))) continue;
        std::error_code error;
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
            const std::string path = entry->path().lexically_normal().string();
            if (IsHeaderName(entry->path().filename().string()) && entry->is_regular_file() && !seen.contains(path))
                headers.push_back(path);
        }
    }
    std::sort(headers.begin(), headers.end());
    return headers;
}

// The parts the shards wrote into folder, checked to be all of one run over
// these sources, their readings into the run's store.
void ReadParts(Run& run, const std::string& folder) {
    std::map<int, std::string> names;  // by shard
    int count = 0;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        int shard = 0;
        int of = 0;
        const std::string name = entry->path().filename().string();
        if (!ParsePartName(name, shard, of)) continue;
        if (count != 0 && of != count)
            throw std::runtime_error(folder + ": parts of " + std::to_string(count) + " and of " + std::to_string(of) +
                                     " shards: keep those of one run only");
        count = of;
        names[shard] = entry->path().string();
    }
    if (error) ThrowSystemError(error.value(), folder);
    if (count == 0) throw std::runtime_error(folder + ": no part (from --shard I/N) to merge");
    for (int shard = 1; shard <= count; ++shard)
        if (!names.contains(shard))
            throw std::runtime_error(folder + ": " + PartName(shard, count) + " is missing (shard " +
                                     std::to_string(shard) + " of " + std::to_string(count) + ")");
    std::vector<UnitResult> units(run.sources.size());
    std::vector<bool> found(run.sources.size());
    const TabExpansion tabs = TabsFor(run.conversion);
    for (const auto& [shard, path] : names) {
        SitePart part = DecodePart(InputFile(path).ReadAll(), path);
        if (part.shard != shard || part.count != count)
            throw std::runtime_error(path + ": the part of shard " + std::to_string(part.shard) + " of " +
                                     std::to_string(part.count) + ", under another name");
        if (part.sources != run.sources || part.root != run.root)
            throw std::runtime_error(path +
                                     ": made from other sources than these (the compile_commands.json or the "
                                     "INPUTs differ)");
        if (part.tabs.mode != tabs.mode || part.tabs.width != tabs.width)
            throw std::runtime_error(path + ": made with another --lexer or --tab-width");
        for (std::size_t k = 0; k < part.units.size(); ++k) {
            const std::uint32_t index = part.indexes[k];
            if (found[index] || !InShard(index, shard, count))
                throw std::runtime_error(path + ": a reading of " + run.sources[index] + ", not this shard's");
            found[index] = true;
            units[index] = std::move(part.units[k]);
        }
    }
    for (std::size_t i = 0; i < found.size(); ++i)
        if (!found[i]) throw std::runtime_error(names.begin()->second + ": no reading of " + run.sources[i]);
    for (const UnitResult& unit : units) run.store->Put(unit, {}, 0, std::nullopt);
}

// --shard I/N: this shard's sources read, into the part in --out-dir.
bool WritePart(Run& run, const Options::Shard& shard) {
    SitePart part{shard.shard, shard.count, run.root, TabsFor(run.conversion), run.sources, {}, {}};
    std::vector<std::string> mine;
    for (std::size_t i = 0; i < run.sources.size(); ++i)
        if (InShard(i, shard.shard, shard.count)) {
            part.indexes.push_back(static_cast<std::uint32_t>(i));
            mine.push_back(run.sources[i]);
        }
    run.Read(mine, &part.units);
    const OutputFolder folder(*run.options.outDir);
    std::set<FileIdentity> sources;
    for (const std::string& source : run.sources) {
        struct stat status {};
        if (::stat(source.c_str(), &status) == 0) sources.insert(IdentityOf(status));
    }
    FolderCursor cursor(folder);
    SiteWriter(folder, sources, nullptr).Replace(cursor, PartName(shard.shard, shard.count), EncodePart(part));
    return !run.failed;
}

// What the next run takes: the readings of paths, the hashes of the files
// they read, and what this run wrote. Entries of an older layout go.
void KeepReadings(const Run& run, const std::vector<std::string>& paths, const SiteWriter& writer,
                  FolderCursor& cursor) {
    if (!run.store->Unchanged(paths)) writer.Replace(cursor, std::string(kReadingsName), run.store->Encoded(paths));
    writer.Replace(cursor, std::string(kInputHashesName), run.hashes->Encoded());
    writer.Replace(cursor, std::string(kLedgerName), run.ledger->Encoded());
    const std::string kept = *run.options.outDir + "/" + std::string(kReadingsFolder);
    std::error_code error;
    for (fs::directory_iterator entry(kept, error), end; !error && entry != end; entry.increment(error)) {
        if (entry->path().extension() == ".kxr") {
            std::error_code ignored;
            fs::remove(entry->path(), ignored);
        }
    }
}

}  // namespace

bool WriteCrossReferencedSite(const Options& options) {
    Run run(options);
    if (options.shard) return WritePart(run, *options.shard);
    if (options.mergeParts)
        ReadParts(run, *options.mergeParts);
    else {
        run.UseKept(*options.outDir);
        run.Read(run.sources);
    }
    // Checked before anything is written, so that a failed merge leaves no half site.
    const OutputFolder folder(*options.outDir);
    std::vector<std::string> read = run.sources;
    const std::vector<std::string> headers = UnincludedHeaders(run);
    run.Read(headers);
    read.insert(read.end(), headers.begin(), headers.end());
    if (run.kept > 0)
        run.console.Report(std::to_string(run.kept) + " of " + std::to_string(read.size()) +
                           " files unchanged since the last run: not parsed again (their readings are kept in " +
                           folder.Shown(std::string(kReadingsFolder)) + ")");
    const ConversionOptions& conversion = run.conversion;
    const std::size_t jobs = run.jobs;
    const auto fail = [&](const std::string& message) { run.Fail(message); };

    const SiteModel site = run.store->Merge(run.root, read);
    std::set<FileIdentity> tree;
    for (const SiteFile& file : site.files) {
        struct stat status {};
        if (::stat(file.path.c_str(), &status) == 0) tree.insert(IdentityOf(status));
    }
    const SiteWriter writer(folder, tree, run.ledger.get());
    const std::string context = run.Keeps() ? run.PageContext() : std::string();

    // A page for every file of the tree, made again where what it shows changed.
    std::vector<FileUses> uses(site.files.size());
    OnThreads(site.files.size(), jobs, [&](std::size_t i) {
        thread_local std::unique_ptr<FolderCursor> cursor;
        if (!cursor) cursor = std::make_unique<FolderCursor>(folder);
        const SiteFile& file = site.files[i];
        try {
            const std::string raw = InputFile(file.path).ReadAll();
            const std::optional<std::uint64_t> rawHash = run.Keeps() ? run.hashes->HashOf(file.path) : std::nullopt;
            // Unkeyed (no cache, or the file unreadable for a moment): made, and written if its bytes changed.
            const std::uint64_t key = rawHash ? PageKey(site, file, *rawHash, context) : 0;
            const auto make = [&] { return FilePage(site, file, raw, conversion); };
            if (rawHash)
                writer.Write(*cursor, file.relative + ".html", key, make);
            else
                writer.Write(*cursor, file.relative + ".html", make());
            uses[i] = UsesOn(file, static_cast<std::uint32_t>(i), raw);
        } catch (const std::bad_alloc&) {
            fail(file.path + ": out of memory");
        } catch (const std::exception& error) {
            fail(error.what());
        }
    });

    // The data the script loads, each packed (the most of its cost) only when its JSON changed.
    const std::string assets(kSiteAssets);
    std::vector<DataScript> data;
    try {
        data = DeclarationsScripts(site);
        std::vector<DataScript> used = UsesScripts(site, uses);
        std::vector<DataScript> lines = LinesScripts(uses);
        std::move(used.begin(), used.end(), std::back_inserter(data));
        std::move(lines.begin(), lines.end(), std::back_inserter(data));
    } catch (const std::bad_alloc&) {
        fail("out of memory");
    }
    OnThreads(data.size(), jobs, [&](std::size_t i) {
        thread_local std::unique_ptr<FolderCursor> cursor;
        if (!cursor) cursor = std::make_unique<FolderCursor>(folder);
        try {
            writer.Write(*cursor, assets + "/" + data[i].name, data[i].Key(), [&] { return data[i].Text(); });
        } catch (const std::bad_alloc&) {
            fail("out of memory");
        } catch (const std::exception& error) {
            fail(error.what());
        }
    });

    FolderCursor cursor(folder);
    try {
        writer.Write(cursor, "index.html", IndexPage(site));
        writer.Write(cursor, assets + "/site.css", SiteStyle());
        writer.Write(cursor, assets + "/site.js", SiteScript());
        writer.Write(cursor, assets + "/search.js", SearchScript(site));
        writer.RemoveDropped(cursor);
        if (run.Keeps()) KeepReadings(run, read, writer, cursor);
    } catch (const std::bad_alloc&) {
        fail("out of memory");
    } catch (const std::exception& error) {
        fail(error.what());
    }
    return !run.failed;
}

}  // namespace kestrin::cli
