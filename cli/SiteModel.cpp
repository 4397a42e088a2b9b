/*
 * Looks files up by path through a map that Index() rebuilds, so it must run again whenever files
 * changes.
 */
#include "SiteModel.h"

namespace kestrin::cli {

const SiteFile* SiteModel::FileAt(const std::string& path) const {
    const auto at = fileIndexes.find(path);
    return at != fileIndexes.end() ? &files[at->second] : nullptr;
}

void SiteModel::Index() {
    fileIndexes.clear();
    for (std::size_t i = 0; i < files.size(); ++i) fileIndexes.emplace(files[i].path, static_cast<std::uint32_t>(i));
}

}  // namespace kestrin::cli
