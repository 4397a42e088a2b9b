#include "ModernKeywords.h"

#include <cstdint>
#include <cstring>
#include <span>

namespace kestrin {

namespace {

constexpr std::array<std::span<const std::string_view>, 3> kLists = {
    C23_KEYWORDS, CPP23_KEYWORDS, CPP23_ALTERNATIVE_TOKENS};

// Every word is at least two bytes long and shorter than this, so a length
// fits a bit of a 32-bit mask.
constexpr std::size_t kLengthLimit = 32;

// A bit for each length that a keyword starting with that byte has. Most
// identifiers fail this one load and never reach the hash.
struct FirstByteFilter {
    std::array<std::uint32_t, 256> lengths{};

    constexpr bool Admits(std::string_view text) const {
        return text.size() >= 2 && text.size() < kLengthLimit &&
               (lengths[static_cast<unsigned char>(text[0])] >> text.size() & 1) != 0;
    }
};

// An open-addressing set of the words, filled at compile time. Only words
// that pass the filter are hashed, so the hash may read two bytes at each end.
constexpr std::size_t kSlotBits = 9;
constexpr std::size_t kSlotMask = (std::size_t{1} << kSlotBits) - 1;

constexpr std::size_t SlotOf(std::string_view word) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(word[i])); };
    const std::size_t n = word.size();
    const std::uint32_t mixed = (byte(0) << 24 | byte(1) << 16 | byte(n - 2) << 8 | byte(n - 1)) ^
                                static_cast<std::uint32_t>(n) * 0x9E3779B9u;
    return (mixed * 0x85EBCA6Bu) >> (32 - kSlotBits);
}

struct WordSet {
    std::array<std::string_view, kSlotMask + 1> slots{};
    std::size_t longestProbe = 0;  // the most slots a listed word's lookup visits

    constexpr void Add(std::string_view word) {
        std::size_t probe = 1;
        std::size_t i = SlotOf(word);
        for (; !slots[i].empty() && slots[i] != word; i = (i + 1) & kSlotMask) ++probe;
        slots[i] = word;
        if (probe > longestProbe) longestProbe = probe;
    }
};

struct Table {
    FirstByteFilter filter;
    WordSet words;
};

constexpr Table BuildTable() {
    Table table;
    for (const std::span<const std::string_view> list : kLists) {
        for (const std::string_view word : list) {
            table.filter.lengths[static_cast<unsigned char>(word[0])] |= std::uint32_t{1} << word.size();
            table.words.Add(word);
        }
    }
    return table;
}

constexpr Table kTable = BuildTable();

constexpr bool EveryWordFitsTheFilter() {
    for (const std::span<const std::string_view> list : kLists)
        for (const std::string_view word : list)
            if (word.size() < 2 || word.size() >= kLengthLimit) return false;
    return true;
}
static_assert(EveryWordFitsTheFilter(), "a keyword of one byte or of 32 and more bytes needs a wider length mask");
// A word added later that lands in a long run of taken slots should make us
// change the hash, not slow down every lookup.
static_assert(kTable.words.longestProbe <= 4, "the keyword hash clusters: pick other mixing constants");

}  // namespace

bool IsModernKeyword(std::string_view text) {
    if (!kTable.filter.Admits(text)) return false;
    for (std::size_t i = SlotOf(text);; i = (i + 1) & kSlotMask) {
        const std::string_view slot = kTable.words.slots[i];
        if (slot.empty()) return false;
        if (slot.size() == text.size() && std::memcmp(slot.data(), text.data(), text.size()) == 0) return true;
    }
}

}  // namespace kestrin
