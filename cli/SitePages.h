// The pages of a cross-referenced site: each file of the tree as a page of
// linked code, and the index with the folder tree. Every link is relative,
// so the site reads the same from the disk (file://) and from any host.
#pragma once

#include "ConversionOptions.h"
#include "SiteModel.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrin::cli {

// The folder of the site's styles, scripts and data, beside the pages.
inline constexpr std::string_view kSiteAssets = "_kestrin";

// href from the page at `from` to the page of relative (both paths under the
// site, "a/b.c.html"), percent-encoded, with #anchor when given.
std::string RelativeHref(std::string_view from, std::string_view to, std::string_view anchor = {});

// The page of file, whose bytes are raw. conversion: the lexer, theme and
// tabs its code is coloured with (its format and overlay are set here).
std::string FilePage(const SiteModel& site, const SiteFile& file, std::string_view raw,
                     const ConversionOptions& conversion);

// Everything FilePage reads of site and file beside raw, hashed with
// context (what the conversion options and the program make of it): the page
// changes only when this does.
std::uint64_t PageKey(const SiteModel& site, const SiteFile& file, std::uint64_t rawHash, std::string_view context);

// The index: every file in its folder, the folders nested.
std::string IndexPage(const SiteModel& site);

}  // namespace kestrin::cli
