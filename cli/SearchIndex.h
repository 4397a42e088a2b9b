// The search box's index: every symbol a reader may look for by name, sorted
// so that a prefix is one binary search and a substring one scan of a single
// string, whatever the size of the tree.
#pragma once

#include "SiteModel.h"

#include <string>

namespace kestrin::cli {

// _kestrin/search.js: kestrin.search({kinds: [...], files: [...],
// names: "name\nname\n...", at: [kind, file, line, ...]}). names: the tree's
// symbols but the locals, sorted by their ASCII-lowercased bytes, each once
// per kind and place; at: three numbers per name, in the same order.
std::string SearchScript(const SiteModel& site);

}  // namespace kestrin::cli
