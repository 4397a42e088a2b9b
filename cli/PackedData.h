// The site's hover and uses data as its scripts carry them: JSON, deflated
// (raw, as the browser's DecompressionStream("deflate-raw") takes it) and in
// base64, a quarter of the bytes or less of the JSON itself, on a site whose
// data would otherwise weigh as much as its sources.
#pragma once

#include <string>
#include <string_view>

namespace kestrin::cli {

// bytes deflated (raw) at zlib's best, and back. Both throw
// std::runtime_error when zlib fails; Inflated, too, on bytes that are not
// whole deflated data.
std::string Deflated(std::string_view bytes);
std::string Inflated(std::string_view bytes);

// json deflated at zlib's best, in base64 between double quotes: a JSON
// string. Throws std::runtime_error when zlib fails (out of memory).
std::string PackedJson(std::string_view json);

}  // namespace kestrin::cli
