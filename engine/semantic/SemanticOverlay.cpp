/*
 * Turns the names and hidden lines clang reported for a source into one list of token kinds over
 * the text as the lexers read it. OverlayOf has Merged join the two lists, then shifts the edges
 * of the ranges from raw offsets to normalized ones.
 */
#include "SemanticOverlay.h"

#include "NormalizedOffsets.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kestrin::semantic {

namespace {

// Indexed by NameKind's value, so the order here must follow that enumeration.
constexpr std::array<TokenKind, kNameKindCount> kTokenKinds = {
    tkType, tkFunction, tkMacro, tkNamespace, tkField, tkEnumConstant, tkParameter, tkVariable,
};

TokenKind TokenKindOf(NameKind kind) { return kTokenKinds[static_cast<std::size_t>(kind)]; }

// Both lists by offset: one list by offset, hidden lines first where they
// meet a name.
KindOverlay Merged(const SourceMeanings& meanings) {
    KindOverlay merged;
    merged.reserve(meanings.names.size() + meanings.inactive.size());
    auto hidden = meanings.inactive.begin();
    for (const NamedRange& name : meanings.names) {
        // Widened before adding, so the sum cannot wrap.
        const std::uint64_t end = std::uint64_t{name.offset} + name.length;
        while (hidden != meanings.inactive.end() && hidden->begin < end) {
            merged.push_back({hidden->begin, hidden->end, tkInactive});
            ++hidden;
        }
        if (!merged.empty() && merged.back().end > name.offset) continue;
        merged.push_back({name.offset, end, TokenKindOf(name.kind)});
    }
    for (; hidden != meanings.inactive.end(); ++hidden) merged.push_back({hidden->begin, hidden->end, tkInactive});
    return merged;
}

}  // namespace

KindOverlay OverlayOf(const SourceMeanings& meanings, std::string_view raw, TabExpansion tabs) {
    KindOverlay overlay = Merged(meanings);
    // Every edge, in order (the ranges do not overlap), moved in one pass.
    std::vector<std::uint64_t> edges;
    edges.reserve(overlay.size() * 2);
    for (const KindRange& range : overlay) {
        edges.push_back(range.begin);
        edges.push_back(range.end);
    }
    NormalizeOffsets(raw, tabs, edges);
    for (std::size_t i = 0; i < overlay.size(); ++i) {
        // Range i put its edges at 2i and 2i + 1.
        overlay[i].begin = edges[2 * i];
        overlay[i].end = edges[2 * i + 1];
    }
    return overlay;
}

}  // namespace kestrin::semantic
