// CParser: the classic lexer's tokens one call at a time, in a caller's
// token record. It reads any byte source as it stands (carriage returns and
// tabs included); a conversion uses the same lexer through WriteCode.
#pragma once

#include "CToken.h"
#include "CarriageReturnFilter.h"
#include "ClassicLexer.h"
#include "SourceWindow.h"

namespace kestrin {

class CParser {
public:
    // The source is not owned; it must outlive the parser.
    explicit CParser(ByteSource& input);

    // Fills token with the next token and says what it is. After grEnd every
    // further call returns grEnd. A token longer than kMaxTokenLength comes in
    // several consecutive pieces.
    GetResult GetToken(CToken& token);

private:
    CarriageReturnFilter FFiltered;
    SourceWindow FWindow;
    ClassicLexer FLexer;
};

}  // namespace kestrin
