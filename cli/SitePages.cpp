/*
 * Builds the HTML text of the site: a page of linked code for one source file, and an index with
 * the folders nested. FilePage colours the raw bytes, has LinksOf turn the file's references and
 * includes into links, and hands both to LinkedCode; IndexPage lists the files through
 * AddFolderTree. Both use Head and Bar, which take the way up to the site's top so that their
 * links stay relative. PageKey hashes the inputs of a file page without building it, so a new
 * input to FilePage or LinksOf must be added there too.
 */
#include "SitePages.h"

#include "ContentHash.h"
#include "Document.h"
#include "LinkedCode.h"
#include "MemoryStreams.h"
#include "NormalizedOffsets.h"
#include "SemanticOverlay.h"
#include "SourceNormalizer.h"
#include "TreeIndex.h"

#include <algorithm>

namespace kestrin::cli {

namespace {

// A path without a slash lies at the top, so its folder is empty: "a/b.c" gives "a", "b.c" gives
// "".
std::string_view FolderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

// The parts are views into path's characters, so the text behind it must outlive the result.
// "a/b.c.html" gives "a" and "b.c.html"; an empty path gives no parts.
std::vector<std::string_view> Components(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

// "../" once per folder the page is in: the way back to the site's top.
std::string UpToTop(std::string_view page) {
    std::string up;
    for (const char c : page)
        if (c == '/') up += "../";
    return up;
}

// The title is escaped here, so callers pass it raw. A page one folder down passes "../" as up and
// gets its styles from "../_kestrin/site.css".
std::string Head(std::string_view title, std::string_view up) {
    const std::string assets = std::string(up) + std::string(kSiteAssets);
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           NameAsHtml(title) + "</title>\n<link rel=\"stylesheet\" href=\"" + assets + "/site.css\">\n<script src=\"" +
           assets + "/site.js\" defer></script>\n</head>\n";
}

// The bar on every page: where it is, and the search box.
std::string Bar(const SiteModel& site, std::string_view page, std::string_view up) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole root is the name. A
    // root of "/" leaves an empty name, for which "/" is shown below.
    const std::string rootName = site.root.substr(site.root.rfind('/') + 1);
    std::string bar = "<header class=\"bar\">\n<nav aria-label=\"Where you are\"><ol class=\"crumbs\">";
    if (page == "index.html") {
        bar += "<li class=\"here\">" + NameAsHtml(rootName.empty() ? "/" : rootName) + "</li>";
    } else {
        bar += "<li><a href=\"" + std::string(up) + "index.html\">" + NameAsHtml(rootName.empty() ? "/" : rootName) +
               "</a></li>";
        // Needs a page that ends in ".html"; on one shorter than that the subtraction would wrap.
        // "src/io/a.c.html" leaves "src/io/a.c", which gives the crumbs src, io and, without a
        // link, a.c.
        std::string_view rest = page.substr(0, page.size() - 5);  // less ".html"
        std::string folder;
        for (std::size_t slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
            if (!folder.empty()) folder += '/';
            folder += rest.substr(0, slash);
            // The fragment must be spelled as AddFolderTree spells the id, "d-" and LinkTo of the
            // whole folder path, or the crumb would not lead to its folder in the index.
            bar += "<li><a href=\"" + std::string(up) + "index.html#d-" + LinkTo(folder) + "\">" +
                   NameAsHtml(rest.substr(0, slash)) + "</a></li>";
            rest.remove_prefix(slash + 1);
        }
        bar += "<li class=\"here\">" + NameAsHtml(rest) + "</li>";
    }
    // The search box and the theme button work by script: it adds them.
    bar += "</ol></nav>\n</header>\n";
    return bar;
}

std::string LineAnchor(std::uint32_t line) {
    std::string anchor = "L";
    anchor += std::to_string(line);
    return anchor;
}

// Collects links at offsets into raw, drops overlaps, then moves the offsets to the normalized
// text in which the page shows the code. The order matters: the overlap check and the conversion
// both work on the merged, sorted list.
std::vector<CodeLink> LinksOf(const SiteModel& site, const SiteFile& file, std::string_view raw, TabExpansion tabs) {
    const std::string page = file.relative + ".html";
    std::vector<CodeLink> links;
    auto ref = file.references.begin();
    auto inc = file.includes.begin();
    // Both by offset, merged; an include's file name holds no name.
    while (ref != file.references.end() || inc != file.includes.end()) {
        // At equal offsets the reference goes first, as the comparison is strict, and the overlap
        // check below then drops the include.
        const bool takeInclude =
            inc != file.includes.end() && (ref == file.references.end() || inc->first < ref->first);
        if (takeInclude) {
            // A target that is not among the site's files has no page to lead to, so its text
            // stays without a link.
            if (const SiteFile* target = site.FileAt(inc->second.file))
                links.push_back({inc->first, inc->first + std::uint64_t{inc->second.length},
                                 RelativeHref(page, target->relative + ".html")});
            ++inc;
            continue;
        }
        // The symbol number is used as an index without a check, so it must already be in range
        // for site.symbols.
        const SiteSymbol& symbol = site.symbols[ref->second.symbol];
        if (const SiteFile* target = site.FileAt(symbol.file))
            links.push_back({ref->first, ref->first + std::uint64_t{ref->second.length},
                             RelativeHref(page, target->relative + ".html", LineAnchor(symbol.line))});
        ++ref;
    }
    // Drop any that overlap the one before (an include's quotes over a macro's name).
    std::vector<CodeLink> kept;
    // Touching links both stay, as end is one past the last byte: of [10,20), [15,18) and [20,25)
    // the first and third are kept.
    for (CodeLink& link : links)
        if (kept.empty() || kept.back().end <= link.begin) kept.push_back(std::move(link));
    if (raw.size() < std::size_t{1} << 32) {
        std::vector<std::uint64_t> edges;
        edges.reserve(kept.size() * 2);
        // Begin and end of link i go to places 2i and 2i + 1, and are read back from there. As the
        // kept links are sorted and do not overlap, the edges are in ascending order too.
        for (const CodeLink& link : kept) {
            edges.push_back(link.begin);
            edges.push_back(link.end);
        }
        NormalizeOffsets(raw, tabs, edges);
        for (std::size_t i = 0; i < kept.size(); ++i) {
            kept[i].begin = edges[2 * i];
            kept[i].end = edges[2 * i + 1];
        }
    }
    return kept;
}

// Writes files[first, end) as one list and calls itself for each folder in it. The files of the
// range share their first depth characters, which folder names without the last slash. Files of
// one folder must stand next to each other, or the folder would be listed twice under the same id.
void AddFolderTree(std::string& out, const std::vector<const SiteFile*>& files, std::size_t first, std::size_t end,
                   std::size_t depth, const std::string& folder) {
    out += "<ul>\n";
    std::size_t at = first;
    while (at < end) {
        const std::string& relative = files[at]->relative;
        // The component at this depth: a file, or a folder of the files that share it.
        const std::size_t next = relative.find('/', depth);
        if (next == std::string::npos) {
            const std::string name = relative.substr(depth);
            out += "<li class=\"f\"><a href=\"" + LinkTo(relative) + ".html\">" + NameAsHtml(name) + "</a></li>\n";
            ++at;
            continue;
        }
        // The slash is part of the prefix, so that "src/" does not also take in "src2/a.c". The
        // file at `at` matches its own prefix, so last moves at least one on and the loop ends.
        const std::string prefix = relative.substr(0, next + 1);
        std::size_t last = at;
        while (last < end && files[last]->relative.starts_with(prefix)) ++last;
        const std::string name = relative.substr(depth, next - depth);
        const std::string path = folder + (folder.empty() ? "" : "/") + name;
        out += "<li class=\"d\"><details open id=\"d-" + LinkTo(path) + "\"><summary>" + NameAsHtml(name) +
               "/</summary>\n";
        // With "a/b.c" and "a/d/e.c" at depth 0, both fall under "a/"; the inner call starts at
        // depth 2, lists b.c, and opens d for e.c with the path "a/d".
        AddFolderTree(out, files, at, last, next + 1, path);
        out += "</details></li>\n";
        at = last;
    }
    out += "</ul>\n";
}

}  // namespace

// From "a/b/x.c.html" to "a/c/y.c.html" the common part is a, so one "../" leaves b and the result
// is "../c/y.c.html". The last part of to is kept out of the common part, as the link has to name
// it. A link within the same page is the anchor alone, and empty without one.
std::string RelativeHref(std::string_view from, std::string_view to, std::string_view anchor) {
    std::string href;
    if (from != to) {
        const std::vector<std::string_view> here = Components(FolderOf(from));
        const std::vector<std::string_view> there = Components(to);
        // The folders both are in, then up from the rest of from's, then down to to.
        std::size_t common = 0;
        while (common < here.size() && common + 1 < there.size() && here[common] == there[common]) ++common;
        for (std::size_t i = common; i < here.size(); ++i) href += "../";
        for (std::size_t i = common; i < there.size(); ++i) {
            if (i > common) href += '/';
            href += LinkTo(there[i]);
        }
    }
    if (!anchor.empty()) {
        href += '#';
        href += anchor;
    }
    return href;
}

std::string FilePage(const SiteModel& site, const SiteFile& file, std::string_view raw,
                     const ConversionOptions& conversion) {
    ConversionOptions options = conversion;
    options.format = FindFormat("classes");
    const TabExpansion tabs = TabsFor(options);
    KindOverlay overlay;
    // The file's own overlay goes before its meanings; with neither, the overlay stays empty.
    if (file.overlay)
        overlay = *file.overlay;
    else if (file.meanings)
        overlay = semantic::OverlayOf(*file.meanings, raw, tabs);
    // Only the address is kept, so overlay must live until ConvertToFragment has returned.
    options.overlay = &overlay;
    const std::string fragment = ConvertToFragment(raw, options);
    // The text is normalized with the same tabs as the overlay and the link offsets. All of them
    // have to count in the same text, or links and colours would fall on the wrong characters.
    MemorySource source(raw);
    SourceNormalizer normalizer(source, tabs);
    const std::string text = ReadAll(normalizer);
    const std::string page = file.relative + ".html";
    const std::string up = UpToTop(page);
    return Head(file.relative, up) + "<body>\n" + Bar(site, page, up) + "<main>\n<h1 class=\"path\">" +
           NameAsHtml(file.relative) + "</h1>\n" + LinkedCode(fragment, LinksOf(site, file, raw, tabs), text) +
           "\n</main>\n</body>\n</html>\n";
}

std::uint64_t PageKey(const SiteModel& site, const SiteFile& file, std::uint64_t rawHash, std::string_view context) {
    ContentHash key;
    key.AddField(context);
    key.AddField(site.root);
    key.AddField(file.relative);
    key.AddNumber(rawHash);
    // The added 1 tells an empty overlay from none: none gives 0, an empty one 1, three ranges 4.
    // The count also marks where the ranges stop and the next input starts.
    key.AddNumber(file.overlay ? file.overlay->size() + 1 : 0);
    if (file.overlay)
        for (const KindRange& range : *file.overlay) {
            key.AddNumber(range.begin);
            key.AddNumber(range.end);
            key.AddNumber(static_cast<std::uint64_t>(range.kind));
        }
    // Meanings colour only a file without an overlay (a header).
    key.AddNumber(file.meanings && !file.overlay ? file.meanings->names.size() + 1 : 0);
    if (file.meanings && !file.overlay) {
        for (const semantic::NamedRange& name : file.meanings->names) {
            key.AddNumber(name.offset);
            key.AddNumber(name.length);
            key.AddNumber(static_cast<std::uint64_t>(name.kind));
        }
        key.AddNumber(file.meanings->inactive.size());
        for (const semantic::ByteRange& range : file.meanings->inactive) {
            key.AddNumber(range.begin);
            key.AddNumber(range.end);
        }
    }
    // Where each link leads, as LinksOf finds it.
    const auto target = [&](const std::string& path) {
        // A file that joins or leaves the site changes this number, and with it the key of each
        // page that refers to it, since the link appears or goes.
        const SiteFile* to = site.FileAt(path);
        key.AddNumber(to != nullptr ? 1 : 0);
        if (to != nullptr) key.AddField(to->relative);
    };
    key.AddNumber(file.references.size());
    for (const auto& [offset, reference] : file.references) {
        key.AddNumber(offset);
        key.AddNumber(reference.length);
        const SiteSymbol& symbol = site.symbols[reference.symbol];
        target(symbol.file);
        // The line goes into the link's anchor, so a declaration that moves changes the pages that
        // point to it, even when their own bytes stay the same.
        key.AddNumber(symbol.line);
    }
    key.AddNumber(file.includes.size());
    for (const auto& [offset, inclusion] : file.includes) {
        key.AddNumber(offset);
        key.AddNumber(inclusion.length);
        target(inclusion.file);
    }
    return key.Value();
}

std::string IndexPage(const SiteModel& site) {
    std::vector<const SiteFile*> files;
    files.reserve(site.files.size());
    // The pointers hold while site.files is left alone. Its order is taken as it is, so it must
    // already keep the files of a folder together for AddFolderTree.
    for (const SiteFile& file : site.files) files.push_back(&file);
    const std::string rootName = site.root.substr(site.root.rfind('/') + 1);
    std::string out = Head(rootName.empty() ? "/" : rootName, "") + "<body>\n" + Bar(site, "index.html", "") +
                      "<main>\n<h1>" + NameAsHtml(rootName.empty() ? "/" : rootName) +
                      "</h1>\n<nav class=\"tree\" "
                      "aria-label=\"Files\">\n";
    AddFolderTree(out, files, 0, files.size(), 0, "");
    out += "</nav>\n</main>\n</body>\n</html>\n";
    return out;
}

}  // namespace kestrin::cli
