// DIR/index.html: a complete HTML5 page listing every entry of a tree
// conversion in order, each converted file linked to its page, each failure
// noted with its cause.
#pragma once

#include "SourceTree.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrin::cli {

std::string IndexPage(const std::vector<TreeEntry>& entries);

// A relative link to a page: each component percent-encoded but the
// characters a URL never needs encoded, so that "#", "%", "?" and ":" in a
// name stay part of the path.
std::string LinkTo(std::string_view page);

// A file name as HTML text: "&", "<", ">" and '"' escaped, and what is not
// UTF-8 or is a control character shown as U+FFFD, so that the page stays
// valid UTF-8 whatever bytes the name has.
std::string NameAsHtml(std::string_view name);

}  // namespace kestrin::cli
