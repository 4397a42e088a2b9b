#include "CParser.h"

namespace kestrin {

CParser::CParser(ByteSource& input) : FFiltered(input), FWindow(FFiltered), FLexer(FWindow) {}

GetResult CParser::GetToken(CToken& token) {
    if (FLexer.NeedsInput()) FLexer.TakeInput();
    const TokenSpan span = FLexer.Next();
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
