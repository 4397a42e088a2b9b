#include "CParser.h"

namespace kestrin {

namespace {

using AnyLexer = ForEachLexer<std::variant>::Type;

// The default lexer (classic) reads carriage returns itself; the others read
// the source without them.
std::unique_ptr<ByteSource> Filtered(ByteSource& input, const LexerInfo& lexer) {
    if (&lexer != &DefaultLexer())
        return std::make_unique<SourceNormalizer>(input, TabExpansion{TabExpansion::Mode::Keep, 0});
    return std::make_unique<CarriageReturnFilter>(input);
}

template <class... Lexer>
struct LexerMaker {
    using Make = AnyLexer (*)(SourceWindow&);
    static constexpr Make kByIndex[] = {[](SourceWindow& window) { return AnyLexer(std::in_place_type<Lexer>, window); }...};
};

AnyLexer MakeLexer(SourceWindow& window, const LexerInfo& lexer) {
    return ForEachLexer<LexerMaker>::Type::kByIndex[lexer.index](window);
}

}  // namespace

CParser::CParser(ByteSource& input, const LexerInfo& lexer)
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
