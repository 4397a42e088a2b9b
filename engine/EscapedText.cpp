#include "EscapedText.h"

#include "ByteScan.h"

#include <string_view>

namespace kestrin {

void WriteEscaped(OutputStream& out, const char* text, std::size_t size) {
    const char* const end = text + size;
    for (;;) {
        const char* const special = scan::FindMarkupByte(text, end);
        out.Write({text, static_cast<std::size_t>(special - text)});
        if (special == end) return;
        switch (*special) {
        case '<': out.Write("&lt;"); break;
        case '>': out.Write("&gt;"); break;
        default: out.Write("&amp;"); break;
        }
        text = special + 1;
    }
}

}  // namespace kestrin
