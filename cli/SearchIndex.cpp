#include "SearchIndex.h"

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

// value in base 36, at least width digits.
std::string Base36(std::uint32_t value, std::size_t width) {
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[value % 36]);
        value /= 36;
    } while (value > 0);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

auto Key(const Entry& entry) {
    return std::tie(entry.folded, entry.symbol->name, entry.file, entry.symbol->line, entry.symbol->kind);
}

}  // namespace

std::string SearchScript(const SiteModel& site) {
    const auto& indexes = site.fileIndexes;
    std::vector<Entry> entries;
    for (const SiteSymbol& symbol : site.symbols) {
        const auto file = indexes.find(symbol.file);
        // A name with a newline could not be one line of names; no C or C++ name has one.
        if (symbol.local || file == indexes.end() || symbol.name.empty() || symbol.name.find('\n') != std::string::npos)
            continue;
        entries.push_back({Folded(symbol.name), &symbol, file->second});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return Key(a) < Key(b); });
    // A template and its specializations are one place for the reader.
    entries.erase(
        std::unique(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return Key(a) == Key(b); }),
        entries.end());

    std::string out = "kestrin.search({" + KindsAndFiles(site);
    // Where each name is, as fixed-width base-36 digits in one string: the
    // script reads only the few it shows, and a string costs the browser
    // next to nothing to parse, unlike an array of numbers.
    std::uint32_t lastFile = 0, lastLine = 0;
    for (const Entry& entry : entries) {
        lastFile = std::max(lastFile, entry.file);
        lastLine = std::max(lastLine, entry.symbol->line);
    }
    const std::size_t fileWidth = Base36(lastFile, 1).size(), lineWidth = Base36(lastLine, 1).size();
    std::string names;
    std::string at;
    at.reserve(entries.size() * (1 + fileWidth + lineWidth));
    for (const Entry& entry : entries) {
        // One JSON string: each name's own, quotes dropped, joined by an escaped newline.
        const std::string name = JsonString(entry.symbol->name);
        if (!names.empty()) names += "\\n";
        names.append(name, 1, name.size() - 2);
        at += Base36(static_cast<std::uint32_t>(entry.symbol->kind), 1);
        at += Base36(entry.file, fileWidth);
        at += Base36(entry.symbol->line, lineWidth);
    }
    out += ",\n\"widths\":[" + std::to_string(fileWidth) + "," + std::to_string(lineWidth) + "],\n\"names\":\"" +
           names + "\",\n\"at\":\"" + at + "\"});\n";
    return out;
}

}  // namespace kestrin::cli
