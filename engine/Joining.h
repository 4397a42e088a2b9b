// What a writer lets a lexer join into one token.
#pragma once

#include "TokenKind.h"

#include <array>

namespace kestrin {

// What a writer lets the lexer hand on as one token because it would write
// no markup between the parts: blanks after a token of a kind whose style
// they do not change. With it, a conversion's lexer joins such blanks to the
// token before them (and the indentation to the line break before it), and a
// comment or preprocessor line goes as one run up to its trailing blanks.
// The writer's output is the same; the token loop has far fewer turns.
struct Joining {
    std::array<bool, kKindCount> quietBlanksAfter{};
};

// What format lets a lexer join.
template <class Format>
Joining JoiningFor(const Format& format) {
    Joining joining;
    for (int kind = 0; kind < kKindCount; ++kind)
        joining.quietBlanksAfter[static_cast<std::size_t>(kind)] = format.BlanksAreQuietAfter(kind);
    return joining;
}

}  // namespace kestrin
