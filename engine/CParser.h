// CParser: a lexer's tokens one call at a time, in a caller's token record.
// The classic lexer reads any byte source as it stands (carriage returns and
// tabs included); the modern one reads it without carriage returns, tabs
// kept. A conversion uses the same lexers through WriteCode.
#pragma once

#include "CToken.h"
#include "CarriageReturnFilter.h"
#include "LexerRows.h"
#include "SourceNormalizer.h"
#include "SourceWindow.h"

#include <memory>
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
    std::unique_ptr<ByteSource> FFiltered;
    SourceWindow FWindow;
    ForEachLexer<std::variant>::Type FLexer;  // the lexer of the row's class
};

}  // namespace kestrin
