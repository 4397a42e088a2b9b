/*
 * Builds the index page as one string from the tree entries, in the order they are given.
 * IndexPage first counts what was converted and what failed for the summary line, then appends one
 * list item per entry. Item picks the wording by kind and failure, passing paths through LinkTo
 * for the href and every shown name or cause through NameAsHtml. Nothing here keeps state or
 * touches the disk, so the entries must already hold their final failures when IndexPage is
 * called.
 */
#include "TreeIndex.h"

#include <cstdint>

namespace kestrin::cli {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// The length of the UTF-8 sequence at the start of text if it is one HTML
// allows in text (no controls, surrogates or noncharacters), else 0.
std::size_t AllowedCharacter(std::string_view text) {
    // The cast keeps bytes from 0x80 up positive for the range tests below. Text must not be
    // empty, as byte 0 is read unchecked.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
        length = 1, code = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name is refused before its missing bytes are read.
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) return 0;
        // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0x03 << 6 | 0x29
        // = 0xE9.
        code = code << 6 | (byte(i) & 0x3Fu);
    }
    // Two-byte overlongs need no test, since leads C0 and C1 were refused above. E0 80 80 decodes
    // to 0 and is caught here.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // The mask matches the last two code points of every plane, such as U+1FFFE and U+1FFFF.
    const bool noncharacter = (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFEu) == 0xFFFEu;
    if (overlong || control || surrogate || noncharacter || code > 0x10FFFF) return 0;
    return length;
}

std::string Count(std::size_t count, std::string_view one) {
    return std::to_string(count) + " " + std::string(one) + (count == 1 ? "" : "s");
}

std::string Item(const TreeEntry& entry) {
    const std::string name = NameAsHtml(entry.page.empty() ? entry.source : entry.page);
    switch (entry.kind) {
    case TreeEntry::Kind::File:
        if (entry.failure.empty()) return "<li><a href=\"" + LinkTo(entry.page) + ".html\">" + name + "</a></li>\n";
        return "<li class=\"failed\">" + name + " <span>not converted: " + NameAsHtml(entry.failure) + "</span></li>\n";
    case TreeEntry::Kind::Folder:
        return "<li class=\"failed\">" + name + "/ <span>not read: " + NameAsHtml(entry.failure) + "</span></li>\n";
    case TreeEntry::Kind::SameFile:
        return "<li><a href=\"" + LinkTo(entry.sameAs) + ".html\">" + name + "</a> <span>the same file as " +
               NameAsHtml(entry.sameAs) + "</span></li>\n";
    }
    return {};
}

}  // namespace

std::string LinkTo(std::string_view page) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string link;
    for (const char c : page) {
        // Unsigned, so that the shift below gives an index from 0 to 15 for bytes from 0x80 up
        // too. "a b#.c" becomes "a%20b%23.c".
        const auto byte = static_cast<unsigned char>(c);
        if (Unreserved(byte) || c == '/') {
            link += c;
        } else {
            link += '%';
            link += kHex[byte >> 4];
            link += kHex[byte & 0xF];
        }
    }
    return link;
}

std::string NameAsHtml(std::string_view name) {
    std::string html;
    while (!name.empty()) {
        const std::size_t length = AllowedCharacter(name);
        if (length == 0) {
            html += kReplacement;
            // Only one byte is dropped, so that good text after a broken sequence survives: E2 82
            // 41 gives two replacements, then "A".
            name.remove_prefix(1);
            continue;
        }
        switch (name[0]) {
        case '&': html += "&amp;"; break;
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        case '"': html += "&quot;"; break;
        default: html.append(name.substr(0, length)); break;
        }
        name.remove_prefix(length);
    }
    return html;
}

std::string IndexPage(const std::vector<TreeEntry>& entries) {
    std::size_t converted = 0;
    std::size_t failed = 0;
    for (const TreeEntry& entry : entries) {
        if (entry.kind == TreeEntry::Kind::File && entry.failure.empty()) ++converted;
        // Counts unread folders as well as files; a second name of a file, with no failure, adds
        // to neither number.
        if (!entry.failure.empty()) ++failed;
    }
    std::string summary = Count(converted, "file") + " converted";
    if (failed > 0) summary += "; " + Count(failed, "failure") + ", marked below";

    std::string page =
        "<!DOCTYPE html>\n"
        "<html lang=\"en\">\n"
        "<head>\n"
        "<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Sources</title>\n"
        "<style>\n"
        "body { font-family: sans-serif; margin: 2em; }\n"
        "ul { list-style: none; padding: 0; font-family: monospace; font-size: 1.1em; }\n"
        "li { margin: 0.2em 0; }\n"
        "li span { color: #666666; font-family: sans-serif; font-size: 0.85em; margin-left: 1em; }\n"
        "li.failed, li.failed span { color: #B00000; }\n"
        "</style>\n"
        "</head>\n"
        "<body>\n"
        "<h1>Sources</h1>\n"
        "<p>" +
        summary + ".</p>\n<ul>\n";
    for (const TreeEntry& entry : entries) page += Item(entry);
    page += "</ul>\n</body>\n</html>\n";
    return page;
}

}  // namespace kestrin::cli
