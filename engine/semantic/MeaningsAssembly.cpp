#include "MeaningsAssembly.h"

#include <algorithm>
#include <array>

namespace kestrin::semantic {

namespace {

// Identifiers with a meaning to the parser only where they stand
// (override, final, import, module): never a name to resolve.
constexpr std::array<std::string_view, 4> kContextualKeywords = {"override", "final", "import", "module"};

// For each offset, the sighting that decides: a macro's name if one was
// seen there, else the first (outermost) cursor's.
std::vector<NameSighting> DecidingSightings(std::vector<NameSighting> sightings) {
    std::stable_sort(sightings.begin(), sightings.end(),
                     [](const NameSighting& a, const NameSighting& b) { return a.offset < b.offset; });
    std::vector<NameSighting> deciding;
    for (const NameSighting& sighting : sightings) {
        if (!deciding.empty() && deciding.back().offset == sighting.offset) {
            if (sighting.macro && !deciding.back().macro) deciding.back() = sighting;
        } else {
            deciding.push_back(sighting);
        }
    }
    return deciding;
}

bool IsPunctuation(const SourceToken& token, std::string_view text, char c) {
    return token.kind == CXToken_Punctuation && token.length == 1 && text[token.offset] == c;
}

// The tokens of attributes ([[nodiscard]], __attribute__((unused))): their
// words are no names to resolve.
std::vector<bool> AttributeTokens(const std::vector<SourceToken>& tokens, std::string_view text) {
    std::vector<bool> inAttribute(tokens.size(), false);
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const bool brackets = IsPunctuation(tokens[i], text, '[') && IsPunctuation(tokens[i + 1], text, '[') &&
                              tokens[i + 1].offset == tokens[i].offset + 1;
        const bool gnu = tokens[i].kind == CXToken_Keyword &&
                         text.substr(tokens[i].offset, tokens[i].length) == "__attribute__" &&
                         IsPunctuation(tokens[i + 1], text, '(');
        if (!brackets && !gnu) continue;
        const char open = brackets ? '[' : '(';
        const char close = brackets ? ']' : ')';
        int depth = 0;
        std::size_t j = brackets ? i : i + 1;
        for (; j < tokens.size(); ++j) {
            if (IsPunctuation(tokens[j], text, open)) ++depth;
            if (IsPunctuation(tokens[j], text, close) && --depth == 0) break;
            inAttribute[j] = true;
        }
        i = j;
    }
    return inAttribute;
}

// The identifier a sighting is about: the token at its offset, or, when
// afterTilde, the one after the '~' of a destructor there.
std::size_t NamedToken(const std::vector<SourceToken>& tokens, std::string_view text, const NameSighting& sighting,
                       bool afterTilde) {
    std::size_t at = TokenAt(tokens, sighting.offset);
    if (at == tokens.size()) return at;
    if (afterTilde) {
        if (!IsPunctuation(tokens[at], text, '~') || at + 1 == tokens.size()) return tokens.size();
        ++at;
    }
    return tokens[at].kind == CXToken_Identifier ? at : tokens.size();
}

bool IsInactive(const std::vector<ByteRange>& inactive, std::uint32_t offset) {
    const auto after = std::upper_bound(inactive.begin(), inactive.end(), offset,
                                        [](std::uint32_t at, const ByteRange& range) { return at < range.begin; });
    return after != inactive.begin() && offset < std::prev(after)->end;
}

}  // namespace

void AssembleNames(const std::vector<SourceToken>& tokens, std::vector<NameSighting> sightings, std::string_view text,
                   SourceMeanings& meanings) {
    // Per token: not seen, seen as naming nothing coloured, or its kind.
    std::vector<bool> seen(tokens.size(), false);
    const std::vector<NameSighting> deciding = DecidingSightings(std::move(sightings));
    // A destructor's cursor stands on its '~': the name after it takes the
    // destructor's kind unless a cursor of its own says otherwise.
    for (const bool afterTilde : {false, true}) {
        for (const NameSighting& sighting : deciding) {
            const std::size_t at = NamedToken(tokens, text, sighting, afterTilde);
            if (at == tokens.size() || seen[at]) continue;
            seen[at] = true;
            if (sighting.kind) meanings.names.push_back({tokens[at].offset, tokens[at].length, *sighting.kind});
        }
    }
    std::sort(meanings.names.begin(), meanings.names.end(),
              [](const NamedRange& a, const NamedRange& b) { return a.offset < b.offset; });
    const std::vector<bool> inAttribute = AttributeTokens(tokens, text);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const SourceToken& token = tokens[i];
        if (token.kind != CXToken_Identifier || token.onDirectiveLine || inAttribute[i] ||
            IsInactive(meanings.inactive, token.offset))
            continue;
        const std::string_view spelling = text.substr(token.offset, token.length);
        if (std::find(kContextualKeywords.begin(), kContextualKeywords.end(), spelling) != kContextualKeywords.end())
            continue;
        ++meanings.identifiers;
        if (!seen[i]) ++meanings.unresolved;
    }
}

}  // namespace kestrin::semantic
