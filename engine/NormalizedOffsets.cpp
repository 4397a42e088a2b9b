#include "NormalizedOffsets.h"

namespace kestrin {

namespace {

// How many bytes a byte of the raw text becomes in what SourceNormalizer
// makes of it: a carriage return none, a tab its blanks.
std::uint64_t NormalizedSize(char c, TabExpansion tabs, LineColumn& column) {
    if (c == '\t') {
        if (const int blanks = column.PassTab(tabs)) return static_cast<std::uint64_t>(blanks);
    }
    column.Pass(c);
    return c == '\r' ? 0 : 1;
}

}  // namespace

void NormalizeOffsets(std::string_view raw, TabExpansion tabs, std::span<std::uint64_t> offsets) {
    LineColumn column;
    std::uint64_t normalized = 0;
    std::size_t at = 0;
    for (std::uint64_t& offset : offsets) {
        const std::size_t target = offset < raw.size() ? static_cast<std::size_t>(offset) : raw.size();
        for (; at < target; ++at) normalized += NormalizedSize(raw[at], tabs, column);
        offset = normalized;
    }
}

}  // namespace kestrin
