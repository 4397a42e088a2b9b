// The classic lexer: C and C++ source cut into tokens for colouring by a
// fixed state table (the states below), exactly; any byte sequence yields a
// token stream, and the end of the input always leads to grEnd. The state
// survives between calls, so a block comment or a preprocessor line carries
// on across line breaks.
//
// It reads the input window a run at a time: each state below hands the run
// it starts to one reader (a word, a number, blanks, a literal), which finds
// the run's end with a vector scan. A token longer than kMaxTokenLength is
// handed on in pieces, each of the kind its state gives (kPieceKind), and
// the next call carries on in the same state.
//
// Inline, so that a conversion's token loop compiles into one function with
// its writer.
#pragma once

#include "ByteScan.h"
#include "CToken.h"
#include "CharClass.h"
#include "Keywords.h"
#include "SourceWindow.h"
#include "TokenSpan.h"

#include <array>
#include <cstdint>

namespace kestrin {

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
inline constexpr std::size_t kParserStateCount = psLine + 1;

// The kind of a piece cut from a token too long for one record, by the state
// it was cut in.
inline constexpr std::array<TokenKind, kParserStateCount> kPieceKind = {
    tkIdent,    // psStart: an identifier's first piece
    tkIdent,    // psIdent
    tkNumber,   // psNumber
    tkSpace,    // psSpace
    tkPreproc,  // psPreproc: not cut
    tkPreproc,  // psPreprocWord
    tkSpace,    // psPreprocSpace
    tkString,   // psString
    tkString,   // psStringEscape
    tkChar,     // psChar
    tkChar,     // psCharEscape
    tkSymbol,   // psSlash: not cut
    tkComment,  // psBlockWord
    tkSpace,    // psBlockSpace
    tkComment,  // psBlock: not cut
    tkComment,  // psBlockStar: not cut
    tkComment,  // psLineWord
    tkSpace,    // psLineSpace
    tkComment,  // psLine: not cut
};

class ClassicLexer {
public:
    explicit ClassicLexer(SourceWindow& window) : window_(window), p_(window.Begin()) {}

    // The window must be refilled before the next call (what the tokens
    // returned so far point at then moves).
    bool NeedsInput() const { return window_.NeedsRefill(p_); }
    void TakeInput() { p_ = window_.Refill(p_); }

    // The next token. Call TakeInput() first whenever NeedsInput() says so.
    TokenSpan Next();

private:
    // What a byte does in psStart.
    enum StartClass : std::uint8_t { scSymbol, scIdent, scDigit, scSpace, scLoneSpace, scHash, scQuote,
                                     scApostrophe, scSlash, scCarriageReturn, scZero };
    static constexpr std::array<StartClass, 256> BuildStartClasses();
    static const std::array<StartClass, 256> kStartClasses;

    TokenSpan Word(const char* p);
    TokenSpan Number(const char* p);
    TokenSpan Blanks(const char* p);
    TokenSpan String(const char* begin, const char* p);
    TokenSpan Char(const char* begin, const char* p);
    TokenSpan Slash(const char* p);
    TokenSpan StarInBlock(const char* p);

    // The exits: a whole token, a piece of a longer one, a line break, the end.
    TokenSpan Token(const char* begin, const char* end, TokenKind kind, ParserState next);
    TokenSpan Piece(const char* begin, const char* end);
    TokenSpan LineBreak(const char* lineFeed, ParserState next);
    TokenSpan EmptyToken(const char* at, TokenKind kind, GetResult result, ParserState next);

    bool AtEnd(const char* p) const { return p == window_.End(); }

    SourceWindow& window_;
    const char* p_;
    ParserState state_ = psStart;
    bool continued_ = false;  // the last call handed on a piece of a longer token
};

// ---------------------------------------------------------------------------

constexpr std::array<ClassicLexer::StartClass, 256> ClassicLexer::BuildStartClasses() {
    std::array<StartClass, 256> classes{};  // all scSymbol
    for (int c = 0; c < 256; ++c) {
        if (charclass::IsIdentStart(c))
            classes[c] = scIdent;
        else if (charclass::IsDigit(c))
            classes[c] = scDigit;
        else if (charclass::IsBlank(c) || c == '\n')
            classes[c] = scSpace;
        else if (c == '\v' || c == '\f')
            classes[c] = scLoneSpace;
    }
    classes['#'] = scHash;
    classes['"'] = scQuote;
    classes['\''] = scApostrophe;
    classes['/'] = scSlash;
    classes['\r'] = scCarriageReturn;
    classes[0] = scZero;
    return classes;
}

inline constexpr std::array<ClassicLexer::StartClass, 256> ClassicLexer::kStartClasses =
    ClassicLexer::BuildStartClasses();

inline TokenSpan ClassicLexer::Token(const char* begin, const char* end, TokenKind kind, ParserState next) {
    p_ = end;
    state_ = next;
    continued_ = false;
    return {grToken, kind, begin, end, nullptr};
}

// The text is full but the token goes on: hand on what we have; the next
// call carries on from end in the same state.
inline TokenSpan ClassicLexer::Piece(const char* begin, const char* end) {
    p_ = end;
    continued_ = true;
    return {grToken, kPieceKind[state_], begin, end, nullptr};
}

inline TokenSpan ClassicLexer::LineBreak(const char* lineFeed, ParserState next) {
    p_ = lineFeed + 1;
    state_ = next;
    continued_ = false;
    return {grLineBreak, tkSpace, lineFeed, lineFeed, lineFeed};
}

inline TokenSpan ClassicLexer::EmptyToken(const char* at, TokenKind kind, GetResult result, ParserState next) {
    static constexpr char kLineFeed = '\n';
    p_ = at;
    state_ = next;
    continued_ = false;
    return {result, kind, at, at, result == grLineBreak ? &kLineFeed : nullptr};
}

inline TokenSpan ClassicLexer::Next() {
    using namespace charclass;
    const char* p = p_;
    // A carriage return is skipped wherever it stands (in a literal it stays
    // in the span, which the token's text leaves out); "continue" hands the
    // byte at p to the new state.
    for (;;) {
        const int c = static_cast<unsigned char>(*p);
        switch (state_) {
        case psStart:
            switch (kStartClasses[c]) {
            case scIdent: state_ = psIdent; return Word(p);
            case scDigit: state_ = psNumber; return Number(p);
            case scSpace: state_ = psSpace; return Blanks(p);
            // A vertical tab or form feed: a token of its own that keeps the colour.
            case scLoneSpace: return Token(p, p + 1, tkSpace, psStart);
            case scHash:
                if (!window_.OnlySpaceSinceLineFeed(p)) return Token(p, p + 1, tkSymbol, psStart);
                state_ = psPreproc;
                continue;
            case scQuote: state_ = psString; return String(p, p + 1);
            case scApostrophe: state_ = psChar; return Char(p, p + 1);
            case scSlash: return Slash(p);
            case scCarriageReturn: ++p; continue;
            case scZero:
                if (AtEnd(p)) return EmptyToken(p, tkIdent, grEnd, psStart);
                return Token(p, p + 1, tkSymbol, psStart);
            case scSymbol: return Token(p, p + 1, tkSymbol, psStart);
            }
            break;

        // A word carried on after a piece.
        case psIdent:
        case psPreprocWord:
        case psBlockWord:
        case psLineWord: return Word(p);

        case psNumber: return Number(p);

        case psSpace:
        case psPreprocSpace:
        case psBlockSpace:
        case psLineSpace: return Blanks(p);

        case psPreproc:
            // The rest of a line that starts with "#": words, blanks and single characters.
            if (IsBlank(c)) {
                state_ = psPreprocSpace;
                continue;
            }
            if (IsIdentChar(c)) {
                state_ = psPreprocWord;
                continue;
            }
            // A backslash piece right before the line feed carries the line on.
            if (c == '\n') return LineBreak(p, window_.Previous(p) == '\\' ? psPreproc : psStart);
            if (c == '\r') {
                ++p;
                continue;
            }
            if (c == 0 && AtEnd(p)) return EmptyToken(p, tkIdent, grToken, psStart);
            return Token(p, p + 1, tkPreproc, psPreproc);

        case psString:
        case psStringEscape: return String(p, p);
        case psChar:
        case psCharEscape: return Char(p, p);

        case psSlash: return Slash(p);  // not reached: a slash is settled in one call

        case psBlock:
            // A block comment: words, blanks and single characters up to "*/".
            if (IsBlank(c)) {
                state_ = psBlockSpace;
                continue;
            }
            if (IsIdentChar(c)) {
                state_ = psBlockWord;
                continue;
            }
            if (c == '\n') return LineBreak(p, psBlock);
            if (c == '*') return StarInBlock(p);
            if (c == '\r') {
                ++p;
                continue;
            }
            if (c == 0 && AtEnd(p)) return EmptyToken(p, tkBroken, grLineBreak, psStart);
            return Token(p, p + 1, tkComment, psBlock);

        case psBlockStar: return StarInBlock(p);  // not reached: a star is settled in one call

        case psLine:
            // A line comment: words, blanks and single characters up to the line feed.
            if (IsBlank(c)) {
                state_ = psLineSpace;
                continue;
            }
            if (IsIdentChar(c)) {
                state_ = psLineWord;
                continue;
            }
            if (c == '\n') return LineBreak(p, psStart);
            if (c == '\r') {
                ++p;
                continue;
            }
            if (c == 0 && AtEnd(p)) return EmptyToken(p, tkBroken, grToken, psStart);
            return Token(p, p + 1, tkComment, psLine);

        }
        return EmptyToken(p, tkIdent, grEnd, psStart);  // no state gets here
    }
}

// Letters, digits and "_": an identifier or keyword, or a word of a
// preprocessor line or comment.
inline TokenSpan ClassicLexer::Word(const char* p) {
    const char* const limit = p + kMaxTokenLength;
    const char* end = scan::SkipIdentChars(p, limit);
    if (end > limit) return Piece(p, limit);
    const int after = static_cast<unsigned char>(*end);
    switch (state_) {
    case psPreprocWord: {
        const bool lineGoesOn = after == ' ' || after == '\t' || after == '\n' || (after == '\r' && end[1] == '\n');
        return Token(p, end, tkPreproc, lineGoesOn ? psPreprocSpace : psPreproc);
    }
    case psBlockWord: return Token(p, end, tkComment, psBlock);
    case psLineWord: return Token(p, end, tkComment, psLine);
    default: {
        // A word cut into pieces is longer than any keyword.
        const bool keyword = !continued_ && IsKeyword({p, static_cast<std::size_t>(end - p)});
        return Token(p, end, keyword ? tkKeyword : tkIdent, psStart);
    }
    }
}

// Letters, digits, "." and a "-" right after "E" or "e".
inline TokenSpan ClassicLexer::Number(const char* p) {
    const char* const limit = p + kMaxTokenLength;
    const char* end = p;
    for (;; ++end) {
        const int c = static_cast<unsigned char>(*end);
        if (charclass::IsAlnum(c) || c == '.') continue;
        if (c == '-') {
            const int previous = window_.Previous(end);
            if (previous == 'E' || previous == 'e') continue;
        }
        break;
    }
    if (end > limit) return Piece(p, limit);
    return Token(p, end, tkNumber, psStart);
}

// A run of blanks and tabs. One that reaches a line feed is dropped: only the
// line break is reported.
inline TokenSpan ClassicLexer::Blanks(const char* p) {
    const char* const limit = p + kMaxTokenLength;
    const char* end = scan::SkipBlanks(p, limit);
    if (end > limit) return Piece(p, limit);
    const char* lineFeed = end;
    if (*lineFeed == '\r' && lineFeed[1] == '\n') ++lineFeed;
    if (*lineFeed == '\n') return LineBreak(lineFeed, state_ == psBlockSpace ? psBlock : psStart);
    switch (state_) {
    case psPreprocSpace: {
        const bool word = charclass::IsIdentChar(static_cast<unsigned char>(*end));
        return Token(p, end, tkSpace, word ? psPreprocWord : psPreproc);
    }
    case psBlockSpace: return Token(p, end, tkSpace, psBlock);
    case psLineSpace: return Token(p, end, tkSpace, psLine);
    default: return Token(p, end, tkSpace, psStart);
    }
}

// A string literal from begin, read on from p in psString or psStringEscape.
// It ends at the closing quote, at a line feed (broken; the line feed is
// left for the next call) or at the end of the input; a backslash takes the
// next byte in, but a backslash right before a line feed ends the literal.
inline TokenSpan ClassicLexer::String(const char* begin, const char* p) {
    std::size_t skipped = 0;  // carriage returns in [begin, p)
    const auto full = [&] { return static_cast<std::size_t>(p - begin) - skipped == kMaxTokenLength; };
    for (;;) {
        if (state_ == psStringEscape) {
            const int c = static_cast<unsigned char>(*p);
            if (c == '\r') {
                ++p;
                ++skipped;
                continue;
            }
            if (c == '\n') return Token(begin, p, tkString, psStart);
            if (c == 0 && AtEnd(p)) return Token(begin, p, tkBroken, psStart);
            if (full()) return Piece(begin, p);
            ++p;
            state_ = psString;
        }
        const char* const limit = begin + skipped + kMaxTokenLength;
        const char* stop = scan::FindAny<'"', '\\', '\n', '\r'>(p, limit);
        if (stop > limit) return Piece(begin, limit);
        p = stop;
        switch (*stop) {
        case '"':
            if (full()) return Piece(begin, p);
            return Token(begin, p + 1, tkString, psStart);
        case '\\':
            if (full()) return Piece(begin, p);
            ++p;
            state_ = psStringEscape;
            break;
        case '\n': return Token(begin, p, tkBroken, psStart);
        case '\r':
            ++p;
            ++skipped;
            break;
        default:  // a zero byte: the end of the input, or text
            if (AtEnd(p)) return Token(begin, p, tkBroken, psStart);
            if (full()) return Piece(begin, p);
            ++p;
            break;
        }
    }
}

// A character literal from begin, read on from p in psChar or psCharEscape.
// Like a string literal, except that a line feed does not end it: it runs on
// to the next apostrophe.
inline TokenSpan ClassicLexer::Char(const char* begin, const char* p) {
    std::size_t skipped = 0;  // carriage returns in [begin, p)
    const auto full = [&] { return static_cast<std::size_t>(p - begin) - skipped == kMaxTokenLength; };
    for (;;) {
        if (state_ == psCharEscape) {
            const int c = static_cast<unsigned char>(*p);
            if (c == '\r') {
                ++p;
                ++skipped;
                continue;
            }
            if (c == '\n') return Token(begin, p, tkChar, psStart);
            if (c == 0 && AtEnd(p)) return Token(begin, p, tkBroken, psStart);
            if (full()) return Piece(begin, p);
            ++p;
            state_ = psChar;
        }
        const char* const limit = begin + skipped + kMaxTokenLength;
        const char* stop = scan::FindAny<'\'', '\\', '\r'>(p, limit);
        if (stop > limit) return Piece(begin, limit);
        p = stop;
        switch (*stop) {
        case '\'':
            if (full()) return Piece(begin, p);
            return Token(begin, p + 1, tkChar, psStart);
        case '\\':
            if (full()) return Piece(begin, p);
            ++p;
            state_ = psCharEscape;
            break;
        case '\r':
            ++p;
            ++skipped;
            break;
        default:  // a zero byte: the end of the input, or text
            if (AtEnd(p)) return Token(begin, p, tkBroken, psStart);
            if (full()) return Piece(begin, p);
            ++p;
            break;
        }
    }
}

// "/*" and "//" are tokens of their own and open a comment; any other slash
// is a symbol. A carriage return after the slash is followed by "-" or a
// line feed, which open nothing.
inline TokenSpan ClassicLexer::Slash(const char* p) {
    if (p[1] == '*') return Token(p, p + 2, tkComment, psBlock);
    if (p[1] == '/') return Token(p, p + 2, tkComment, psLine);
    return Token(p, p + 1, tkSymbol, psStart);
}

// A star in a block comment: with a slash after it, the comment's end.
inline TokenSpan ClassicLexer::StarInBlock(const char* p) {
    if (p[1] == '/') return Token(p, p + 2, tkComment, psStart);
    return Token(p, p + 1, tkComment, psBlock);
}

}  // namespace kestrin
