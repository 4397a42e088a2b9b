// CParser: a lexer's tokens one call at a time, in a caller's token record,
// for the tests and fuzz targets. The source is read as a conversion reads
// it, without its carriage returns, but with its tabs kept and nothing
// joined: every token the lexer's rules make, as it stands. A conversion
// drives the same lexers through WriteCode.
#pragma once

#include "CToken.h"
#include "LexerRows.h"
#include "SourceNormalizer.h"
#include "SourceWindow.h"

#include <variant>

namespace kestrin {

class CParser {
public:
    // The source is not owned; it must outlive the parser.
    explicit CParser(ByteSource& input, const LexerInfo& lexer = DefaultLexer());

    // Fills token with the next token and says what it is. After grEnd every
    // further call returns grEnd. A token longer than kMaxTokenLength comes in
    // several consecutive pieces.
    GetResult GetToken(CToken& token);

private:
    SourceNormalizer FNormalized;
    SourceWindow FWindow;
    ForEachLexer<std::variant>::Type FLexer;  // the lexer of the row's class
};

}  // namespace kestrin
