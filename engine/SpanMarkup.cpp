/*
 * Builds the text pieces of HTML output: CSS declaration lists for the block, its number column,
 * line bands and diff signs, plus the page's head and tail. The free functions keep no state and
 * return new strings, with colours going through one hex formatter. The member function alone
 * changes an object, growing the table of openings that SpanFormat indexes by key.
 */
#include "SpanMarkup.h"

#include <algorithm>
#include <cstdio>

namespace kestrin {

std::uint8_t SpanMarkup::KeyFor(const std::string& opening) {
    // The search skips index 0, so that entry must exist before the first call. With one entry
    // there, a first opening gets key 1, and the same text later gets 1 again.
    const auto found = std::find(openings.begin() + 1, openings.end(), opening);
    if (found != openings.end()) return static_cast<std::uint8_t>(found - openings.begin());
    openings.push_back(opening);
    return static_cast<std::uint8_t>(openings.size() - 1);
}

namespace {

// The pre block's padding at its sides, which a band reaches across.
constexpr const char* kSidePadding = "8px";

}  // namespace

std::string HexColor(Rgb color) {
    char text[8];
    // The mask keeps six digits, which with "#" and the ending zero fill the eight bytes exactly:
    // 255 gives "#0000FF".
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(color) & 0xFFFFFFu);
    return text;
}

// A line wider than the block scrolls inside it: spilled onto the page, a
// dark theme's light text would stand on the page's own background.
std::string BlockDeclarations(const Theme& theme, int fontSize) {
    return "font-family:'Courier New',Courier,monospace;font-size:" + std::to_string(fontSize) +
           "pt;color:" + HexColor(theme.foreground) + ";background:" + HexColor(theme.background) + ";padding:6px " +
           kSidePadding + ";overflow:auto";
}

std::string LineNumberDeclarations(const Theme& theme) {
    return "display:inline-block;width:5ch;margin-right:1ch;text-align:right;color:" + HexColor(theme.lineNumber) +
           ";font-weight:normal;user-select:none;-webkit-user-select:none";
}

std::string BandDeclarations(const Theme& theme, LineBand band, bool acrossPadding) {
    // Across the padding, the negative margin widens the band by 8px a side and equal padding puts
    // its text back in place. The string ends in "background:", so a colour must come next.
    const std::string declarations =
        std::string("display:block;min-width:max-content;") +
        (acrossPadding ? std::string("margin:0 -") + kSidePadding + ";padding:0 " + kSidePadding + ";" : "") +
        "background:";
    const auto text = [&](Style style) {
        return ";color:" + HexColor(style.color) + (style.bold ? ";font-weight:bold" : "");
    };
    switch (band) {
    case LineBand::kNone: return {};
    case LineBand::kMarked: return declarations + HexColor(theme.marked.background);
    case LineBand::kAdded: return declarations + HexColor(theme.added.background);
    case LineBand::kRemoved: return declarations + HexColor(theme.removed.background);
    case LineBand::kFileHeader: return declarations + HexColor(theme.header.background) + text(theme.fileHeader);
    case LineBand::kHunkHeader: return declarations + HexColor(theme.header.background) + text(theme.hunkHeader);
    }
    return {};
}

std::string SignDeclarations(const Theme& theme, char sign) {
    const Style style = sign == '+' ? theme.addedSign : sign == '-' ? theme.removedSign : Style{theme.foreground};
    // The weight is set either way, so a sign does not inherit bold from a surrounding element.
    return "display:inline-block;width:2ch;color:" + HexColor(style.color) +
           (style.bold ? ";font-weight:bold" : ";font-weight:normal") + ";user-select:none;-webkit-user-select:none";
}

std::string PageHead(const std::string& title, const std::string& headExtras) {
    // Each character is escaped once, so an added "&" is not escaped again. headExtras goes in
    // unchanged and must already be markup.
    std::string escaped;
    for (const char c : title) {
        switch (c) {
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '&': escaped += "&amp;"; break;
        default: escaped += c; break;
        }
    }
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + escaped + "</title>\n" + headExtras +
           "</head>\n<body>\n";
}

std::string PageTail() { return "\n</body>\n</html>\n"; }

}  // namespace kestrin
