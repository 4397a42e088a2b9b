#include "MeaningsAssembly.h"

#include <algorithm>
#include <array>

namespace kestrin::semantic {

namespace {

// Identifiers with a meaning to the parser only where they stand
// (override, final, import, module): never a name to resolve.
constexpr std::array<std::string_view, 4> kContextualKeywords = {"override", "final", "import", "module"};

// For each offset, the sighting that decides: a macro's name if one was
// seen there, else the last (innermost) cursor's.
std::vector<NameSighting> DecidingSightings(std::vector<NameSighting> sightings) {
    std::stable_sort(sightings.begin(), sightings.end(),
                     [](const NameSighting& a, const NameSighting& b) { return a.offset < b.offset; });
    std::vector<NameSighting> deciding;
    for (const NameSighting& sighting : sightings) {
        if (!deciding.empty() && deciding.back().offset == sighting.offset) {
            if (!deciding.back().macro) deciding.back() = sighting;
        } else {
            deciding.push_back(sighting);
        }
    }
    return deciding;
}

// The identifier a sighting is about: the token at its offset, or after the
// '~' of a destructor.
std::size_t NamedToken(const std::vector<SourceToken>& tokens, std::string_view text, const NameSighting& sighting) {
    std::size_t at = TokenAt(tokens, sighting.offset);
    if (at == tokens.size()) return at;
    if (tokens[at].kind == CXToken_Punctuation && text[tokens[at].offset] == '~' && at + 1 < tokens.size()) ++at;
    return tokens[at].kind == CXToken_Identifier ? at : tokens.size();
}

bool IsInactive(const std::vector<ByteRange>& inactive, std::uint32_t offset) {
    const auto after = std::upper_bound(inactive.begin(), inactive.end(), offset,
                                        [](std::uint32_t at, const ByteRange& range) { return at < range.begin; });
    return after != inactive.begin() && offset < std::prev(after)->end;
}

}  // namespace

void AssembleNames(const std::vector<SourceToken>& tokens, std::vector<NameSighting> sightings,
                   std::string_view text, SourceMeanings& meanings) {
    // Per token: not seen, seen as naming nothing coloured, or its kind.
    std::vector<bool> seen(tokens.size(), false);
    for (const NameSighting& sighting : DecidingSightings(std::move(sightings))) {
        const std::size_t at = NamedToken(tokens, text, sighting);
        if (at == tokens.size() || seen[at]) continue;
        seen[at] = true;
        if (sighting.kind) meanings.names.push_back({tokens[at].offset, tokens[at].length, *sighting.kind});
    }
    std::sort(meanings.names.begin(), meanings.names.end(),
              [](const NamedRange& a, const NamedRange& b) { return a.offset < b.offset; });
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const SourceToken& token = tokens[i];
        if (token.kind != CXToken_Identifier || token.onDirectiveLine || IsInactive(meanings.inactive, token.offset))
            continue;
        const std::string_view spelling = text.substr(token.offset, token.length);
        if (std::find(kContextualKeywords.begin(), kContextualKeywords.end(), spelling) != kContextualKeywords.end())
            continue;
        ++meanings.identifiers;
        if (!seen[i]) ++meanings.unresolved;
    }
}

}  // namespace kestrin::semantic
