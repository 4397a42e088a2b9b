#include "SiteModel.h"

#include <algorithm>

namespace kestrin::cli {

const SiteFile* SiteModel::FileAt(const std::string& path) const {
    // Files are few next to references: a search by path per lookup is cheap
    // enough, and the vector keeps the page order.
    const auto at = std::lower_bound(files.begin(), files.end(), path,
                                     [](const SiteFile& file, const std::string& p) { return file.path < p; });
    return at != files.end() && at->path == path ? &*at : nullptr;
}

}  // namespace kestrin::cli
