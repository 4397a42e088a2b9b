#include "Lexers.h"

#include "NamedRows.h"

#include <array>

namespace kestrin {

namespace {

constexpr std::array<LexerInfo, 2> kLexers = {{
    {LexerId::Classic, "classic", "Classic (the original rules)"},
    {LexerId::Modern, "modern", "Modern (C23 and C++23)"},
}};

}  // namespace

std::span<const LexerInfo> Lexers() { return kLexers; }

const LexerInfo& LexerInfoOf(LexerId id) {
    for (const LexerInfo& lexer : kLexers)
        if (lexer.id == id) return lexer;
    return kLexers[0];
}

const LexerInfo* FindLexer(std::string_view name) { return FindByName(Lexers(), name); }

std::string LexerNames() { return JoinNames(Lexers()); }

}  // namespace kestrin
