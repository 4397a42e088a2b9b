// CParser: splits C and C++ source into tokens for colouring. A state machine
// reading one byte per step; the state survives between calls so comments and
// preprocessor lines carry on across line breaks. Any byte sequence yields a
// token stream, and the end of the input always leads to grEnd.
#pragma once

#include "CToken.h"
#include "InputStream.h"

#include <cstdint>

namespace kestrin {

enum GetResult : int {
    grToken = 0,      // the record holds a token
    grLineBreak = 1,  // a line feed was consumed (or the input ended inside a block comment)
    grEnd = 2,        // the input is exhausted
};

enum ParserState : std::uint8_t {
    psStart,
    psIdent,
    psNumber,
    psSpace,
    psPreproc,
    psPreprocWord,
    psPreprocSpace,
    psString,
    psStringEscape,
    psChar,
    psCharEscape,
    psSlash,
    psBlockWord,
    psBlockSpace,
    psBlock,
    psBlockStar,
    psLineWord,
    psLineSpace,
    psLine,
};

class CParser {
public:
    // The stream is not owned; it must outlive the parser.
    explicit CParser(InputStream& input);

    // Fills token with the next token and says what it is. After grEnd every
    // further call returns grEnd. A token longer than kMaxTokenLength comes in
    // several consecutive pieces.
    GetResult GetToken(CToken& token);

private:
    GetResult Finish(CToken& token, int length, TokenKind kind, ParserState next, GetResult result = grToken);
    GetResult Piece(CToken& token, int length, TokenKind kind, ParserState state);

    // The character history and the line-start flag are asked of the stream
    // (InputStream::Cursor::Previous, OnlySpaceSinceLineFeed) rather than kept up to
    // date on every byte: only "-" in a number, a line feed in a preprocessor
    // line and "#" need them.
    ParserState FState = psStart;
    InputStream& FInput;
    bool FSplit = false;  // the last call handed on a piece of a longer token
};

}  // namespace kestrin
