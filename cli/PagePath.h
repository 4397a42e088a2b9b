// Where a source's page goes under --out-dir: a path relative to the output
// folder that cannot leave it, whatever the source was called.
#pragma once

#include <string>
#include <string_view>

namespace kestrin::cli {

// The source's path as given, read lexically: empty and "." components go,
// "NAME/.." goes with the NAME before it, and what is left over at the start
// (a root "/", ".." climbing above where the path starts) is dropped, as tar
// drops it. The result is "" or components joined by "/", none of them empty,
// "." or "..". Two sources may come out the same ("a.c" and "/x/../a.c"); the
// caller keeps them apart.
std::string PagePathFor(std::string_view given);

// path + "/" + name, without doubling a slash path already ends with.
std::string JoinPath(std::string_view path, std::string_view name);

}  // namespace kestrin::cli
