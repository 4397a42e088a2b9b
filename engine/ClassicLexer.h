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
#include "Joining.h"
#include "Keywords.h"
#include "PlainCode.h"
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
    // joining: nullptr hands on every token of the table as it stands (as
    // CParser needs); otherwise the source must hold no carriage returns.
    explicit ClassicLexer(SourceWindow& window, const Joining* joining = nullptr)
        : window_(window), joining_(joining), p_(window.Begin()) {}

    // The window must be refilled before the next call (what the tokens
    // returned so far point at then moves).
    bool NeedsInput() const { return window_.NeedsRefill(p_); }
    void TakeInput() { p_ = window_.Refill(p_); }

    // The next token. Call TakeInput() first whenever NeedsInput() says so.
    [[gnu::always_inline]] TokenSpan Next();

private:
    // What a byte does in psStart.
    enum StartClass : std::uint8_t { scSymbol, scIdent, scDigit, scSpace, scLoneSpace, scHash, scQuote,
                                     scApostrophe, scSlash, scCarriageReturn, scZero };
    static constexpr std::array<StartClass, 256> BuildStartClasses();
    static const std::array<StartClass, 256> kStartClasses;

    // The common runs are read in the token loop itself; the literals are calls.
    [[gnu::always_inline]] TokenSpan Word(const char* p);
    [[gnu::always_inline]] TokenSpan Number(const char* p);
    [[gnu::always_inline]] TokenSpan Blanks(const char* p);
    TokenSpan String(const char* begin, const char* p);
    TokenSpan Char(const char* begin, const char* p);
    [[gnu::always_inline]] TokenSpan Slash(const char* p);
    [[gnu::always_inline]] TokenSpan StarInBlock(const char* p);

    // Joining, where the writer allows it.
    bool Joins(TokenKind kind) const { return joining_ != nullptr && joining_->quietBlanksAfter[kind]; }
    [[gnu::always_inline]] const char* BlanksToJoin(const char* end) const;
    [[gnu::always_inline]] TokenSpan JoinedToken(const char* begin, const char* end, TokenKind kind, ParserState next);
    [[gnu::always_inline]] const char* PlainRun(const char* begin, const char* p) const;
    TokenSpan JoinedBlockComment(const char* begin, const char* p);
    TokenSpan JoinedLineComment(const char* begin, const char* p);
    TokenSpan JoinedPreprocessorLine(const char* begin, const char* p);
    template <char... Stops>
    const char* FindInComment(const char* p, const char* limit) const;

    // The exits: a whole token, a piece of a longer one, a line break, the end.
    [[gnu::always_inline]] TokenSpan Token(const char* begin, const char* end, TokenKind kind, ParserState next);
    [[gnu::always_inline]] TokenSpan Piece(const char* begin, const char* end);
    [[gnu::always_inline]] TokenSpan LineBreak(const char* lineFeed, ParserState next);
    [[gnu::always_inline]] TokenSpan EmptyToken(const char* at, TokenKind kind, GetResult result, ParserState next);

    bool AtEnd(const char* p) const { return p == window_.End(); }

    SourceWindow& window_;
    const Joining* const joining_;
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
    // Joining: the next line's indentation comes with the break, as the
    // blanks of its token (unless it is a blank line, whose blanks are dropped).
    if (joining_ != nullptr && next != psPreproc) {
        const char* const indent = BlanksToJoin(p_);
        if (indent != p_) {
            const char* const begin = p_;
            p_ = indent;
            return {grLineBreak, tkSpace, begin, indent, lineFeed};
        }
    }
    return {grLineBreak, tkSpace, lineFeed, lineFeed, lineFeed};
}

inline TokenSpan ClassicLexer::EmptyToken(const char* at, TokenKind kind, GetResult result, ParserState next) {
    // Padded like the window, for writers that read ahead.
    alignas(32) static constexpr char kLineFeed[32] = "\n";
    p_ = at;
    state_ = next;
    continued_ = false;
    return {result, kind, at, at, result == grLineBreak ? kLineFeed : nullptr};
}

// The end of the blanks after end that a token may take with it: those that
// do not reach a line feed (which drops them), at most a piece's worth.
inline const char* ClassicLexer::BlanksToJoin(const char* end) const { return plain::BlanksToJoin(end); }

inline TokenSpan ClassicLexer::JoinedToken(const char* begin, const char* end, TokenKind kind, ParserState next) {
    return Token(begin, Joins(kind) ? BlanksToJoin(end) : end, kind, next);
}


// What sets plain code apart in the classic rules (see PlainCode.h).
struct ClassicPlainRules {
#if KESTRIN_SSE2
    [[gnu::always_inline]] static unsigned WordMask(scan::Block b) { return ~scan::NotIdentChar(b) & scan::kBlockBits; }
    [[gnu::always_inline]] static unsigned StopMask(scan::Block b, unsigned) { return scan::AnyOf<'"', '\'', '/', '\r'>(b); }
#endif
    [[gnu::always_inline]] static bool IsWordByte(unsigned char c) { return charclass::IsIdentChar(c); }
    [[gnu::always_inline]] static bool IsStop(const char* p) {
        const char c = *p;
        return c == '"' || c == '\'' || c == '/' || c == '\r' || c == '\0';
    }
    [[gnu::always_inline]] static const char* SkipWord(const char* p, const char* limit) { return scan::SkipIdentChars(p, limit); }
    [[gnu::always_inline]] static bool EndsStretch(const char* word, const char* end) {
        return IsKeyword({word, static_cast<std::size_t>(end - word)});
    }
};

// Joining: after an identifier or symbol at begin, the plain code that
// follows it from p shows in the same style and goes with it.
inline const char* ClassicLexer::PlainRun(const char* begin, const char* p) const {
    return plain::Stretch<ClassicPlainRules>(begin, p);
}

// The first stop byte from p that is not a zero byte of the text, or a
// position at or after limit.
template <char... Stops>
inline const char* ClassicLexer::FindInComment(const char* p, const char* limit) const {
    const char* stop = scan::FindAny<Stops...>(p, limit);
    while (stop < limit && *stop == '\0' && !AtEnd(stop)) stop = scan::FindAny<Stops...>(stop + 1, limit);
    return stop;
}


// Joining: a block comment from begin (its "/*", or a byte that is no blank,
// line feed or star), read on from p, over its line breaks, to "*/" (which
// ends it) or to blanks that a line feed drops, as one comment token.
inline TokenSpan ClassicLexer::JoinedBlockComment(const char* begin, const char* p) {
    using plain::TrimBlanks;
    const char* const limit = begin + kMaxTokenLength;
    for (const char* at = p;;) {
        const char* const stop = FindInComment<'*', '\n'>(at, limit);
        if (stop >= limit) return Token(begin, TrimBlanks(begin, limit), tkComment, psBlock);
        if (*stop == '*') {
            if (stop[1] == '/') return Token(begin, stop + 2, tkComment, psStart);
            at = stop + 1;
            continue;
        }
        const char* const kept = TrimBlanks(begin, stop);
        if (*stop != '\n' || kept != stop) return Token(begin, kept, tkComment, psBlock);  // the end, or dropped blanks
        at = BlanksToJoin(stop + 1);
    }
}

// Joining: a line comment from begin (its "//", or a byte that is no blank
// or line feed), read on from p to its line feed, which goes with it, or to
// blanks that the line feed drops.
inline TokenSpan ClassicLexer::JoinedLineComment(const char* begin, const char* p) {
    using plain::TrimBlanks;
    const char* const limit = begin + kMaxTokenLength;
    const char* const stop = FindInComment<'\n'>(p, limit);
    if (stop >= limit) return Token(begin, TrimBlanks(begin, limit), tkComment, psLine);
    const char* const kept = TrimBlanks(begin, stop);
    if (*stop != '\n' || kept != stop) return Token(begin, kept, tkComment, psLine);
    return Token(begin, stop + 1, tkComment, psStart);
}

// Joining: a preprocessor line from begin (its "#", or a byte that is no
// blank or line feed), read on from p to its line feed, which goes with it,
// and on over the lines a backslash right before the line feed carries on;
// or to blanks that a line feed drops.
inline TokenSpan ClassicLexer::JoinedPreprocessorLine(const char* begin, const char* p) {
    using plain::TrimBlanks;
    const char* const limit = begin + kMaxTokenLength;
    for (const char* at = p;;) {
        const char* const stop = FindInComment<'\n'>(at, limit);
        if (stop >= limit) return Token(begin, TrimBlanks(begin, limit), tkPreproc, psPreproc);
        const char* const kept = TrimBlanks(begin, stop);
        if (*stop != '\n' || kept != stop) return Token(begin, kept, tkPreproc, psPreproc);
        if (stop[-1] != '\\') return Token(begin, stop + 1, tkPreproc, psStart);
        at = stop + 1;
    }
}

inline TokenSpan ClassicLexer::Next() {
    using namespace charclass;
    const char* p = p_;
    // A carriage return is skipped wherever it stands (in a literal it stays
    // in the span, which the token's text leaves out); "continue" hands the
    // byte at p to the new state.
    for (;;) {
        const int c = static_cast<unsigned char>(*p);
        // Code: most tokens start here.
        if (state_ == psStart) {
            switch (kStartClasses[c]) {
            case scIdent: state_ = psIdent; return Word(p);
            case scDigit: state_ = psNumber; return Number(p);
            case scSpace: state_ = psSpace; return Blanks(p);
            // A vertical tab or form feed: a token of its own that keeps the colour.
            case scLoneSpace: return Token(p, p + 1, tkSpace, psStart);
            case scHash:
                if (!window_.OnlySpaceSinceLineFeed(p)) return JoinedToken(p, p + 1, tkSymbol, psStart);
                state_ = psPreproc;
                if (Joins(tkPreproc)) return JoinedPreprocessorLine(p, p + 1);
                continue;
            case scQuote: state_ = psString; return String(p, p + 1);
            case scApostrophe: state_ = psChar; return Char(p, p + 1);
            case scSlash: return Slash(p);
            case scCarriageReturn: ++p; continue;
            case scZero:
                if (AtEnd(p)) return EmptyToken(p, tkIdent, grEnd, psStart);
                return JoinedToken(p, p + 1, tkSymbol, psStart);
            case scSymbol:
                if (Joins(tkSymbol) && Joins(tkIdent)) return Token(p, PlainRun(p, p + 1), tkSymbol, psStart);
                return Token(p, p + 1, tkSymbol, psStart);
            }
        }
        switch (state_) {
        case psStart: continue;  // handled above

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
            // A backslash piece right before the line feed carries the line on.
            if (c == '\n') return LineBreak(p, window_.Previous(p) == '\\' ? psPreproc : psStart);
            if (c == 0 && AtEnd(p)) return EmptyToken(p, tkIdent, grToken, psStart);
            if (Joins(tkPreproc)) return JoinedPreprocessorLine(p, p);
            if (IsIdentChar(c)) {
                state_ = psPreprocWord;
                continue;
            }
            if (c == '\r') {
                ++p;
                continue;
            }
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
            if (c == '\n') return LineBreak(p, psBlock);
            if (c == '*') return StarInBlock(p);
            if (c == 0 && AtEnd(p)) return EmptyToken(p, tkBroken, grLineBreak, psStart);
            if (Joins(tkComment)) return JoinedBlockComment(p, p);
            if (IsIdentChar(c)) {
                state_ = psBlockWord;
                continue;
            }
            if (c == '\r') {
                ++p;
                continue;
            }
            return Token(p, p + 1, tkComment, psBlock);

        case psBlockStar: return StarInBlock(p);  // not reached: a star is settled in one call

        case psLine:
            // A line comment: words, blanks and single characters up to the line feed.
            if (IsBlank(c)) {
                state_ = psLineSpace;
                continue;
            }
            if (c == '\n') return LineBreak(p, psStart);
            if (c == 0 && AtEnd(p)) return EmptyToken(p, tkBroken, grToken, psStart);
            if (Joins(tkComment)) return JoinedLineComment(p, p);
            if (IsIdentChar(c)) {
                state_ = psLineWord;
                continue;
            }
            if (c == '\r') {
                ++p;
                continue;
            }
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
        if (keyword) return JoinedToken(p, end, tkKeyword, psStart);
        if (Joins(tkIdent) && Joins(tkSymbol)) return Token(p, PlainRun(p, end), tkIdent, psStart);
        return Token(p, end, tkIdent, psStart);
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
    return JoinedToken(p, end, tkNumber, psStart);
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
    if (p[1] == '*') {
        state_ = psBlock;
        if (Joins(tkComment)) return JoinedBlockComment(p, p + 2);
        return Token(p, p + 2, tkComment, psBlock);
    }
    if (p[1] == '/') {
        state_ = psLine;
        if (Joins(tkComment)) return JoinedLineComment(p, p + 2);
        return Token(p, p + 2, tkComment, psLine);
    }
    return Token(p, p + 1, tkSymbol, psStart);
}

// A star in a block comment: with a slash after it, the comment's end.
inline TokenSpan ClassicLexer::StarInBlock(const char* p) {
    if (p[1] == '/') return Token(p, p + 2, tkComment, psStart);
    return Token(p, p + 1, tkComment, psBlock);
}

}  // namespace kestrin
