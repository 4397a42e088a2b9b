// The bytes of the site's parts and kept readings: numbers little-endian
// whatever the machine, strings and lists by their length, every length
// checked on the way back so that cut or foreign bytes throw, never overrun.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::cli {

class Encoder {
public:
    void U8(std::uint8_t value) { out_ += static_cast<char>(value); }
    void U32(std::uint32_t value) { Bytes(value, 4); }
    void U64(std::uint64_t value) { Bytes(value, 8); }
    void Text(std::string_view text) {
        U64(text.size());
        out_ += text;
    }
    // Bytes already encoded.
    void Raw(std::string_view bytes) { out_ += bytes; }
    template <class Item, class Each>
    void List(const std::vector<Item>& items, Each each) {
        U64(items.size());
        for (const Item& item : items) each(item);
    }
    std::string Take() { return std::move(out_); }

private:
    void Bytes(std::uint64_t value, int count) {
        char bytes[8];
        for (int i = 0; i < count; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xff);
        out_.append(bytes, static_cast<std::size_t>(count));
    }
    std::string out_;
};

class Decoder {
public:
    Decoder(std::string_view bytes, std::string shown) : bytes_(bytes), shown_(std::move(shown)) {}

    std::uint8_t U8() { return static_cast<std::uint8_t>(Bytes(1)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Bytes(4)); }
    std::uint64_t U64() { return Bytes(8); }
    std::string Text() {
        const std::uint64_t size = U64();
        Need(size);
        std::string text(bytes_.substr(at_, size));
        at_ += size;
        return text;
    }
    template <class Item, class Each>
    std::vector<Item> List(Each each) {
        const std::uint64_t size = U64();
        Need(size);  // every item takes a byte at least: a wrong count cannot ask for a huge vector
        std::vector<Item> items;
        items.reserve(size);
        for (std::uint64_t i = 0; i < size; ++i) items.push_back(each());
        return items;
    }
    void Expect(std::string_view text, const std::string& otherwise) {
        if (bytes_.substr(at_, text.size()) != text) Fail(otherwise);
        at_ += text.size();
    }
    void End() {
        if (at_ != bytes_.size()) Fail("bytes after the end");
    }
    // Where the next byte is read from.
    std::size_t At() const { return at_; }
    [[noreturn]] void Fail(const std::string& why) const { throw std::runtime_error(shown_ + ": " + why); }

private:
    void Need(std::uint64_t size) {
        if (size > bytes_.size() - at_) Fail("cut short");
    }
    std::uint64_t Bytes(int count) {
        Need(static_cast<std::uint64_t>(count));
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i) value |= std::uint64_t{static_cast<unsigned char>(bytes_[at_ + i])} << (8 * i);
        at_ += static_cast<std::size_t>(count);
        return value;
    }
    std::string_view bytes_;
    std::string shown_;
    std::size_t at_ = 0;
};

}  // namespace kestrin::cli
