// The token loop of a conversion: a lexer's tokens into a format, fused into
// one function per pairing (no call through a pointer per token). Text goes
// to the format as spans of the lexer's window, so runs of one style leave as
// one copy; the format hands them on before the window moves.
#pragma once

#include "TokenSpan.h"

#include <cstddef>

namespace kestrin {

template <class Lexer, class Format>
void WriteCode(Lexer& lexer, Format& format) {
    format.ReadAhead();  // the window has padding after every token
    format.Begin();
    for (;;) {
        if (lexer.NeedsInput()) {
            format.Flush();
            lexer.TakeInput();
        }
        const TokenSpan token = lexer.Next();
        if (token.result == LexResult::End) break;
        if (token.result == LexResult::LineBreak) format.WriteLineBreak(token.lineFeed);
        // The token that comes with a line break is empty but may still change the colour.
        format.WriteToken(token.kind, token.begin, static_cast<std::size_t>(token.end - token.begin));
        // A format that writes part of the source may have all it needs.
        if constexpr (requires { format.Done(); })
            if (format.Done()) break;
    }
    format.Finish();
}

}  // namespace kestrin
