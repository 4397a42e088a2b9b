#include "CParser.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace kestrin {

namespace {

std::variant<ClassicLexer, ModernLexer> MakeLexer(SourceWindow& window, LexerId lexer) {
    if (lexer == LexerId::Modern) return std::variant<ClassicLexer, ModernLexer>(std::in_place_type<ModernLexer>, window);
    return std::variant<ClassicLexer, ModernLexer>(std::in_place_type<ClassicLexer>, window);
}

}  // namespace

CParser::CParser(ByteSource& input, LexerId lexer)
    : FNormalized(input, TabExpansion{TabExpansion::Mode::Keep, 0}), FWindow(FNormalized),
      FLexer(MakeLexer(FWindow, lexer)) {}

GetResult CParser::GetToken(CToken& token) {
    const TokenSpan span = std::visit(
        [](auto& lexer) {
            if (lexer.NeedsInput()) lexer.TakeInput();
            return lexer.Next();
        },
        FLexer);
    const std::size_t length = static_cast<std::size_t>(span.end - span.begin);
    // Without joining no token is longer than a record holds.
    if (length > static_cast<std::size_t>(kMaxTokenLength))
        throw std::logic_error("a token of " + std::to_string(length) + " bytes");
    std::memcpy(token.text, span.begin, length);
    token.text[length] = '\0';
    token.length = static_cast<std::int32_t>(length);
    token.kind = span.kind;
    return span.result;
}

}  // namespace kestrin
