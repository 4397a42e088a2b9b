#include "CParser.h"

namespace kestrin {

namespace {

std::unique_ptr<ByteSource> Filtered(ByteSource& input, LexerId lexer) {
    if (lexer == LexerId::Modern)
        return std::make_unique<SourceNormalizer>(input, TabExpansion{TabExpansion::Mode::Keep, 0});
    return std::make_unique<CarriageReturnFilter>(input);
}

std::variant<ClassicLexer, ModernLexer> MakeLexer(SourceWindow& window, LexerId lexer) {
    if (lexer == LexerId::Modern) return std::variant<ClassicLexer, ModernLexer>(std::in_place_type<ModernLexer>, window);
    return std::variant<ClassicLexer, ModernLexer>(std::in_place_type<ClassicLexer>, window);
}

}  // namespace

CParser::CParser(ByteSource& input, LexerId lexer)
    : FFiltered(Filtered(input, lexer)), FWindow(*FFiltered), FLexer(MakeLexer(FWindow, lexer)) {}

GetResult CParser::GetToken(CToken& token) {
    const TokenSpan span = std::visit(
        [](auto& lexer) {
            if (lexer.NeedsInput()) lexer.TakeInput();
            return lexer.Next();
        },
        FLexer);
    // The span may hold carriage returns inside a literal; the text leaves them out.
    int length = 0;
    for (const char* p = span.begin; p != span.end; ++p)
        if (*p != '\r') token.text[length++] = *p;
    token.text[length] = '\0';
    token.length = length;
    token.kind = span.kind;
    return span.result;
}

}  // namespace kestrin
