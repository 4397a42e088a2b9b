// The output formats a conversion can write, by name. To add a format: write
// its class (it takes each token's kind and text, and each line break, and
// writes the markup; see FontFormat.h and SpanFormat.h), add a row here and
// in Formats.cpp, and a case in the dispatch of Document.cpp. The lexers and
// the other formats stay as they are.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kestrin {

enum class FormatId : std::uint8_t {
    Font,     // FONT and B tags, the user's header and footer around them
    Inline,   // span elements with inline styles, in a self-styled pre block
    Classes,  // span elements with class names, and a stylesheet per theme
    Paste,    // markup built to survive being pasted into editors: the window's clipboard HTML
};

struct FormatInfo {
    FormatId id;
    std::string_view name;   // as given to --format and kept in the settings
    std::string_view title;  // for lists shown to people
    bool lineNumbers;        // can show line numbers
    bool headerFooter;       // its document is wrapped in the user's header and footer
};

// Every format, the default first.
std::span<const FormatInfo> Formats();
const FormatInfo& FormatInfoOf(FormatId id);
// nullptr when there is no format of that name.
const FormatInfo* FindFormat(std::string_view name);
// The names joined by ", ", for messages that list the valid ones.
std::string FormatNames();
// The names of the formats that can show line numbers, joined by " and ".
std::string LineNumberFormatNames();

}  // namespace kestrin
