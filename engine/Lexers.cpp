/*
 * Flattens the typed rows of kLexerRows into one compile-time array of LexerInfo, each entry
 * stamped with its place. Every lookup and list of names below reads that array, so callers choose
 * a lexer at run time without touching the lexer classes.
 */
#include "Lexers.h"

#include "LexerRows.h"
#include "NamedRows.h"

#include <array>

namespace kestrin {

namespace {

// The rows in order, each told its place.
constexpr auto kLexers = std::apply(
    [](const auto&... row) {
        std::size_t index = 0;
        const auto placed = [&index](LexerInfo info) {
            info.index = index++;
            return info;
        };
        // A braced list is evaluated left to right, which is what makes the counter follow the row
        // order: classic gets 0, modern 1, semantic 2.
        return std::array<LexerInfo, sizeof...(row)>{placed(row.info)...};
    },
    kLexerRows);

}  // namespace

std::span<const LexerInfo> Lexers() { return kLexers; }

const LexerInfo& DefaultLexer() { return kLexers[0]; }

const LexerInfo* FindLexer(std::string_view name) { return FindByName(Lexers(), name); }

std::string LexerNames() { return JoinNames(Lexers()); }

std::string TabWidthLexerNames() {
    return JoinNames(Lexers(), ", ", " or ", [](const LexerInfo& lexer) { return lexer.TakesTabWidth(); });
}

std::string ClangLexerNames() {
    return JoinNames(Lexers(), ", ", " or ", [](const LexerInfo& lexer) { return lexer.asksClang; });
}

std::string NonClangLexerNames() {
    return JoinNames(Lexers(), ", ", " or ", [](const LexerInfo& lexer) { return !lexer.asksClang; });
}

}  // namespace kestrin
