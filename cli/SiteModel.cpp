#include "SiteModel.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

namespace kestrin::cli {

namespace {

// Where a symbol leads: somewhere in the tree over nowhere (a namespace a
// unit saw only outside it), a definition over a declaration, then the first
// by file and line, whichever unit saw it first.
bool Better(const semantic::Symbol& seen, const SiteSymbol& kept) {
    return std::make_tuple(seen.file.empty(), !seen.defined, seen.file, seen.line) <
           std::make_tuple(kept.file.empty(), !kept.defined, kept.file, kept.line);
}

// clang's USR of a name declared inside a function starts with its file and
// the offset of the declaration: "c:main.c@54@F@main@s". A macro's does too
// ("c:shape.h@24@macro@AREA"), but a macro is the tree's to search for.
bool IsLocalUsr(std::string_view usr) {
    if (!usr.starts_with("c:")) return false;
    const std::size_t at = usr.find('@', 2);
    if (at == std::string_view::npos || at == 2) return false;
    std::size_t digits = at + 1;
    while (digits < usr.size() && usr[digits] >= '0' && usr[digits] <= '9') ++digits;
    return digits > at + 1 && digits < usr.size() && usr[digits] == '@' &&
           !usr.substr(digits + 1).starts_with("macro@");
}

}  // namespace

const SiteFile* SiteModel::FileAt(const std::string& path) const {
    // Files are few next to references: a search by path per lookup is cheap
    // enough, and the vector keeps the page order.
    const auto at = std::lower_bound(files.begin(), files.end(), path,
                                     [](const SiteFile& file, const std::string& p) { return file.path < p; });
    return at != files.end() && at->path == path ? &*at : nullptr;
}

SiteModel MergeUnits(std::string root, std::vector<UnitResult>& units) {
    SiteModel site;
    site.root = std::move(root);
    std::unordered_map<std::string, std::uint32_t> byUsr;
    std::map<std::string, SiteFile> files;
    for (UnitResult& unit : units) {
        if (!unit.read) continue;
        std::vector<std::uint32_t> global(unit.references.symbols.size());
        for (std::size_t i = 0; i < global.size(); ++i) {
            semantic::Symbol& symbol = unit.references.symbols[i];
            const auto [at, added] = byUsr.try_emplace(symbol.usr, static_cast<std::uint32_t>(site.symbols.size()));
            global[i] = at->second;
            if (added) {
                const bool local = symbol.kind == semantic::NameKind::Parameter || IsLocalUsr(symbol.usr);
                site.symbols.push_back({std::move(symbol.name), symbol.kind, std::move(symbol.declaration),
                                        std::move(symbol.file), symbol.line, symbol.defined, local});
            } else if (SiteSymbol& kept = site.symbols[at->second]; Better(symbol, kept)) {
                kept.declaration = std::move(symbol.declaration);
                kept.file = std::move(symbol.file);
                kept.line = symbol.line;
                kept.defined = symbol.defined;
            }
        }
        for (semantic::FileReferences& walked : unit.references.files) {
            SiteFile& file = files[walked.path];
            if (file.path.empty()) {
                file.path = walked.path;
                file.relative = walked.path.substr(site.root.size() + 1);
            }
            if (walked.path == unit.path && !file.overlay) {
                file.overlay = std::move(unit.overlay);
            } else if (!file.meanings) {
                file.meanings = std::move(walked.meanings);
            }
            for (const semantic::Reference& reference : walked.references)
                file.references.try_emplace(
                    reference.offset, SiteReference{reference.length, global[reference.symbol], reference.declares});
            for (semantic::Inclusion& inclusion : walked.includes)
                file.includes.try_emplace(inclusion.offset, std::move(inclusion));
        }
    }
    for (auto& [path, file] : files) site.files.push_back(std::move(file));
    return site;
}

}  // namespace kestrin::cli
