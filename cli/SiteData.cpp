/*
 * Turns the site model into the scripts its pages load, each held as a name, the opening of a call
 * and unpacked JSON, with the packing left to Text(). Symbols are grouped by defining file and
 * then by "line:name"; one whose file is not in fileIndexes gets no entry, so site.Index() must
 * have run first. File numbers are positions in SiteModel::files, and the FileUses list must
 * follow the same order. Sorted maps and sets fix the order of the output, so equal input gives
 * equal text.
 */
#include "SiteData.h"

#include "ContentHash.h"
#include "NameKind.h"
#include "PackedData.h"

#include <algorithm>
#include <map>
#include <set>

namespace kestrin::cli {

namespace {

// The length of a valid UTF-8 sequence at the start of text, else 0.
std::size_t Utf8Length(std::string_view text) {
    // Needs a non-empty text. Continuation bytes, 0xC0, 0xC1 and anything above 0xF4 cannot start
    // a sequence, so they leave length at 0.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (length == 0 || text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u) return 0;
    // The second byte has a narrower range after four leads: E0 and F0 would otherwise allow
    // overlong forms, ED the surrogates (ED A0 80 would be U+D800), and F4 values past U+10FFFF.
    const auto second = static_cast<unsigned char>(text[1]);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

// "line:name": how a page's script finds a symbol from a link to its place.
std::string Place(const SiteSymbol& symbol) { return std::to_string(symbol.line) + ":" + symbol.name; }

}  // namespace

std::string DataScript::Text() const { return head + PackedJson(json) + ");\n"; }

// Covers the name, the head and the unpacked JSON, but not how Text() packs or ends them: a change
// there leaves the key as it was.
std::uint64_t DataScript::Key() const {
    ContentHash key;
    key.AddField(name);
    key.AddField(head);
    key.Add(json);
    return key.Value();
}

std::string JsonString(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        // A run of characters spelled as themselves, appended at once: the site's data is mostly these.
        std::size_t plain = i;
        // A slash stops the run only right after '<'. The look back is into the whole text, not
        // just this run, so "</" is caught even when the slash is where a run starts.
        while (plain < text.size()) {
            const auto c = static_cast<unsigned char>(text[plain]);
            if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\' || (c == '/' && plain > 0 && text[plain - 1] == '<'))
                break;
            ++plain;
        }
        out.append(text, i, plain - i);
        i = plain;
        if (i == text.size()) break;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8Length(text.substr(i));
            out += length == 0 ? std::string_view("\\ufffd") : text.substr(i, length);
            i += length == 0 ? 1 : length;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
        ++i;
    }
    out += '"';
    return out;
}

// Returns object members without the enclosing braces, which the caller writes. An entry's
// position in either array is the number that stands for it elsewhere, so neither may be reordered
// or filtered here.
std::string KindsAndFiles(const SiteModel& site) {
    std::string out = "\"kinds\":[";
    for (std::size_t k = 0; k < semantic::kNameKindCount; ++k) {
        if (k > 0) out += ',';
        out += JsonString(semantic::kNameKindNames[k]);
    }
    out += "],\n\"files\":[";
    for (std::size_t i = 0; i < site.files.size(); ++i) {
        out += i > 0 ? ",\n" : "\n";
        out += JsonString(site.files[i].relative);
    }
    return out + "]";
}

std::vector<DataScript> DeclarationsScripts(const SiteModel& site) {
    const auto& indexes = site.fileIndexes;
    std::string kinds = "[";
    for (std::size_t k = 0; k < semantic::kNameKindCount; ++k) {
        if (k > 0) kinds += ',';
        kinds += JsonString(semantic::kNameKindNames[k]);
    }
    kinds += "]";
    // By the defining file and place. Two symbols may share one (typedef
    // struct P {...} P;): the reader's link cannot tell them apart, so the
    // hover shows the declarations of both, and the uses are of both.
    std::map<std::uint32_t, std::map<std::string, std::vector<const SiteSymbol*>>> byFile;
    // Keeps pointers into site.symbols, which stays unchanged for the whole call. Symbols defined
    // outside the tree's files are passed over.
    for (const SiteSymbol& symbol : site.symbols) {
        const auto home = indexes.find(symbol.file);
        if (home != indexes.end()) byFile[home->second][Place(symbol)].push_back(&symbol);
    }
    std::vector<DataScript> scripts;
    for (const auto& [home, symbols] : byFile) {
        const std::string& relative = site.files[home].relative;
        std::string out = "[" + kinds + ",{";
        bool first = true;
        // Places come in string order, not line order: "10:f" is written before "9:g".
        for (const auto& [place, here] : symbols) {
            std::string declarations;
            for (std::size_t i = 0; i < here.size(); ++i) {
                // Compares only with the symbols before this one, so the first of equal
                // declarations is kept: A, B, A gives A and B on two lines.
                const auto same = [&](const SiteSymbol* other) { return other->declaration == here[i]->declaration; };
                if (std::any_of(here.begin(), here.begin() + static_cast<std::ptrdiff_t>(i), same)) continue;
                if (!declarations.empty()) declarations += '\n';
                declarations += here[i]->declaration;
            }
            out += first ? "\n" : ",\n";
            first = false;
            out += JsonString(place);
            out += ":[";
            // One kind stands for the whole place: that of the symbol that comes first in
            // site.symbols.
            out += std::to_string(static_cast<int>(here.front()->kind));
            out += ',';
            out += JsonString(declarations);
            out += ']';
        }
        out += "}]";
        scripts.push_back({"declarations/" + relative + ".js",
                           "kestrin.declarations(" + JsonString(relative) + "," + std::to_string(home) + ",",
                           std::move(out)});
    }
    return scripts;
}

std::vector<DataScript> UsesScripts(const SiteModel& site, const std::vector<FileUses>& files) {
    const auto& indexes = site.fileIndexes;
    // By the defining file: place -> its uses (file, line), in page order.
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> bySymbol(site.symbols.size());
    // use.symbol indexes the table directly, so it must be a valid position in site.symbols.
    for (const FileUses& page : files)
        for (const SymbolUse& use : page.uses) bySymbol[use.symbol].emplace_back(use.file, use.line);
    std::map<std::uint32_t, std::map<std::string, std::vector<std::pair<std::uint32_t, std::uint32_t>>>> byFile;
    for (std::size_t i = 0; i < bySymbol.size(); ++i) {
        // Unused symbols add no place, so each list written below has at least one use.
        if (bySymbol[i].empty()) continue;
        const SiteSymbol& symbol = site.symbols[i];
        const auto home = indexes.find(symbol.file);
        if (home == indexes.end()) continue;
        auto& uses = byFile[home->second][Place(symbol)];
        uses.insert(uses.end(), bySymbol[i].begin(), bySymbol[i].end());
    }
    std::vector<DataScript> scripts;
    for (auto& [home, symbols] : byFile) {
        std::string out = "[{";
        std::set<std::uint32_t> users;
        bool first = true;
        for (auto& [place, uses] : symbols) {
            // Two symbols at one place: their uses as one list, in page order.
            std::sort(uses.begin(), uses.end());
            // Also folds several uses on one line into one. The sort before it puts a file's uses
            // side by side, which the newFile test below depends on.
            uses.erase(std::unique(uses.begin(), uses.end()), uses.end());
            out += (first ? "\n" : ",\n") + JsonString(place) + ":[";
            first = false;
            // [file, line, line, ...] for each file.
            for (std::size_t i = 0; i < uses.size(); ++i) {
                // Uses (2,5), (2,9), (4,1) are written as [[2,5,9],[4,1]]: a change of file closes
                // one inner list and opens the next.
                const bool newFile = i == 0 || uses[i].first != uses[i - 1].first;
                if (newFile) {
                    out += i == 0 ? "[" : "],[";
                    out += std::to_string(uses[i].first);
                    users.insert(uses[i].first);
                }
                out += ',';
                out += std::to_string(uses[i].second);
            }
            out += uses.empty() ? "]" : "]]";
        }
        out += "},{";
        // users was gathered over all the places of this script, so each file cited in it is given
        // its path once.
        for (const std::uint32_t file : users) {
            out += file == *users.begin() ? "\n\"" : ",\n\"";
            out += std::to_string(file) + "\":" + JsonString(site.files[file].relative);
        }
        out += "}]";
        const std::string number = std::to_string(home);
        scripts.push_back({"uses/" + number + ".js", "kestrin.uses(" + number + ",", std::move(out)});
    }
    return scripts;
}

std::vector<DataScript> LinesScripts(const std::vector<FileUses>& files) {
    std::vector<DataScript> scripts;
    // The number in the script's name is the position in files, so skipping files without lines
    // leaves gaps but never renumbers the rest.
    for (std::size_t file = 0; file < files.size(); ++file) {
        if (files[file].lines.empty()) continue;
        std::string out = "{";
        for (const auto& [line, text] : files[file].lines) {
            // The first entry is recognised by its line number, so each line must be listed only
            // once for the commas to come out right.
            out += line == files[file].lines.front().first ? "\n\"" : ",\n\"";
            out += std::to_string(line) + "\":" + JsonString(text);
        }
        out += "}";
        const std::string number = std::to_string(file);
        scripts.push_back({"lines/" + number + ".js", "kestrin.lines(" + number + ",", std::move(out)});
    }
    return scripts;
}

}  // namespace kestrin::cli
