// A fixed set of short words (keywords: 1 to 16 bytes), looked up in the
// token loop. Built at compile time:
//  - a filter keyed by first byte with a bit per length some word has, which
//    turns most identifiers away with one load;
//  - a perfect hash: the seed is searched at compile time until every word
//    has a slot of its own, so a lookup hashes once and compares one word.
// A word is looked at as its 16 bytes from the start, those past its end
// zeroed: two numbers, which the hash mixes and the compare compares. The
// lexers, whose window is padded, load them straight from the text.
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
        for (std::size_t i = 0; i < count_; ++i) slots_[Slot(words_[i], seed_)] = static_cast<std::uint8_t>(i + 1);
    }

    bool Contains(std::string_view word) const {
        if (!MayHold(word.data(), word.size())) return false;
        char bytes[kLongestWord] = {};
        std::memcpy(bytes, word.data(), word.size());
        return Holds(KeyOf(bytes, word.size()));
    }

    // The same for size bytes at p followed by readable bytes up to p + 16.
    [[gnu::always_inline]] bool ContainsReadingAhead(const char* p, std::size_t size) const {
        return MayHold(p, size) && Holds(KeyOf(p, size));
    }

    constexpr std::size_t size() const { return count_; }

private:
    // A word's 16 bytes from its start, those past its end zero, and its size.
    struct Key {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        std::size_t size = 0;
    };
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;

    // The filter: no word of this size starts with this byte.
    [[gnu::always_inline]] bool MayHold(const char* p, std::size_t size) const {
        return size > 0 && size <= kLongestWord && (lengthsByFirstByte_[static_cast<unsigned char>(p[0])] >> size & 1u);
    }

    [[gnu::always_inline]] bool Holds(const Key& key) const {
        const std::uint8_t number = slots_[Slot(key, seed_)];
        if (number == 0) return false;
        const Key& candidate = words_[number - 1u];
        return candidate.head == key.head && candidate.tail == key.tail && candidate.size == key.size;
    }

    // The key of size (1..16) bytes at p, reading 16.
    [[gnu::always_inline]] static constexpr Key KeyOf(const char* p, std::size_t size) {
        return {Load(p) & kKeptBytes[size].head, Load(p + 8) & kKeptBytes[size].tail, size};
    }

    // For each size, the bytes of the two numbers that a word of that size fills.
    struct KeptBytes {
        std::uint64_t head;
        std::uint64_t tail;
    };
    static constexpr std::uint64_t LowBytes(std::size_t n) {
        return n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
    }
    static constexpr std::array<KeptBytes, kLongestWord + 1> BuildKeptBytes() {
        std::array<KeptBytes, kLongestWord + 1> kept{};
        for (std::size_t n = 0; n <= kLongestWord; ++n) kept[n] = {LowBytes(n), LowBytes(n < 8 ? 0 : n - 8)};
        return kept;
    }
    static constexpr std::array<KeptBytes, kLongestWord + 1> kKeptBytes = BuildKeptBytes();

    // 8 bytes at p as a little-endian number.
    [[gnu::always_inline]] static constexpr std::uint64_t Load(const char* p) {
        if (!std::is_constant_evaluated()) {
            std::uint64_t value;
            std::memcpy(&value, p, 8);
            return value;
        }
        std::uint64_t value = 0;
        for (std::size_t k = 0; k < 8; ++k) value |= std::uint64_t{static_cast<unsigned char>(p[k])} << (8 * k);
        return value;
    }

    [[gnu::always_inline]] static constexpr std::size_t Slot(const Key& key, std::uint32_t seed) {
        std::uint64_t h = (key.head * 0x9E3779B97F4A7C15ull) ^ (key.tail * 0xC2B2AE3D27D4EB4Full) ^ key.size;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull + 2ull * seed;
        return static_cast<std::size_t>(h >> (64 - kSlotBits));
    }

    constexpr void Add(std::string_view word) {
        if (word.empty() || word.size() > kLongestWord) throw "a keyword must be 1 to 16 bytes long";
        char bytes[kLongestWord] = {};
        for (std::size_t k = 0; k < word.size(); ++k) bytes[k] = word[k];
        const Key key = KeyOf(bytes, word.size());
        for (std::size_t i = 0; i < count_; ++i)
            if (words_[i].head == key.head && words_[i].tail == key.tail && words_[i].size == key.size)
                return;  // a word in two lists
        if (count_ == kMaxWords) throw "more keywords than the set has room for";
        words_[count_++] = key;
        lengthsByFirstByte_[static_cast<unsigned char>(word[0])] |= std::uint32_t{1} << word.size();
    }

    constexpr std::uint32_t FindSeed() const {
        for (std::uint32_t seed = 1; seed < 1'000'000; ++seed) {
            std::array<bool, kSlots> taken{};
            bool clash = false;
            for (std::size_t i = 0; i < count_ && !clash; ++i) {
                const std::size_t slot = Slot(words_[i], seed);
                clash = taken[slot];
                taken[slot] = true;
            }
            if (!clash) return seed;
        }
        throw "no seed gives every keyword a slot of its own: add slot bits";
    }

    std::array<std::uint32_t, 256> lengthsByFirstByte_{};
    std::array<std::uint8_t, kSlots> slots_{};  // 0: no word, else its number + 1
    std::array<Key, kMaxWords> words_{};
    std::size_t count_ = 0;
    std::uint32_t seed_ = 0;
};

}  // namespace kestrin
