// Source files come as UTF-8, or as CP949 from older Korean editors.
#pragma once

#include <QString>

#include <optional>
#include <string_view>

namespace kestrin {

// UTF-8 (a leading byte-order mark dropped) when the bytes are valid UTF-8,
// otherwise CP949; nothing when they are neither.
std::optional<QString> DecodeSourceText(std::string_view bytes);

}  // namespace kestrin
