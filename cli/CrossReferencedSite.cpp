#include "CrossReferencedSite.h"

#include "ClangOptions.h"
#include "Conversion.h"
#include "FdStreams.h"
#include "InputFile.h"
#include "OutputFolder.h"
#include "ReadingCache.h"
#include "ReplacingFile.h"
#include "SearchIndex.h"
#include "SiteAssets.h"
#include "SiteData.h"
#include "SitePages.h"
#include "SitePart.h"
#include "SourceTree.h"
#include "SystemError.h"
#include "TreeConsole.h"

#include <sched.h>
#include <sys/stat.h>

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
    SiteWriter(const OutputFolder& folder, std::set<FileIdentity> tree) : folder_(folder), tree_(std::move(tree)) {}

    // Writes text to relative (under the site), through the thread's cursor.
    void Write(FolderCursor& cursor, const std::string& relative, std::string_view text) const {
        const std::size_t slash = relative.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : relative.substr(0, slash);
        const std::string name = slash == std::string::npos ? relative : relative.substr(slash + 1);
        const std::string shown = folder_.Shown(relative);
        const int folderFd = cursor.Open(folder);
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

private:
    const OutputFolder& folder_;
    const std::set<FileIdentity> tree_;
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
    // The readings an earlier run kept in the site's folder (none for --shard),
    // and what this run keeps there: an entry for each source it parsed.
    std::unique_ptr<ReadingCache> cache;
    std::vector<std::pair<std::string, std::string>> entries;  // source, entry
    std::atomic<std::size_t> kept{0};                          // readings taken from the cache
    std::set<std::string> entryNames;                          // of every path read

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

    // The readings kept in folder by an earlier run over these sources, and
    // those this run makes kept there.
    void UseCache(const std::string& folder) {
        const TabExpansion tabs = TabsFor(conversion);
        const std::string program = ReadingCache::ProgramIdentity();
        if (program.empty()) return;
        cache = std::make_unique<ReadingCache>(folder, root + '\n' + std::to_string(static_cast<int>(tabs.mode)) + ' ' +
                                                           std::to_string(tabs.width) + '\n' +
                                                           semantic::ClangVersion(*clang) + '\n' + program);
    }

    // Each of paths through clang, one reader per thread, or from the cache
    // where it holds a reading whose inputs are all as they were.
    std::vector<UnitResult> Read(const std::vector<std::string>& paths) {
        std::vector<UnitResult> units(paths.size());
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
        OnThreads(paths.size(), jobs, [&](std::size_t i) {
            if (reader == nullptr) {
                const std::lock_guard lock(readersLock);
                readers.push_back(std::make_unique<semantic::SemanticReader>(clang));
                reader = readers.back().get();
            }
            UnitResult& unit = units[i];
            unit.path = paths[i];
            try {
                std::vector<std::string> arguments;
                if (cache) {
                    {
                        const std::lock_guard lock(readersLock);
                        entryNames.insert(ReadingCache::EntryName(paths[i]));
                    }
                    arguments = semantic::ArgumentsFor(*clang, paths[i]);
                    if (std::optional<KeptReading> found = cache->Find(paths[i], arguments)) {
                        if (!found->warning.empty()) console.Report("warning: " + found->warning);
                        unit = std::move(found->unit);
                        ++kept;
                        console.FileDone();
                        return;
                    }
                }
                const std::string raw = InputFile(paths[i]).ReadAll();
                semantic::SemanticReading reading =
                    reader->Read(paths[i], raw, TabsFor(conversion), root, unit.references);
                if (!reading.warning.empty()) console.Report("warning: " + reading.warning);
                unit.overlay = std::move(reading.overlay);
                unit.read = true;
                console.AddBytes(raw.size());
                if (cache) {
                    std::string entry = cache->Entry(unit, reading.warning, arguments);
                    const std::lock_guard lock(readersLock);
                    if (!entry.empty()) entries.emplace_back(paths[i], std::move(entry));
                }
            } catch (const std::bad_alloc&) {
                Fail(paths[i] + ": out of memory");
            } catch (const std::exception& error) {
                Fail(error.what());
            }
            console.FileDone();
        });
        reader = nullptr;
        console.Finish();
        return units;
    }
};

// The headers of the tree that no source includes, each read as a unit of
// its own (with the options of the source most like it): those beside a
// source, or beside a header some source includes.
std::vector<std::string> UnincludedHeaders(const Run& run, const std::vector<UnitResult>& units) {
    std::set<std::string> seen(run.sources.begin(), run.sources.end());
    std::set<std::string> folders;
    for (const std::string& source : run.sources) folders.insert(fs::path(source).parent_path().string());
    for (const UnitResult& unit : units)
        for (const semantic::FileReferences& file : unit.references.files) {
            seen.insert(file.path);
            folders.insert(fs::path(file.path).parent_path().string());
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
// these sources, their readings in the order of the sources.
std::vector<UnitResult> ReadParts(const Run& run, const std::string& folder) {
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
    return units;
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
    part.units = run.Read(mine);
    const OutputFolder folder(*run.options.outDir);
    std::set<FileIdentity> sources;
    for (const std::string& source : run.sources) {
        struct stat status {};
        if (::stat(source.c_str(), &status) == 0) sources.insert(IdentityOf(status));
    }
    FolderCursor cursor(folder);
    SiteWriter(folder, sources).Write(cursor, PartName(shard.shard, shard.count), EncodePart(part));
    return !run.failed;
}

// The entries of the readings this run made, and none of files it no longer reads.
void KeepReadings(const Run& run, const SiteWriter& writer, FolderCursor& cursor) {
    for (const auto& [source, entry] : run.entries) writer.Write(cursor, ReadingCache::EntryName(source), entry);
    const std::string kept = *run.options.outDir + "/" + std::string(kReadingsFolder);
    std::error_code error;
    for (fs::directory_iterator entry(kept, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = std::string(kReadingsFolder) + "/" + entry->path().filename().string();
        if (entry->path().extension() == ".kxr" && !run.entryNames.contains(name)) {
            std::error_code ignored;
            fs::remove(entry->path(), ignored);
        }
    }
}

}  // namespace

bool WriteCrossReferencedSite(const Options& options) {
    Run run(options);
    if (options.shard) return WritePart(run, *options.shard);
    if (!options.mergeParts) run.UseCache(*options.outDir);
    std::vector<UnitResult> units = options.mergeParts ? ReadParts(run, *options.mergeParts) : run.Read(run.sources);
    // Checked before anything is written, so that a failed merge leaves no half site.
    const OutputFolder folder(*options.outDir);
    std::vector<UnitResult> headers = run.Read(UnincludedHeaders(run, units));
    const std::size_t read = units.size() + headers.size();
    std::move(headers.begin(), headers.end(), std::back_inserter(units));
    if (run.kept > 0)
        run.console.Report(std::to_string(run.kept) + " of " + std::to_string(read) +
                           " files unchanged since the last run: not parsed again (their readings are kept in " +
                           folder.Shown(std::string(kReadingsFolder)) + ")");
    const ConversionOptions& conversion = run.conversion;
    const std::size_t jobs = run.jobs;
    const auto fail = [&](const std::string& message) { run.Fail(message); };

    SiteModel site = MergeUnits(run.root, units);
    units.clear();
    std::set<FileIdentity> tree;
    for (const SiteFile& file : site.files) {
        struct stat status {};
        if (::stat(file.path.c_str(), &status) == 0) tree.insert(IdentityOf(status));
    }
    const SiteWriter writer(folder, tree);

    // A page for every file of the tree.
    std::vector<FileUses> uses(site.files.size());
    OnThreads(site.files.size(), jobs, [&](std::size_t i) {
        thread_local std::unique_ptr<FolderCursor> cursor;
        if (!cursor) cursor = std::make_unique<FolderCursor>(folder);
        const SiteFile& file = site.files[i];
        try {
            const std::string raw = InputFile(file.path).ReadAll();
            writer.Write(*cursor, file.relative + ".html", FilePage(site, file, raw, conversion));
            uses[i] = UsesOn(file, static_cast<std::uint32_t>(i), raw);
        } catch (const std::bad_alloc&) {
            fail(file.path + ": out of memory");
        } catch (const std::exception& error) {
            fail(error.what());
        }
    });

    FolderCursor cursor(folder);
    const std::string assets(kSiteAssets);
    try {
        writer.Write(cursor, "index.html", IndexPage(site));
        writer.Write(cursor, assets + "/site.css", SiteStyle());
        writer.Write(cursor, assets + "/site.js", SiteScript());
        for (const auto& [file, script] : DeclarationsScripts(site))
            writer.Write(cursor, assets + "/declarations/" + file + ".js", script);
        writer.Write(cursor, assets + "/search.js", SearchScript(site));
        for (const auto& [file, script] : UsesScripts(site, uses))
            writer.Write(cursor, assets + "/uses/" + std::to_string(file) + ".js", script);
        for (const auto& [file, script] : LinesScripts(uses))
            writer.Write(cursor, assets + "/lines/" + std::to_string(file) + ".js", script);
        if (run.cache) KeepReadings(run, writer, cursor);
    } catch (const std::bad_alloc&) {
        fail("out of memory");
    } catch (const std::exception& error) {
        fail(error.what());
    }
    return !run.failed;
}

}  // namespace kestrin::cli
