#include "SearchIndex.h"

#include "NameKind.h"
#include "SiteData.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace kestrin::cli {

namespace {

struct Entry {
    std::string folded;  // ASCII letters lowered, as the script folds what is typed
    const SiteSymbol* symbol;
    std::uint32_t file;
};

std::string Folded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

auto Key(const Entry& entry) {
    return std::tie(entry.folded, entry.symbol->name, entry.file, entry.symbol->line, entry.symbol->kind);
}

}  // namespace

std::string SearchScript(const SiteModel& site) {
    std::map<std::string, std::uint32_t> indexes;
    for (std::size_t i = 0; i < site.files.size(); ++i) indexes[site.files[i].path] = static_cast<std::uint32_t>(i);
    std::vector<Entry> entries;
    for (const SiteSymbol& symbol : site.symbols) {
        const auto file = indexes.find(symbol.file);
        // A name with a newline could not be one line of names; no C or C++ name has one.
        if (symbol.local || file == indexes.end() || symbol.name.empty() ||
            symbol.name.find('\n') != std::string::npos)
            continue;
        entries.push_back({Folded(symbol.name), &symbol, file->second});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return Key(a) < Key(b); });
    // A template and its specializations are one place for the reader.
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const Entry& a, const Entry& b) { return Key(a) == Key(b); }),
                  entries.end());

    std::string out = "kestrin.search({\"kinds\":[";
    for (std::size_t k = 0; k < semantic::kNameKindCount; ++k)
        out += (k > 0 ? "," : "") + JsonString(semantic::kNameKindNames[k]);
    out += "],\n\"files\":[";
    for (std::size_t i = 0; i < site.files.size(); ++i)
        out += (i > 0 ? ",\n" : "\n") + JsonString(site.files[i].relative);
    std::string names;
    std::string at;
    for (const Entry& entry : entries) {
        // One JSON string: each name's own, quotes dropped, joined by an escaped newline.
        const std::string name = JsonString(entry.symbol->name);
        if (!names.empty()) names += "\\n";
        names.append(name, 1, name.size() - 2);
        at += (at.empty() ? "" : ",") + std::to_string(static_cast<int>(entry.symbol->kind)) + "," +
              std::to_string(entry.file) + "," + std::to_string(entry.symbol->line);
    }
    out += "],\n\"names\":\"" + names + "\",\n\"at\":[" + at + "]});\n";
    return out;
}

}  // namespace kestrin::cli
