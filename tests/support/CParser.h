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

    // Fills token with the next token and says what it is. After the end
    // every further call returns LexResult::End. A token longer than
    // kMaxTokenLength comes in several consecutive pieces.
    LexResult GetToken(CToken& token);

private:
    SourceNormalizer normalized_;
    SourceWindow window_;
    ForEachLexer<std::variant>::Type lexer_;  // the lexer of the row's class
};

}  // namespace kestrin
