// A 64-bit FNV-1a hash: enough to tell a changed file or page from the same
// one, which is all the site's re-runs ask (nothing is trusted on a name alone).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrin::cli {

class ContentHash {
public:
    void Add(std::string_view bytes) {
        for (const char c : bytes) {
            hash_ ^= static_cast<unsigned char>(c);
            hash_ *= 0x100000001b3ULL;
        }
    }
    // A field of a record: "ab" + "c" and "a" + "bc" hash apart.
    void AddField(std::string_view text) {
        Add(text);
        Add(std::string_view("\0", 1));
    }
    void AddNumber(std::uint64_t value) {
        char bytes[8];
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xff);
        Add(std::string_view(bytes, 8));
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

inline std::uint64_t HashOfBytes(std::string_view bytes) {
    ContentHash hash;
    hash.Add(bytes);
    return hash.Value();
}

inline std::string Hex(std::uint64_t value) {
    std::string hex(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) hex[static_cast<std::size_t>(i)] = "0123456789abcdef"[value & 0xF];
    return hex;
}

}  // namespace kestrin::cli
