/*
 * Keeps many sources' readings in shared tables, so that a symbol or file record that several
 * readings hold alike is stored once and named by its index. The constructor loads the tables from
 * earlier bytes; a source then comes in through Find, which accepts a kept reading whose inputs
 * hash the same, or Put, which adds a new one. Both mark the source in current_, and the methods
 * that take a list of paths count only marked sources, so they come after. Once loaded, the tables
 * only grow, which keeps ids valid between threads.
 */
#include "ReadingStore.h"

#include "ByteCoding.h"
#include "ContentHash.h"
#include "SitePart.h"

#include <algorithm>
#include <exception>
#include <tuple>

namespace kestrin::cli {

namespace {

// The first bytes of what is kept; the number goes up when the layout changes.
constexpr std::string_view kMagic = "kestrin cross-reference readings 2\n";

// clang's USR of a name declared inside a function starts with its file and
// the offset of the declaration: "c:main.c@54@F@main@s". A macro's does too
// ("c:shape.h@24@macro@AREA"), but a macro is the tree's to search for.
bool IsLocalUsr(std::string_view usr) {
    // In "c:main.c@54@F@main@s" the '@' is at 8, the digits fill 9 and 10, another '@' follows and
    // no "macro@" after it: local. "c:@F@main" has its '@' at 2, with no file before it: not
    // local.
    if (!usr.starts_with("c:")) return false;
    const std::size_t at = usr.find('@', 2);
    if (at == std::string_view::npos || at == 2) return false;
    std::size_t digits = at + 1;
    while (digits < usr.size() && usr[digits] >= '0' && usr[digits] <= '9') ++digits;
    return digits > at + 1 && digits < usr.size() && usr[digits] == '@' &&
           !usr.substr(digits + 1).starts_with("macro@");
}

std::uint32_t InternText(std::vector<std::string>& table, std::unordered_map<std::string, std::uint32_t>& ids,
                         const std::string& text) {
    const auto [at, added] = ids.try_emplace(text, static_cast<std::uint32_t>(table.size()));
    if (added) table.push_back(text);
    return at->second;
}

// An index read back, checked against the size of what it points into.
std::uint32_t CheckedIndex(Decoder& in, std::size_t size) {
    // Merge and Encoded use these ids as subscripts without checking them, so a bad one must stop
    // here: in a table of 5, index 4 passes and 5 does not.
    const std::uint32_t index = in.U32();
    if (index >= size) in.Fail("an index past its table");
    return index;
}

}  // namespace

// Decode reads these fields in the same order, and the record's hash is made from these bytes. The
// usr goes out as an id, so they mean something only beside usrs_.
std::string ReadingStore::Encode(const Symbol& symbol) {
    Encoder out;
    out.U32(symbol.usr);
    out.Text(symbol.name);
    out.U8(static_cast<std::uint8_t>(symbol.kind));
    out.Text(symbol.declaration);
    out.Text(symbol.file);
    out.U32(symbol.line);
    out.U8(symbol.defined ? 1 : 0);
    return out.Take();
}

std::string ReadingStore::Encode(const File& file) {
    Encoder out;
    EncodeFileReferences(out, file);
    return out.Take();
}

// Intern asks this of records whose hashes are equal, which alone does not prove the records
// equal. A field left out of both this and Encode would let records that differ in it be taken for
// one.
bool ReadingStore::Same(const Symbol& a, const Symbol& b) {
    return a.usr == b.usr && a.name == b.name && a.kind == b.kind && a.declaration == b.declaration &&
           a.file == b.file && a.line == b.line && a.defined == b.defined;
}

bool ReadingStore::Same(const File& a, const File& b) {
    const semantic::SourceMeanings& m = a.meanings;
    const semantic::SourceMeanings& n = b.meanings;
    const auto sameName = [](const semantic::NamedRange& x, const semantic::NamedRange& y) {
        return x.offset == y.offset && x.length == y.length && x.kind == y.kind;
    };
    const auto sameRange = [](const semantic::ByteRange& x, const semantic::ByteRange& y) {
        return x.begin == y.begin && x.end == y.end;
    };
    const auto sameInclusion = [](const semantic::Inclusion& x, const semantic::Inclusion& y) {
        return x.offset == y.offset && x.length == y.length && x.file == y.file;
    };
    const auto sameReference = [](const semantic::Reference& x, const semantic::Reference& y) {
        return x.offset == y.offset && x.length == y.length && x.symbol == y.symbol && x.declares == y.declares;
    };
    // Given both ends of both lists, std::equal compares lengths too, so a list that is only the
    // start of a longer one does not match it.
    return a.path == b.path &&
           std::equal(a.references.begin(), a.references.end(), b.references.begin(), b.references.end(),
                      sameReference) &&
           std::equal(m.names.begin(), m.names.end(), n.names.begin(), n.names.end(), sameName) &&
           std::equal(m.inactive.begin(), m.inactive.end(), n.inactive.begin(), n.inactive.end(), sameRange) &&
           m.identifiers == n.identifiers && m.unresolved == n.unresolved && m.errors == n.errors &&
           m.errorCount == n.errorCount &&
           std::equal(a.includes.begin(), a.includes.end(), b.includes.begin(), b.includes.end(), sameInclusion);
}

// Returns the id of an equal record already in the table, or appends the item under the next id.
// table and hashes grow together, so one id serves both; ids is a multimap because different
// records may share a hash. The caller holds mutex_.
template <class Item>
std::uint32_t ReadingStore::Intern(std::vector<Item>& table, std::vector<std::uint64_t>& hashes,
                                   std::unordered_multimap<std::uint64_t, std::uint32_t>& ids, Item item,
                                   std::uint64_t hash) {
    for (auto [at, end] = ids.equal_range(hash); at != end; ++at)
        if (Same(table[at->second], item)) return at->second;
    const auto id = static_cast<std::uint32_t>(table.size());
    table.push_back(std::move(item));
    hashes.push_back(hash);
    ids.emplace(hash, id);
    return id;
}

// Loading is all or nothing: Decode fills the members as it reads, so a failure halfway means
// emptying them together. loaded_ outlives the decoding because the spans point into it.
ReadingStore::ReadingStore(std::string kept, std::string_view context) : context_(context), loaded_(std::move(kept)) {
    if (loaded_.empty()) return;
    try {
        Decode(context);
    } catch (const std::exception&) {
        // Not whole, or of another context: every source is parsed again.
        usrs_.clear();
        symbols_.clear();
        symbolHashes_.clear();
        files_.clear();
        fileHashes_.clear();
        paths_.clear();
        units_.clear();
        symbolSpans_.clear();
        fileSpans_.clear();
    }
    indexed_ = usrs_.empty();
}

// Reads what Encoded wrote, in its order. Each table comes before whatever points into it, so an
// id can be checked against the finished table's size as it is read.
void ReadingStore::Decode(std::string_view context) {
    Decoder in(loaded_, "kept readings");
    in.Expect(kMagic, "not kept readings");
    if (in.Text() != context) in.Fail("made by another program, libclang or tree");
    usrs_ = in.List<std::string>([&] { return in.Text(); });
    symbols_ = in.List<Symbol>([&] {
        const std::size_t begin = in.At();
        Symbol symbol;
        symbol.usr = CheckedIndex(in, usrs_.size());
        symbol.name = in.Text();
        symbol.kind = DecodeKind(in);
        symbol.declaration = in.Text();
        symbol.file = in.Text();
        symbol.line = in.U32();
        symbol.defined = in.U8() != 0;
        symbolSpans_.emplace_back(begin, in.At());
        symbolHashes_.push_back(in.U64());
        return symbol;
    });
    files_ = in.List<File>([&] {
        const std::size_t begin = in.At();
        File file = DecodeFileReferences(in, usrs_.size());
        fileSpans_.emplace_back(begin, in.At());
        fileHashes_.push_back(in.U64());
        return file;
    });
    paths_ = in.List<std::string>([&] { return in.Text(); });
    for (std::uint64_t count = in.U64(); count > 0; --count) {
        std::string path = in.Text();
        Unit unit;
        unit.read = in.U8() != 0;
        unit.overlay = DecodeOverlay(in);
        unit.symbols = in.List<std::uint32_t>([&] { return CheckedIndex(in, symbols_.size()); });
        unit.files = in.List<std::uint32_t>([&] { return CheckedIndex(in, files_.size()); });
        unit.kept = true;
        unit.arguments = in.U64();
        unit.warning = in.Text();
        unit.inputs = in.List<std::pair<std::uint32_t, std::uint64_t>>([&] {
            const std::uint32_t input = CheckedIndex(in, paths_.size());
            return std::pair(input, in.U64());
        });
        units_.insert_or_assign(std::move(path), std::move(unit));
    }
    in.End();
}

// Must run before Put interns anything: with the maps empty, a loaded text or record would not be
// found and would be added twice. The hashes read with the records spare encoding them again.
void ReadingStore::Index() {
    if (indexed_) return;
    for (std::size_t i = 0; i < usrs_.size(); ++i) usrIds_.emplace(usrs_[i], static_cast<std::uint32_t>(i));
    for (std::size_t i = 0; i < symbols_.size(); ++i)
        symbolIds_.emplace(symbolHashes_[i], static_cast<std::uint32_t>(i));
    for (std::size_t i = 0; i < files_.size(); ++i) fileIds_.emplace(fileHashes_[i], static_cast<std::uint32_t>(i));
    for (std::size_t i = 0; i < paths_.size(); ++i) pathIds_.emplace(paths_[i], static_cast<std::uint32_t>(i));
    indexed_ = true;
}

// Returns the kept warning, which may be empty, when the reading still holds; nullopt means it
// cannot be used. Input paths are copied out under the lock, because hashing runs without it and a
// Put on another thread may meanwhile grow paths_ and move its strings.
std::optional<std::string> ReadingStore::Find(const std::string& source, std::uint64_t arguments,
                                              const HashOf& hashOf) {
    std::vector<std::pair<std::string, std::uint64_t>> inputs;
    std::string warning;
    {
        const std::lock_guard lock(mutex_);
        const auto found = units_.find(source);
        if (found == units_.end() || !found->second.kept || found->second.arguments != arguments) return std::nullopt;
        for (const auto& [input, hash] : found->second.inputs) inputs.emplace_back(paths_[input], hash);
        warning = found->second.warning;
    }
    for (const auto& [input, hash] : inputs)
        if (hashOf(input) != hash) return std::nullopt;
    const std::lock_guard lock(mutex_);
    current_.insert(source);
    return warning;
}

// Works in three steps: under the lock, usrs and input paths become ids; without it, records are
// built from those ids and hashed; under it again, the records are interned and the unit stored.
// The first step's ids stay right in between, because other threads only append.
void ReadingStore::Put(const UnitResult& unit, const std::string& warning, std::uint64_t arguments,
                       const std::optional<std::vector<std::uint64_t>>& inputs) {
    const semantic::UnitReferences& references = unit.references;
    Unit stored;
    stored.read = unit.read;
    stored.overlay = unit.overlay;
    // Without a hash for each input, a later run could not tell whether the reading still holds.
    // Such a unit can still be merged in this run, but Encoded leaves it out and Find refuses it.
    stored.kept = inputs.has_value() && inputs->size() == references.inputs.size();
    stored.arguments = arguments;
    stored.warning = warning;
    // Maps the reading's own symbol numbers to ids in usrs_: if symbol 0 has a usr stored as 812,
    // a reference to symbol 0 is stored as one to 812. Two sources that number a header's symbols
    // differently can so give equal records, which Intern shares.
    std::vector<std::uint32_t> usr(references.symbols.size());
    {
        const std::lock_guard lock(mutex_);
        Index();
        for (std::size_t i = 0; i < usr.size(); ++i) usr[i] = InternText(usrs_, usrIds_, references.symbols[i].usr);
        if (stored.kept)
            for (std::size_t i = 0; i < references.inputs.size(); ++i)
                stored.inputs.emplace_back(InternText(paths_, pathIds_, references.inputs[i]), (*inputs)[i]);
    }
    // Made and encoded outside the lock: the other readers go on meanwhile.
    std::vector<Symbol> symbols;
    std::vector<std::uint64_t> symbolKeys;
    for (std::size_t i = 0; i < usr.size(); ++i) {
        const semantic::Symbol& symbol = references.symbols[i];
        symbols.push_back(
            {usr[i], symbol.name, symbol.kind, symbol.declaration, symbol.file, symbol.line, symbol.defined});
        symbolKeys.push_back(HashOfBytes(Encode(symbols.back())));
    }
    std::vector<File> files;
    std::vector<std::uint64_t> fileKeys;
    for (const semantic::FileReferences& walked : references.files) {
        File file{walked.path, walked.meanings, {}, walked.includes};
        file.references.reserve(walked.references.size());
        for (const semantic::Reference& reference : walked.references)
            file.references.push_back({reference.offset, reference.length, usr[reference.symbol], reference.declares});
        fileKeys.push_back(HashOfBytes(Encode(file)));
        files.push_back(std::move(file));
    }
    const std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < symbols.size(); ++i)
        stored.symbols.push_back(Intern(symbols_, symbolHashes_, symbolIds_, std::move(symbols[i]), symbolKeys[i]));
    for (std::size_t i = 0; i < files.size(); ++i)
        stored.files.push_back(Intern(files_, fileHashes_, fileIds_, std::move(files[i]), fileKeys[i]));
    // Replaces a reading loaded for the same source. Its old records stay in the tables, where
    // other units may use them, and drop out only when Encoded writes compactly.
    units_.insert_or_assign(unit.path, std::move(stored));
    current_.insert(unit.path);
    put_ = true;
}

// Without a Put, current_ holds only sources that Find accepted, all of them in units_, so equal
// counts mean equal sets, provided paths names no source twice. With 10 readings kept and one
// source gone from paths, 9 are found: false.
bool ReadingStore::Unchanged(const std::vector<std::string>& paths) const {
    const std::lock_guard lock(mutex_);
    if (put_) return false;
    std::size_t found = 0;
    for (const std::string& path : paths) found += current_.contains(path) ? 1 : 0;
    return found == units_.size();  // every reading kept found again, and no other
}

// seen skips a record that several units share, but a header read in two ways has two records with
// one path, so duplicates must still be taken out after sorting.
std::vector<std::string> ReadingStore::WalkedFiles(const std::vector<std::string>& paths) const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> walked;
    std::vector<bool> seen(files_.size());
    for (const std::string& path : paths) {
        const auto unit = units_.find(path);
        if (unit == units_.end() || !current_.contains(path)) continue;
        for (const std::uint32_t file : unit->second.files)
            if (!seen[file]) {
                seen[file] = true;
                walked.push_back(files_[file].path);
            }
    }
    std::sort(walked.begin(), walked.end());
    walked.erase(std::unique(walked.begin(), walked.end()), walked.end());
    return walked;
}

// The order of paths shapes the result, not the order in which threads called Put: the first
// record of a usr sets its place in site.symbols, its name and its kind, and the first reference
// at an offset wins.
SiteModel ReadingStore::Merge(std::string root, const std::vector<std::string>& paths) const {
    const std::lock_guard lock(mutex_);
    SiteModel site;
    site.root = std::move(root);
    // A symbol record or a file's share of a reading met again changes
    // nothing (the first reading of a name stays; a record that lost once
    // loses again): each is merged once, whatever the number of sources
    // that hold it.
    std::vector<std::int64_t> global(usrs_.size(), -1);  // by usr: into site.symbols
    std::vector<bool> symbolSeen(symbols_.size());
    std::vector<bool> fileSeen(files_.size());
    std::map<std::string, SiteFile> files;
    for (const std::string& path : paths) {
        const auto found = units_.find(path);
        if (found == units_.end() || !found->second.read || !current_.contains(path)) continue;
        const Unit& unit = found->second;
        // Symbols go before files, because the references below need global filled in for the usrs
        // they name.
        for (const std::uint32_t id : unit.symbols) {
            if (symbolSeen[id]) continue;
            symbolSeen[id] = true;
            const Symbol& symbol = symbols_[id];
            std::int64_t& at = global[symbol.usr];
            if (at < 0) {
                at = static_cast<std::int64_t>(site.symbols.size());
                const bool local = symbol.kind == semantic::NameKind::Parameter || IsLocalUsr(usrs_[symbol.usr]);
                site.symbols.push_back(
                    {symbol.name, symbol.kind, symbol.declaration, symbol.file, symbol.line, symbol.defined, local});
                continue;
            }
            // Where a symbol leads: somewhere in the tree over nowhere (a
            // namespace a unit saw only outside it), a definition over a
            // declaration, then the first by file and line, whichever unit
            // saw it first.
            SiteSymbol& kept = site.symbols[static_cast<std::size_t>(at)];
            if (std::make_tuple(symbol.file.empty(), !symbol.defined, std::string_view(symbol.file), symbol.line) <
                std::make_tuple(kept.file.empty(), !kept.defined, std::string_view(kept.file), kept.line)) {
                kept.declaration = symbol.declaration;
                kept.file = symbol.file;
                kept.line = symbol.line;
                kept.defined = symbol.defined;
            }
        }
        for (const std::uint32_t id : unit.files) {
            const File& walked = files_[id];
            // Always under the root, but for a store made by hand.
            if (!walked.path.starts_with(site.root + "/")) continue;
            SiteFile& file = files[walked.path];
            if (file.path.empty()) {
                file.path = walked.path;
                file.relative = walked.path.substr(site.root.size() + 1);
            }
            // This comes before the fileSeen test because a record first met through one unit may
            // be another unit's own source: its references are merged once, but the overlay must
            // still come from that unit.
            if (walked.path == path && !file.overlay) {
                file.overlay = unit.overlay;
            } else if (!file.meanings) {
                file.meanings = walked.meanings;
            }
            if (fileSeen[id]) continue;
            fileSeen[id] = true;
            for (const semantic::Reference& reference : walked.references)
                if (global[reference.symbol] >= 0)  // always, but for a store made by hand
                    file.references.try_emplace(
                        reference.offset,
                        SiteReference{reference.length, static_cast<std::uint32_t>(global[reference.symbol]),
                                      reference.declares});
            for (const semantic::Inclusion& inclusion : walked.includes)
                file.includes.try_emplace(inclusion.offset, inclusion);
        }
    }
    for (auto& [path, file] : files) site.files.push_back(std::move(file));
    site.Index();
    return site;
}

// A first pass collects what the marked, kept units use and numbers it in order of first use; the
// tables and units are then written through those numbers, in the layout Decode reads.
std::string ReadingStore::Encoded(const std::vector<std::string>& paths) const {
    const std::lock_guard lock(mutex_);
    constexpr std::uint32_t kNone = ~std::uint32_t{0};
    std::vector<std::uint32_t> usrAt(usrs_.size(), kNone), symbolAt(symbols_.size(), kNone),
        fileAt(files_.size(), kNone), pathAt(paths_.size(), kNone);
    std::vector<std::uint32_t> usrs, symbols, files, inputs;
    // at maps an old id to its new number, and order lists the old ids by new number: taking 7, 2,
    // 7 gives order {7, 2}, at[7] = 0 and at[2] = 1.
    const auto take = [](std::vector<std::uint32_t>& at, std::vector<std::uint32_t>& order, std::uint32_t id) {
        if (at[id] == kNone) {
            at[id] = static_cast<std::uint32_t>(order.size());
            order.push_back(id);
        }
    };
    std::vector<const std::pair<const std::string, Unit>*> kept;
    for (const std::string& path : paths) {
        const auto found = units_.find(path);
        if (found == units_.end() || !found->second.kept || !current_.contains(path)) continue;
        kept.push_back(&*found);
        for (const std::uint32_t id : found->second.symbols) {
            take(symbolAt, symbols, id);
            take(usrAt, usrs, symbols_[id].usr);
        }
        for (const std::uint32_t id : found->second.files) {
            take(fileAt, files, id);
            for (const semantic::Reference& reference : files_[id].references) take(usrAt, usrs, reference.symbol);
        }
        for (const auto& [input, hash] : found->second.inputs) take(pathAt, inputs, input);
    }
    // Renumbered to only what the kept readings point at once a quarter of
    // the tables is left over; until then everything is written as it is
    // numbered, what was loaded as the very bytes it was loaded from.
    const bool compact = (symbols.size() + files.size()) * 4 < (symbols_.size() + files_.size()) * 3;
    if (!compact) {
        // Each id keeps its number, which is what lets loaded records be copied: the usr ids
        // inside their bytes still point at the same entries. Records that no unit uses are
        // written too.
        const auto all = [](std::vector<std::uint32_t>& at, std::vector<std::uint32_t>& order) {
            order.resize(at.size());
            for (std::size_t i = 0; i < at.size(); ++i) at[i] = order[i] = static_cast<std::uint32_t>(i);
        };
        all(usrAt, usrs);
        all(symbolAt, symbols);
        all(fileAt, files);
        all(pathAt, inputs);
    }
    const auto loaded = [&](const std::pair<std::size_t, std::size_t>& span) {
        return std::string_view(loaded_).substr(span.first, span.second - span.first);
    };
    Encoder out;
    out.Text(context_);
    out.List(usrs, [&](std::uint32_t id) { out.Text(usrs_[id]); });
    out.List(symbols, [&](std::uint32_t id) {
        // Loaded records have the lowest ids, so an id below the number of spans was loaded, and
        // the others came from a Put in this run.
        if (!compact && id < symbolSpans_.size()) {
            out.Raw(loaded(symbolSpans_[id]));
            out.U64(symbolHashes_[id]);
            return;
        }
        Symbol symbol = symbols_[id];
        symbol.usr = usrAt[symbol.usr];
        const std::string bytes = Encode(symbol);
        out.Raw(bytes);
        // The old hash no longer fits once the usr is renumbered, since it covers the id inside
        // the bytes. After the next load, Intern finds this record only if the hash matches the
        // one Put computes.
        out.U64(HashOfBytes(bytes));
    });
    out.List(files, [&](std::uint32_t id) {
        if (!compact && id < fileSpans_.size()) {
            out.Raw(loaded(fileSpans_[id]));
            out.U64(fileHashes_[id]);
            return;
        }
        File file = files_[id];
        for (semantic::Reference& reference : file.references) reference.symbol = usrAt[reference.symbol];
        const std::string bytes = Encode(file);
        out.Raw(bytes);
        out.U64(HashOfBytes(bytes));
    });
    out.List(inputs, [&](std::uint32_t id) { out.Text(paths_[id]); });
    out.U64(kept.size());
    for (const auto* entry : kept) {
        const Unit& unit = entry->second;
        out.Text(entry->first);
        out.U8(unit.read ? 1 : 0);
        EncodeOverlay(out, unit.overlay);
        out.List(unit.symbols, [&](std::uint32_t id) { out.U32(symbolAt[id]); });
        out.List(unit.files, [&](std::uint32_t id) { out.U32(fileAt[id]); });
        out.U64(unit.arguments);
        out.Text(unit.warning);
        out.List(unit.inputs, [&](const std::pair<std::uint32_t, std::uint64_t>& input) {
            out.U32(pathAt[input.first]);
            out.U64(input.second);
        });
    }
    return std::string(kMagic) + out.Take();
}

}  // namespace kestrin::cli
