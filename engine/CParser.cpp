#include "CParser.h"

#include "CharClass.h"
#include "Keywords.h"

namespace kestrin {

using namespace charclass;

namespace {

constexpr int kEnd = -1;
constexpr int kLineFeed = '\n';
constexpr int kCarriageReturn = '\r';
constexpr int kVerticalTab = '\v';
constexpr int kFormFeed = '\f';

}  // namespace

CParser::CParser(InputStream& input) : FInput(input) {}

GetResult CParser::GetToken(CToken& token) {
    // The scanning state is held in locals for the length of the call: stores
    // into token.text may alias any member, which would force a reload of
    // every member on every byte.
    ParserState state = FState;
    int current = FCurrent;
    int previous = FPrevious;
    int beforePrevious = FBeforePrevious;
    int atLineStart = FAtLineStart;
    const bool continued = FSplit;  // this call carries on a token cut into pieces
    char* const text = token.text;
    int length = 0;

    const auto append = [&] { text[length++] = static_cast<char>(current); };
    const auto full = [&] { return length == kMaxTokenLength; };
    const auto single = [&] {
        length = 0;
        append();
    };
    const auto empty = [&] { length = 0; };
    const auto UngetChar = [&] {
        FInput.Unget(current);
        current = previous;
        previous = beforePrevious;
        beforePrevious = kEnd;
    };
    // Closes the text and ends the call in the state next.
    const auto finish = [&](TokenKind kind, ParserState next, GetResult result = grToken) {
        text[length] = '\0';
        token.length = length;
        token.kind = kind;
        FState = next;
        FCurrent = current;
        FPrevious = previous;
        FBeforePrevious = beforePrevious;
        FAtLineStart = atLineStart;
        FSplit = false;
        return result;
    };
    // The text is full but the token goes on: hand on what we have and read
    // the current character again, in the same state, on the next call.
    const auto piece = [&](TokenKind kind) {
        UngetChar();
        const GetResult result = finish(kind, state);
        FSplit = true;
        return result;
    };

    for (;;) {
        beforePrevious = previous;
        previous = current;
        current = FInput.Get();
        if (previous != kEnd && !IsSpace(previous))
            atLineStart = 0;
        else if (previous == kLineFeed)
            atLineStart = 1;
        if (current == kCarriageReturn) continue;

        const int c = current;
        switch (state) {
        case psStart:
            if (IsIdentStart(c)) {
                append();
                state = psIdent;
            } else if (IsDigit(c)) {
                append();
                state = psNumber;
            } else if (c == kVerticalTab || c == kFormFeed) {
                // Whitespace that no run takes: a token of its own, never dropped.
                single();
                return finish(tkSpace, psStart);
            } else if (IsSpace(c)) {
                UngetChar();
                state = psSpace;
            } else if (c == '#' && atLineStart) {
                UngetChar();
                state = psPreproc;
            } else if (c == '"') {
                append();
                state = psString;
            } else if (c == '\'') {
                append();
                state = psChar;
            } else if (c == '/') {
                append();
                state = psSlash;
            } else if (c == kEnd) {
                return finish(tkIdent, psStart, grEnd);
            } else {
                single();
                return finish(tkSymbol, psStart);
            }
            break;

        case psIdent:
            if (IsIdentChar(c)) {
                if (full()) return piece(tkIdent);
                append();
            } else {
                // A word cut into pieces is longer than any keyword.
                const bool keyword = !continued && IsKeyword({text, static_cast<std::size_t>(length)});
                UngetChar();
                return finish(keyword ? tkKeyword : tkIdent, psStart);
            }
            break;

        case psNumber:
            if (IsAlnum(c) || c == '.' || (c == '-' && (previous == 'E' || previous == 'e'))) {
                if (full()) return piece(tkNumber);
                append();
            } else {
                UngetChar();
                return finish(tkNumber, psStart);
            }
            break;

        case psSpace:
            if (IsBlank(c)) {
                if (full()) return piece(tkSpace);
                append();
            } else if (c == kLineFeed) {
                empty();
                return finish(tkSpace, psStart, grLineBreak);
            } else {
                UngetChar();
                return finish(tkSpace, psStart);
            }
            break;

        case psPreproc:
            if (IsBlank(c)) {
                UngetChar();
                state = psPreprocSpace;
            } else if (IsIdentChar(c)) {
                UngetChar();
                state = psPreprocWord;
            } else if (c == kLineFeed) {
                empty();
                return finish(tkSpace, previous == '\\' ? psPreproc : psStart, grLineBreak);
            } else if (c == kEnd) {
                UngetChar();
                return finish(tkIdent, psStart);
            } else {
                single();
                return finish(tkPreproc, psPreproc);
            }
            break;

        case psPreprocWord:
            if (IsBlank(c) || c == kLineFeed) {
                UngetChar();
                return finish(tkPreproc, psPreprocSpace);
            } else if (IsIdentChar(c)) {
                if (full()) return piece(tkPreproc);
                append();
            } else {
                UngetChar();
                return finish(tkPreproc, psPreproc);
            }
            break;

        case psPreprocSpace:
            if (IsBlank(c)) {
                if (full()) return piece(tkSpace);
                append();
            } else if (c == kLineFeed) {
                empty();
                return finish(tkSpace, psStart, grLineBreak);
            } else {
                const ParserState next = IsIdentChar(c) ? psPreprocWord : psPreproc;
                UngetChar();
                return finish(tkSpace, next);
            }
            break;

        case psString:
            if (c == '"') {
                if (full()) return piece(tkString);
                append();
                return finish(tkString, psStart);
            } else if (c == '\\') {
                if (full()) return piece(tkString);
                append();
                state = psStringEscape;
            } else if (c == kLineFeed) {
                UngetChar();
                return finish(tkBroken, psStart);
            } else if (c == kEnd) {
                return finish(tkBroken, psStart);
            } else {
                if (full()) return piece(tkString);
                append();
            }
            break;

        case psStringEscape:
            if (c == kLineFeed) {
                UngetChar();
                return finish(tkString, psStart);
            } else if (c == kEnd) {
                return finish(tkBroken, psStart);
            } else {
                if (full()) return piece(tkString);
                append();
                state = psString;
            }
            break;

        case psChar:
            if (c == '\'') {
                if (full()) return piece(tkChar);
                append();
                return finish(tkChar, psStart);
            } else if (c == '\\') {
                if (full()) return piece(tkChar);
                append();
                state = psCharEscape;
            } else if (c == kEnd) {
                return finish(tkBroken, psStart);
            } else {  // a line feed included: a character literal runs on
                if (full()) return piece(tkChar);
                append();
            }
            break;

        case psCharEscape:
            if (c == kLineFeed) {
                UngetChar();
                return finish(tkChar, psStart);
            } else if (c == kEnd) {
                return finish(tkBroken, psStart);
            } else {
                if (full()) return piece(tkChar);
                append();
                state = psChar;
            }
            break;

        case psSlash:
            if (c == '*') {
                append();
                return finish(tkComment, psBlock);
            } else if (c == '/') {
                append();
                return finish(tkComment, psLine);
            } else {
                UngetChar();
                return finish(tkSymbol, psStart);
            }

        case psBlockWord:
            if (IsIdentChar(c)) {
                if (full()) return piece(tkComment);
                append();
            } else {
                UngetChar();
                return finish(tkComment, psBlock);
            }
            break;

        case psBlockSpace:
            if (IsBlank(c)) {
                if (full()) return piece(tkSpace);
                append();
            } else if (c == kLineFeed) {
                empty();
                return finish(tkSpace, psBlock, grLineBreak);
            } else {
                UngetChar();
                return finish(tkSpace, psBlock);
            }
            break;

        case psBlock:
            if (IsBlank(c)) {
                UngetChar();
                state = psBlockSpace;
            } else if (IsIdentChar(c)) {
                UngetChar();
                state = psBlockWord;
            } else if (c == kLineFeed) {
                empty();
                return finish(tkSpace, psBlock, grLineBreak);
            } else if (c == '*') {
                append();
                state = psBlockStar;
            } else if (c == kEnd) {
                return finish(tkBroken, psStart, grLineBreak);
            } else {
                single();
                return finish(tkComment, psBlock);
            }
            break;

        case psBlockStar:
            if (c == '/') {
                append();
                return finish(tkComment, psStart);
            } else {
                UngetChar();
                return finish(tkComment, psBlock);
            }

        case psLineWord:
            if (IsIdentChar(c)) {
                if (full()) return piece(tkComment);
                append();
            } else {
                UngetChar();
                return finish(tkComment, psLine);
            }
            break;

        case psLineSpace:
            if (IsBlank(c)) {
                if (full()) return piece(tkSpace);
                append();
            } else if (c == kLineFeed) {
                empty();
                return finish(tkSpace, psStart, grLineBreak);
            } else {
                UngetChar();
                return finish(tkSpace, psLine);
            }
            break;

        case psLine:
            if (IsBlank(c)) {
                UngetChar();
                state = psLineSpace;
            } else if (IsIdentChar(c)) {
                UngetChar();
                state = psLineWord;
            } else if (c == kLineFeed) {
                empty();
                return finish(tkSpace, psStart, grLineBreak);
            } else if (c == kEnd) {
                return finish(tkBroken, psStart);
            } else {
                single();
                return finish(tkComment, psLine);
            }
            break;
        }
    }
}

}  // namespace kestrin
