/*
 * Turns clang's tokens of one file into byte ranges and works out which of them belong to
 * preprocessor lines. TokensOf builds the list, MarkDirectives then sets the flag in that same
 * list and returns the lines' ranges, and TokenAt finds a token by its start. The text given to
 * MarkDirectives must be the bytes clang tokenized, since token offsets index it directly. Both
 * later steps rely on the tokens being in ascending order of offset.
 */
#include "SourceTokens.h"

#include <algorithm>

namespace kestrin::semantic {

namespace {

std::uint32_t OffsetOf(const ClangLibrary& clang, CXSourceLocation location) {
    unsigned offset = 0;
    clang.clang_getFileLocation(location, nullptr, nullptr, nullptr, &offset);
    return offset;
}

// True when [begin, end) of text holds a line feed that ends a line, one
// that no backslash joins to the next.
bool EndsLine(std::string_view text, std::size_t begin, std::size_t end) {
    // Only the end is cut off, so positions in range are positions in text too. The look back for
    // a backslash may reach before begin.
    const std::string_view range = text.substr(0, end);
    for (std::size_t at = range.find('\n', begin); at != std::string_view::npos; at = range.find('\n', at + 1)) {
        std::size_t before = at;
        // A carriage return before the line feed belongs to the line end, so the backslash of a
        // joined CR LF line stands two bytes before the line feed.
        if (before > 0 && text[before - 1] == '\r') --before;
        if (before == 0 || text[before - 1] != '\\') return true;
    }
    return false;
}

// Only blanks between the start of the line and offset.
bool StartsLine(std::string_view text, std::size_t offset) {
    while (offset > 0) {
        const char c = text[offset - 1];
        if (c == '\n' || c == '\r') return true;
        if (c != ' ' && c != '\t' && c != '\f' && c != '\v') return false;
        --offset;
    }
    return true;
}

// Where the line from `at` ends: at the line feed that no backslash joins to
// the next line, or at the end of the text.
std::size_t LineEnd(std::string_view text, std::size_t at) {
    // Each line feed is tested as a range of one byte. In "#define A \", line feed, "1", line
    // feed, a search from 9 passes the joined line feed at 11 and returns 13.
    for (std::size_t lineFeed = text.find('\n', at); lineFeed != std::string_view::npos;
         lineFeed = text.find('\n', lineFeed + 1))
        if (EndsLine(text, lineFeed, lineFeed + 1)) return lineFeed;
    return text.size();
}

}  // namespace

std::vector<SourceToken> TokensOf(const ClangLibrary& clang, CXTranslationUnit unit, CXFile file, std::uint32_t size) {
    const CXSourceRange whole = clang.clang_getRange(clang.clang_getLocationForOffset(unit, file, 0),
                                                     clang.clang_getLocationForOffset(unit, file, size));
    CXToken* tokens = nullptr;
    unsigned count = 0;
    clang.clang_tokenize(unit, whole, &tokens, &count);
    std::vector<SourceToken> result;
    result.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        const CXSourceRange extent = clang.clang_getTokenExtent(unit, tokens[i]);
        const std::uint32_t begin = OffsetOf(clang, clang.clang_getRangeStart(extent));
        const std::uint32_t end = OffsetOf(clang, clang.clang_getRangeEnd(extent));
        result.push_back({begin, end - begin, clang.clang_getTokenKind(tokens[i])});
    }
    // The array belongs to libclang and is freed only after every token has been copied into
    // result.
    if (tokens != nullptr) clang.clang_disposeTokens(unit, tokens, count);
    return result;
}

std::vector<ByteRange> MarkDirectives(std::vector<SourceToken>& tokens, std::string_view text) {
    std::vector<ByteRange> lines;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const SourceToken& hash = tokens[i];
        // "%:" is the digraph spelling of "#" and opens a directive just the same.
        const bool isHash = hash.kind == CXToken_Punctuation && hash.length >= 1 &&
                            (text[hash.offset] == '#' || text.substr(hash.offset, 2) == "%:");
        if (!isHash || !StartsLine(text, hash.offset)) continue;
        std::size_t last = i;  // the directive's last token
        // Only the gaps between tokens are searched, so a line feed inside a block comment does
        // not end the directive.
        while (last + 1 < tokens.size() &&
               !EndsLine(text, tokens[last].offset + tokens[last].length, tokens[last + 1].offset))
            ++last;
        for (std::size_t j = i; j <= last; ++j) tokens[j].onDirectiveLine = true;
        const std::size_t end = LineEnd(text, tokens[last].offset + tokens[last].length);
        lines.push_back({hash.offset, static_cast<std::uint32_t>(end)});
        // Goes on after the directive's last token, so a "#" within it never opens a second range.
        i = last;
    }
    return lines;
}

std::size_t TokenAt(const std::vector<SourceToken>& tokens, std::uint32_t offset) {
    // Finds the first token that starts at or after offset; an offset in the middle of a token
    // therefore counts as not found.
    const auto found = std::lower_bound(tokens.begin(), tokens.end(), offset,
                                        [](const SourceToken& token, std::uint32_t at) { return token.offset < at; });
    return found != tokens.end() && found->offset == offset ? static_cast<std::size_t>(found - tokens.begin())
                                                            : tokens.size();
}

}  // namespace kestrin::semantic
