// A set of short words (at most 16 bytes each) built at compile time: an
// open-addressing hash table whose slots hold the words' bytes, compared with
// a few word-sized loads instead of a call to memcmp.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace kestrin {

template <std::size_t kSlots>
class WordSet {
    static_assert((kSlots & (kSlots - 1)) == 0, "the slot count is a power of two");

public:
    static constexpr std::size_t kLongestWord = 16;

    constexpr explicit WordSet(std::initializer_list<std::span<const std::string_view>> lists) {
        for (const auto list : lists)
            for (const std::string_view word : list) Add(word);
    }

    bool Contains(std::string_view word) const {
        if (word.empty() || word.size() > kLongestWord) return false;
        for (std::size_t i = Hash(word);; i = (i + 1) & (kSlots - 1)) {
            const Slot& slot = slots_[i];
            if (slot.size == 0) return false;
            if (slot.size == word.size() && Equal(slot.bytes, word.data(), word.size())) return true;
        }
    }

    // The most slots a lookup of a listed word visits.
    constexpr std::size_t LongestProbe() const {
        std::size_t longest = 0;
        for (std::size_t i = 0; i < kSlots; ++i) {
            if (slots_[i].size == 0) continue;
            const std::size_t home = Hash({slots_[i].bytes, slots_[i].size});
            longest = std::max(longest, ((i - home) & (kSlots - 1)) + 1);
        }
        return longest;
    }

private:
    struct alignas(32) Slot {
        char bytes[kLongestWord]{};
        std::uint8_t size = 0;  // 0: empty
    };

    static constexpr std::size_t Hash(std::string_view word) {
        const auto at = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(word[i])); };
        return (word.size() * 37 + at(0) * 11 + at(word.size() > 1 ? 1 : 0) * 5 + at(word.size() - 1)) & (kSlots - 1);
    }

    constexpr void Add(std::string_view word) {
        std::size_t i = Hash(word);
        while (slots_[i].size != 0 && std::string_view(slots_[i].bytes, slots_[i].size) != word) i = (i + 1) & (kSlots - 1);
        for (std::size_t k = 0; k < word.size(); ++k) slots_[i].bytes[k] = word[k];
        slots_[i].size = static_cast<std::uint8_t>(word.size());
    }

    template <class Int>
    static Int Load(const char* p) {
        Int value;
        std::memcpy(&value, p, sizeof value);
        return value;
    }

    // The n bytes (1..16) at a and b are equal: two overlapping loads cover them.
    static bool Equal(const char* a, const char* b, std::size_t n) {
        if (n >= 8) return Load<std::uint64_t>(a) == Load<std::uint64_t>(b) &&
                           Load<std::uint64_t>(a + n - 8) == Load<std::uint64_t>(b + n - 8);
        if (n >= 4) return Load<std::uint32_t>(a) == Load<std::uint32_t>(b) &&
                           Load<std::uint32_t>(a + n - 4) == Load<std::uint32_t>(b + n - 4);
        return a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1];
    }

    std::array<Slot, kSlots> slots_{};
};

}  // namespace kestrin
