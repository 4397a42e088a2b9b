// Character classes of the "C" locale, by table. A character is 0..255, or -1
// for the end of the input, which belongs to no class.
#pragma once

#include <array>
#include <cstdint>

namespace kestrin::charclass {

enum : std::uint8_t {
    kLetter = 1 << 0,      // A-Z a-z
    kDigit = 1 << 1,       // 0-9
    kUnderscore = 1 << 2,  // _
    kSpace = 1 << 3,       // tab, line feed, vertical tab, form feed, carriage return, blank
    kBlank = 1 << 4,       // blank or tab: what whitespace runs are made of
};

constexpr std::array<std::uint8_t, 257> BuildTable() {
    std::array<std::uint8_t, 257> table{};  // index c + 1, so -1 lands on 0
    for (int c = 'A'; c <= 'Z'; ++c) table[c + 1] |= kLetter;
    for (int c = 'a'; c <= 'z'; ++c) table[c + 1] |= kLetter;
    for (int c = '0'; c <= '9'; ++c) table[c + 1] |= kDigit;
    table['_' + 1] |= kUnderscore;
    for (int c = 9; c <= 13; ++c) table[c + 1] |= kSpace;
    table[' ' + 1] |= kSpace | kBlank;
    table['\t' + 1] |= kBlank;
    return table;
}

inline constexpr std::array<std::uint8_t, 257> kTable = BuildTable();

constexpr bool Is(int c, std::uint8_t classes) { return (kTable[c + 1] & classes) != 0; }

constexpr bool IsDigit(int c) { return Is(c, kDigit); }
constexpr bool IsAlnum(int c) { return Is(c, kLetter | kDigit); }
constexpr bool IsIdentStart(int c) { return Is(c, kLetter | kUnderscore); }
constexpr bool IsIdentChar(int c) { return Is(c, kLetter | kDigit | kUnderscore); }
constexpr bool IsSpace(int c) { return Is(c, kSpace); }
constexpr bool IsBlank(int c) { return Is(c, kBlank); }

}  // namespace kestrin::charclass
