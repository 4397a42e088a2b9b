// The search box's index: every symbol a reader may look for by name, sorted
// so that a prefix is one binary search and a substring one scan of a single
// string, whatever the size of the tree.
#pragma once

#include "SiteModel.h"

#include <string>

namespace kestrin::cli {

// _kestrin/search.js: kestrin.search({kinds: [...], files: [...],
// widths: [F, L], names: "name\nname\n...", at: "..."}). names: the tree's
// symbols but the locals, sorted by their ASCII-lowercased bytes, each once
// per kind and place; at: for each name in the same order, its kind (one
// base-36 digit), file (F digits) and line (L digits).
std::string SearchScript(const SiteModel& site);

}  // namespace kestrin::cli
