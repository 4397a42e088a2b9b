// The style and script every page of a cross-referenced site shares.
#pragma once

#include <string>

namespace kestrin::cli {

// The layout, then the code's colours: the light theme, and the dark one
// for readers who prefer it or choose it.
std::string SiteStyle();

std::string SiteScript();

}  // namespace kestrin::cli
