/*
 * Turns JSON into a quoted base64 string of raw deflate data. PackedJson chains Deflated and
 * Base64; Inflated undoes Deflated alone, so it takes the bytes before base64. Each works on whole
 * buffers in memory, and zlib failures are thrown as std::runtime_error.
 */
#include "PackedData.h"

#include <zlib.h>

#include <array>
#include <stdexcept>

namespace kestrin::cli {

namespace {

std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Every started group of three bytes takes four digits: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // The cast to unsigned char stops bytes above 127 from spreading sign bits over the group.
        // "Hi" gives 0x486900, digits 18, 6 and 36, then one pad: "SGk=".
        std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (left > 1) group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(group >> 18) & 63];
        out += kDigits[(group >> 12) & 63];
        out += left > 1 ? kDigits[(group >> 6) & 63] : '=';
        out += left > 2 ? kDigits[group & 63] : '=';
    }
    return out;
}

}  // namespace

std::string Deflated(std::string_view bytes) {
    z_stream stream{};
    // -15: raw deflate, no zlib header; level 9: the data are written once and read often.
    if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib: " + std::string(stream.msg != nullptr ? stream.msg : "cannot start"));
    // deflateBound leaves room for the worst case, so one Z_FINISH call can complete the stream.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // Checked after deflateEnd, so zlib's state is freed before a throw.
    if (status != Z_STREAM_END) throw std::runtime_error("zlib: the site's data could not be deflated");
    return out;
}

std::string Inflated(std::string_view bytes) {
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK)
        throw std::runtime_error("zlib: " + std::string(stream.msg != nullptr ? stream.msg : "cannot start"));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    std::array<char, 1 << 16> chunk{};
    int status = Z_OK;
    // Input cut short ends the loop too: once inflate can make no progress it returns Z_BUF_ERROR,
    // not Z_OK.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk.data(), chunk.size() - stream.avail_out);
    }
    inflateEnd(&stream);
    // Input left over after the stream's end is refused as well.
    if (status != Z_STREAM_END || stream.avail_in != 0) throw std::runtime_error("not whole deflated data");
    return out;
}

std::string PackedJson(std::string_view json) {
    std::string packed(1, '"');
    // Base64 digits include no quote or backslash, so the string needs no escaping.
    packed += Base64(Deflated(json));
    packed += '"';
    return packed;
}

}  // namespace kestrin::cli
