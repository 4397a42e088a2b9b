#include "Formats.h"

#include "NamedRows.h"

#include <array>

namespace kestrin {

namespace {

constexpr std::array<FormatInfo, 4> kFormats = {{
    {FormatId::Font, "font", "FONT tags in your header and footer (the original)", false, true},
    {FormatId::Inline, "inline", "HTML5 with inline styles, ready to paste", true, false},
    {FormatId::Classes, "classes", "HTML5 with class names and a stylesheet", true, false},
    {FormatId::Paste, "paste", "HTML for pasting into editors, mail and documents", false, false},
}};

}  // namespace

std::span<const FormatInfo> Formats() { return kFormats; }

const FormatInfo& FormatInfoOf(FormatId id) {
    for (const FormatInfo& format : kFormats)
        if (format.id == id) return format;
    return kFormats[0];
}

const FormatInfo* FindFormat(std::string_view name) { return FindByName(Formats(), name); }

std::string FormatNames() { return JoinNames(Formats()); }

std::string LineNumberFormatNames() {
    return JoinNames(Formats(), " and ", [](const FormatInfo& format) { return format.lineNumbers; });
}

}  // namespace kestrin
