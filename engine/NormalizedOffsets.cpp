#include "NormalizedOffsets.h"

namespace kestrin {

namespace {

// How many bytes a byte of the raw text becomes, with column counting as
// SourceNormalizer does it: UTF-8 characters since the last line feed.
class Widths {
public:
    explicit Widths(TabExpansion tabs) : tabs_(tabs) {}

    std::uint64_t Of(char c) {
        switch (c) {
        case '\r': return 0;
        case '\n': column_ = 0; return 1;
        case '\t': return Tab();
        default: column_ += (static_cast<unsigned char>(c) & 0xC0) != 0x80; return 1;
        }
    }

private:
    std::uint64_t Tab() {
        std::uint64_t blanks = 1;
        switch (tabs_.mode) {
        case TabExpansion::Mode::Blanks: blanks = static_cast<std::uint64_t>(tabs_.width); break;
        case TabExpansion::Mode::TabStops: {
            const auto width = static_cast<std::uint64_t>(tabs_.width);
            blanks = width - column_ % width;
            break;
        }
        case TabExpansion::Mode::Keep: return 1;  // a tab is one column to nobody: not counted
        }
        column_ += blanks;
        return blanks;
    }

    TabExpansion tabs_;
    std::uint64_t column_ = 0;
};

}  // namespace

void NormalizeOffsets(std::string_view raw, TabExpansion tabs, std::span<std::uint64_t> offsets) {
    Widths widths(tabs);
    std::uint64_t normalized = 0;
    std::size_t at = 0;
    for (std::uint64_t& offset : offsets) {
        const std::size_t target = offset < raw.size() ? static_cast<std::size_t>(offset) : raw.size();
        for (; at < target; ++at) normalized += widths.Of(raw[at]);
        offset = normalized;
    }
}

}  // namespace kestrin
