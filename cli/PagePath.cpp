/*
 * Cleans a path as text alone, without asking the file system: components are stacked, ".." takes
 * the last one off, and what stays is joined.
 */
#include "PagePath.h"

#include <vector>

namespace kestrin::cli {

std::string PagePathFor(std::string_view given) {
    std::vector<std::string_view> kept;
    while (!given.empty()) {
        const std::size_t slash = given.find('/');
        const std::string_view part = given.substr(0, slash);
        // Without a slash the whole rest must go: npos + 1 wraps to 0, which would remove nothing
        // and loop forever.
        given.remove_prefix(slash == std::string_view::npos ? given.size() : slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    std::string page;
    for (const std::string_view part : kept) page = page.empty() ? std::string(part) : JoinPath(page, part);
    return page;
}

std::string JoinPath(std::string_view path, std::string_view name) {
    std::string joined(path);
    if (!joined.empty() && joined.back() != '/') joined += '/';
    joined += name;
    return joined;
}

}  // namespace kestrin::cli
