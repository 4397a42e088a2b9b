// A fixed set of short words (keywords: 1 to 16 bytes), looked up in the
// token loop. Built at compile time:
//  - a filter keyed by first byte with a bit per length some word has, which
//    turns most identifiers away with one load;
//  - a perfect hash: the seed is searched at compile time until every word
//    has a slot of its own, so a lookup hashes once and compares one word,
//    with a few word-sized loads.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string_view>
#include <type_traits>

namespace kestrin {

template <unsigned kSlotBits, std::size_t kMaxWords>
class WordSet {
    static_assert(kMaxWords < 256, "slots hold a word's number in one byte");

public:
    static constexpr std::size_t kLongestWord = 16;

    consteval explicit WordSet(std::initializer_list<std::span<const std::string_view>> lists) {
        for (const auto list : lists)
            for (const std::string_view word : list) Add(word);
        seed_ = FindSeed();
        for (std::size_t i = 0; i < count_; ++i) slots_[Slot(View(words_[i]), seed_)] = static_cast<std::uint8_t>(i + 1);
    }

    [[gnu::always_inline]] bool Contains(std::string_view word) const {
        const std::size_t size = word.size();
        if (size >= 32 || !(lengthsByFirstByte_[static_cast<unsigned char>(word.empty() ? 0 : word[0])] >> size & 1u))
            return false;
        const std::uint8_t number = slots_[Slot(word, seed_)];
        if (number == 0) return false;
        const Word& candidate = words_[number - 1u];
        return candidate.size == size && Equal(candidate.bytes, word.data(), size);
    }

    constexpr std::size_t size() const { return count_; }

private:
    struct Word {
        char bytes[kLongestWord]{};
        std::uint8_t size = 0;
    };
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;

    static constexpr std::string_view View(const Word& word) { return {word.bytes, word.size}; }

    constexpr void Add(std::string_view word) {
        if (word.empty() || word.size() > kLongestWord) throw "a keyword must be 1 to 16 bytes long";
        for (std::size_t i = 0; i < count_; ++i)
            if (View(words_[i]) == word) return;  // a word in two lists
        if (count_ == kMaxWords) throw "more keywords than the set has room for";
        Word& added = words_[count_++];
        for (std::size_t k = 0; k < word.size(); ++k) added.bytes[k] = word[k];
        added.size = static_cast<std::uint8_t>(word.size());
        lengthsByFirstByte_[static_cast<unsigned char>(word[0])] |= std::uint32_t{1} << word.size();
    }

    constexpr std::uint32_t FindSeed() const {
        for (std::uint32_t seed = 1; seed < 1'000'000; ++seed) {
            std::array<bool, kSlots> taken{};
            bool clash = false;
            for (std::size_t i = 0; i < count_ && !clash; ++i) {
                const std::size_t slot = Slot(View(words_[i]), seed);
                clash = taken[slot];
                taken[slot] = true;
            }
            if (!clash) return seed;
        }
        throw "no seed gives every keyword a slot of its own: add slot bits";
    }

    // n bytes at p as a little-endian number, n <= 8.
    [[gnu::always_inline]] static constexpr std::uint64_t Load(const char* p, std::size_t n) {
        if (!std::is_constant_evaluated() && n == 8) {
            std::uint64_t value;
            std::memcpy(&value, p, 8);
            return value;
        }
        if (!std::is_constant_evaluated() && n == 4) {
            std::uint32_t value;
            std::memcpy(&value, p, 4);
            return value;
        }
        std::uint64_t value = 0;
        for (std::size_t k = 0; k < n; ++k) value |= std::uint64_t{static_cast<unsigned char>(p[k])} << (8 * k);
        return value;
    }

    // Every byte of the word counts: two loads that overlap in the middle.
    [[gnu::always_inline]] static constexpr std::size_t Slot(std::string_view word, std::uint32_t seed) {
        const char* p = word.data();
        const std::size_t n = word.size();
        std::uint64_t head, tail;
        if (n >= 8) {
            head = Load(p, 8);
            tail = Load(p + n - 8, 8);
        } else if (n >= 4) {
            head = Load(p, 4);
            tail = Load(p + n - 4, 4);
        } else {
            head = Load(p, 1) | Load(p + n / 2, 1) << 8 | Load(p + n - 1, 1) << 16;
            tail = 0;
        }
        std::uint64_t h = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ (n * 0x165667B19E3779F9ull);
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull + 2ull * seed;
        return static_cast<std::size_t>(h >> (64 - kSlotBits));
    }

    // The n bytes (1..16) at a and b are equal: two overlapping loads cover them.
    [[gnu::always_inline]] static bool Equal(const char* a, const char* b, std::size_t n) {
        if (n >= 8) return Load(a, 8) == Load(b, 8) && Load(a + n - 8, 8) == Load(b + n - 8, 8);
        if (n >= 4) return Load(a, 4) == Load(b, 4) && Load(a + n - 4, 4) == Load(b + n - 4, 4);
        return a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1];
    }

    std::array<std::uint32_t, 256> lengthsByFirstByte_{};
    std::array<std::uint8_t, kSlots> slots_{};  // 0: no word, else its number + 1
    std::array<Word, kMaxWords> words_{};
    std::size_t count_ = 0;
    std::uint32_t seed_ = 0;
};

}  // namespace kestrin
