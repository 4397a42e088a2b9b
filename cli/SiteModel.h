// What a cross-referenced site is made of once every source has been read:
// the tree's files, each with the names on it that lead somewhere, and the
// symbols they lead to (ReadingStore merges the sources' readings into it).
#pragma once

#include "CrossReferences.h"
#include "KindOverlay.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestrin::cli {

struct SiteSymbol {
    std::string name;
    semantic::NameKind kind;
    std::string declaration;
    std::string file;  // absolute
    std::uint32_t line;
    bool defined;
    bool local;  // inside a function (a parameter, a local): found by hover, not by search
};

struct SiteReference {
    std::uint32_t length;
    std::uint32_t symbol;  // into SiteModel::symbols
    bool declares;
};

struct SiteFile {
    std::string path;      // absolute
    std::string relative;  // under the root: the page is relative + ".html"
    // A source's reading of itself (its overlay, as the semantic lexer
    // colours it) or, for a header, the meanings of the first unit that has it.
    std::optional<KindOverlay> overlay;
    std::optional<semantic::SourceMeanings> meanings;
    std::map<std::uint32_t, SiteReference> references;  // by offset
    std::map<std::uint32_t, semantic::Inclusion> includes;
};

struct SiteModel {
    std::string root;  // absolute, no trailing slash
    std::vector<SiteSymbol> symbols;
    std::vector<SiteFile> files;                                 // by relative path
    std::unordered_map<std::string, std::uint32_t> fileIndexes;  // by path, into files

    // The file at path, or nullptr. After Index(): called for every reference, it is a hash lookup.
    const SiteFile* FileAt(const std::string& path) const;
    void Index();
};

// One source's reading, as a thread left it.
struct UnitResult {
    std::string path;  // absolute
    KindOverlay overlay;
    semantic::UnitReferences references;
    bool read = false;  // false: the source could not be read at all
};

}  // namespace kestrin::cli
