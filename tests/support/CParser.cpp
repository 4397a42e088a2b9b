/*
 * Puts one token call in front of a lexer class that is chosen at run time. Bytes pass from the
 * input through normalized_ and window_ to the lexer held in the variant, and GetToken copies each
 * span it returns into the caller's record.
 */
#include "CParser.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace kestrin {

namespace {

using AnyLexer = ForEachLexer<std::variant>::Type;

template <class... Lexer>
struct LexerMaker {
    using Make = AnyLexer (*)(SourceWindow&);
    // One maker for each lexer type, in the order ForEachLexer lists them; LexerInfo's index must
    // follow that same order.
    static constexpr Make kByIndex[] = {
        [](SourceWindow& window) { return AnyLexer(std::in_place_type<Lexer>, window); }...};
};

// The lexer of the row's class.
AnyLexer MakeLexer(SourceWindow& window, const LexerInfo& lexer) {
    return ForEachLexer<LexerMaker>::Type::kByIndex[lexer.index](window);
}

}  // namespace

CParser::CParser(ByteSource& input, const LexerInfo& lexer)
    : normalized_(input, TabExpansion{TabExpansion::Mode::Keep, 0}),
      window_(normalized_),
      lexer_(MakeLexer(window_, lexer)) {}

LexResult CParser::GetToken(CToken& token) {
    const TokenSpan span = std::visit(
        [](auto& lexer) {
            // Input is topped up before Next, which takes its token from what the window holds.
            if (lexer.NeedsInput()) lexer.TakeInput();
            return lexer.Next();
        },
        lexer_);
    const std::size_t length = static_cast<std::size_t>(span.end - span.begin);
    // Without joining no token is longer than a record holds.
    if (length > static_cast<std::size_t>(kMaxTokenLength))
        throw std::logic_error("a token of " + std::to_string(length) + " bytes");
    // The terminator comes on top of the length, so text needs room for kMaxTokenLength + 1 bytes.
    std::memcpy(token.text, span.begin, length);
    token.text[length] = '\0';
    token.length = static_cast<std::int32_t>(length);
    token.kind = span.kind;
    return span.result;
}

}  // namespace kestrin
