// The lexers a conversion can use, by name.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kestrin {

enum class LexerId : std::uint8_t {
    Classic,  // the original state table, exactly
    Modern,   // the C23 and C++23 lexical grammar, as far as colouring needs
};

struct LexerInfo {
    LexerId id;
    std::string_view name;   // as given to --lexer and kept in the settings
    std::string_view title;  // for lists shown to people
};

// Every lexer, the default first.
std::span<const LexerInfo> Lexers();
const LexerInfo& LexerInfoOf(LexerId id);
// nullptr when there is no lexer of that name.
const LexerInfo* FindLexer(std::string_view name);
// The names joined by ", ", for messages that list the valid ones.
std::string LexerNames();

}  // namespace kestrin
