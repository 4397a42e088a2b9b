#include "Keywords.h"

#include <cstdint>
#include <cstring>

namespace kestrin {

namespace {

// An open-addressing hash set over both lists, built at compile time. It gives
// the same answers as scanning the lists, in one or two compares per word.
constexpr std::size_t kSlots = 256;

constexpr std::size_t Hash(std::string_view word) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(word[i]); };
    return (word.size() * 37 + at(0) * 11 + at(1) * 5 + at(word.size() - 1)) % kSlots;
}

struct KeywordSet {
    std::array<std::string_view, kSlots> slots{};

    constexpr void Add(std::string_view word) {
        std::size_t i = Hash(word);
        while (!slots[i].empty() && slots[i] != word) i = (i + 1) % kSlots;
        slots[i] = word;
    }
};

constexpr KeywordSet BuildSet() {
    KeywordSet set;
    for (std::string_view word : C_KEYWORDS) set.Add(word);
    for (std::string_view word : CPP_KEYWORDS) set.Add(word);
    return set;
}

constexpr KeywordSet kKeywordSet = BuildSet();

}  // namespace

bool keyword_lookup::InKeywordSet(std::string_view text) {
    for (std::size_t i = Hash(text);; i = (i + 1) % kSlots) {
        const std::string_view slot = kKeywordSet.slots[i];
        if (slot.empty()) return false;
        if (slot.size() == text.size() && std::memcmp(slot.data(), text.data(), text.size()) == 0)
            return true;
    }
}

}  // namespace kestrin
