// Where bytes of a source end up once SourceNormalizer has read it: clang and
// other tools outside the engine point into the file as it is, the lexers
// into the text without carriage returns and with tabs widened.
#pragma once

#include "TabExpansion.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace kestrin {

// Replaces each offset into raw (ascending) by the offset of the same byte
// in what SourceNormalizer makes of raw with these tabs: a tab's offset
// becomes that of its first blank, a carriage return's that of the byte
// after it. Offsets past the end map to the end.
void NormalizeOffsets(std::string_view raw, TabExpansion tabs, std::span<std::uint64_t> offsets);

}  // namespace kestrin
