// The data the site's script reads, as scripts (a page opened from the disk
// may not fetch files, but it may load scripts): by the file that defines
// them, the symbols' declarations for hover and their uses, each loaded when
// a reader asks for them.
#pragma once

#include "SiteModel.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::cli {

// One use of a symbol: the file (index into SiteModel::files) and line.
struct SymbolUse {
    std::uint32_t symbol;
    std::uint32_t file;
    std::uint32_t line;
};

// What a file's page adds to the uses: its uses, and the text of each line
// that has one (by line), trimmed and cut short as a uses list shows it.
struct FileUses {
    std::vector<SymbolUse> uses;
    std::vector<std::pair<std::uint32_t, std::string>> lines;
};

// text as a JSON string, invalid UTF-8 replaced, "</" kept out.
std::string JsonString(std::string_view text);

// "kinds":[...],\n"files":[...]: the names of the kinds, and the tree's
// files by index (their paths under the root), as the data scripts begin.
std::string KindsAndFiles(const SiteModel& site);

// The data scripts call kestrin.KIND(HEAD..., DATA), DATA the JSON shown
// here packed (PackedJson). They are made unpacked: packing is most of their
// cost, and a re-run packs only those whose JSON changed.
struct DataScript {
    std::string name;  // under the site's assets folder: "uses/3.js"
    std::string head;  // "kestrin.uses(3,"
    std::string json;
    // head, json packed, ");\n".
    std::string Text() const;
    // What Text() is made from, hashed.
    std::uint64_t Key() const;
};
//
// _kestrin/declarations/PATH.js for each file PATH (as under the root) that
// defines a symbol: kestrin.declarations(PATH, N, [[kind names],
// {"line:name": [kind, declaration], ...}]), N its index in SiteModel::files.
// A hover loads only the file its name leads to, however large the tree.
std::vector<DataScript> DeclarationsScripts(const SiteModel& site);

// _kestrin/uses/N.js for each file N that defines a symbol some page uses:
// kestrin.uses(N, [{"line:name": [[file, line, line, ...], ...]}, {file: path}]),
// the files in their order, each with its lines in order.
// files: what each page added, in the order of SiteModel::files.
std::vector<DataScript> UsesScripts(const SiteModel& site, const std::vector<FileUses>& files);

// _kestrin/lines/N.js for each file N with a use on it: kestrin.lines(N,
// {line: text}), the text each uses list shows, once for the whole site.
std::vector<DataScript> LinesScripts(const std::vector<FileUses>& files);

}  // namespace kestrin::cli
