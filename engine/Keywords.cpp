/*
 * Builds one set from both keyword lists at compile time, so a lookup only probes a finished
 * table.
 */
#include "Keywords.h"

#include "WordSet.h"

namespace kestrin {

namespace {

constexpr WordSet<512> kKeywordSet{std::span<const std::string_view>(C_KEYWORDS),
                                   std::span<const std::string_view>(CPP_KEYWORDS)};
// Stops the build if added words make lookups probe further than this.
static_assert(kKeywordSet.LongestProbe() <= 3);

}  // namespace

bool keyword_lookup::InKeywordSet(std::string_view text) { return kKeywordSet.Contains(text); }

}  // namespace kestrin
