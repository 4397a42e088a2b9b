// The classic lexer: C and C++ source cut into tokens for colouring by a
// fixed state table (the states below), exactly; any byte sequence yields a
// token stream, and the end of the input always leads to LexResult::End. The
// state survives between calls, so a block comment or a preprocessor line
// carries on across line breaks.
//
// It reads the input window a run at a time: what starts at the read
// position goes to one reader (a word, a number, blanks, a quoted literal,
// the text of a preprocessor line or comment), which finds the run's end
// with a vector scan. A token longer than kMaxTokenLength is handed on in
// pieces of the kind its state gives, and the next call carries on in the
// same state.
//
// Its input is free of carriage returns (a SourceNormalizer's), as a
// conversion's always is: the table skips them, and the normalizer has
// already done so.
//
// In a conversion (with a Joining) it hands on as one token what the writer
// would write without markup between; the text and styles are the same.
//
// Inline, so that a conversion's token loop compiles into one function with
// its writer.
#pragma once

#include "ByteScan.h"
#include "CharClass.h"
#include "Keywords.h"
#include "LexerSkeleton.h"
#include "PlainCode.h"
#include "TokenSpan.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kestrin {

// The states of the table. The lexer stops between calls in psStart, in the
// literal states, in the three text states (psPreproc, psBlock, psLine) and
// in psIdent and psNumber, which carry a word or number on after a piece.
// It reads a word or blank run inside a line of text, and the "/" or "*"
// before what settles it, within one call, so it never stops in the table's
// other states.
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

// The rest of a preprocessor line, a block comment and a line comment are
// read alike, as words, blanks and single characters (or, joining, as runs
// of them), by one reader with what sets them apart in a row; the reader is
// instantiated per row, so that the row's tests cost nothing. Code has a
// row too, for its blank runs and line feeds.
struct TextRow {
    TokenKind kind;         // of its words and single characters
    ParserState afterLine;  // after a line feed (a backslash before it carries a preprocessor line on)
    bool starSlashEnds;     // "*/" ends it
    TokenKind endKind;      // the empty token where the input ends in it
    LexResult endResult;
    std::string_view opener;  // what opens it anew on a line of its own, if anything
};

constexpr std::array<TextRow, kParserStateCount> BuildTextRows() {
    std::array<TextRow, kParserStateCount> rows{};  // the other states hold no text
    rows[psStart] = {tkSymbol, psStart, false, tkIdent, LexResult::End, ""};
    rows[psPreproc] = {tkPreproc, psStart, false, tkIdent, LexResult::Token, "#"};
    rows[psBlock] = {tkComment, psBlock, true, tkBroken, LexResult::LineBreak, ""};
    rows[psLine] = {tkComment, psStart, false, tkBroken, LexResult::Token, "//"};
    return rows;
}
inline constexpr std::array<TextRow, kParserStateCount> kTextRows = BuildTextRows();

class ClassicLexer : public LexerSkeleton<ParserState> {
public:
    // joining: nullptr hands on every token of the table as it stands.
    explicit ClassicLexer(SourceWindow& window, const Joining* joining = nullptr)
        : LexerSkeleton(window, joining, psStart) {}

    // The next token. Call TakeInput() first whenever NeedsInput() says so.
    [[gnu::always_inline]] TokenSpan Next();

    void TakeInput() {
        keyword_ = nullptr;  // the text moves
        LexerSkeleton::TakeInput();
    }

private:
    // What a byte does in code.
    enum StartClass : std::uint8_t {
        scSymbol,
        scIdent,
        scDigit,
        scBlank,
        scLineFeed,
        scLoneSpace,
        scHash,
        scQuote,
        scApostrophe,
        scSlash,
        scZero
    };
    static constexpr StartClass StartClassOf(int c);
    static const std::array<StartClass, 256> kStartClasses;

    // The common runs are read in the token loop itself; the rarer ones are calls.
    [[gnu::always_inline]] TokenSpan Code(const char* p);
    [[gnu::always_inline]] TokenSpan Word(const char* p);
    [[gnu::always_inline]] TokenSpan Number(const char* p);
    [[gnu::always_inline]] TokenSpan Slash(const char* p);
    template <char Quote>
    TokenSpan Quoted(const char* begin, const char* p);
    // In code (psStart) or text.
    template <ParserState State>
    [[gnu::always_inline]] TokenSpan Blanks(const char* p);
    template <ParserState State>
    [[gnu::always_inline]] TokenSpan LineEnd(const char* lineFeed);
    template <ParserState State>
    TokenSpan Text(const char* p);
    template <ParserState State>
    TokenSpan JoinedText(const char* begin, const char* p);
    template <ParserState State>
    static const char* OpensAgain(const char* p, const char* limit);

    template <ParserState State>
    static ParserState AfterLineFeed(int previous);
    [[gnu::always_inline]] const char* PlainRun(const char* begin, const char* p);
    template <char... Stops>
    const char* FindInText(const char* p, const char* limit) const;

    // Joining: the keyword that ended the last stretch of plain code, [keyword_, keywordEnd_).
    const char* keyword_ = nullptr;
    const char* keywordEnd_ = nullptr;
};

// ---------------------------------------------------------------------------

constexpr ClassicLexer::StartClass ClassicLexer::StartClassOf(int c) {
    if (charclass::IsIdentStart(c)) return scIdent;
    if (charclass::IsDigit(c)) return scDigit;
    if (charclass::IsBlank(c)) return scBlank;
    switch (c) {
    case '\n': return scLineFeed;
    case '\v':
    case '\f': return scLoneSpace;
    case '#': return scHash;
    case '"': return scQuote;
    case '\'': return scApostrophe;
    case '/': return scSlash;
    case 0: return scZero;
    default: return scSymbol;
    }
}

inline constexpr std::array<ClassicLexer::StartClass, 256> ClassicLexer::kStartClasses = ByteTable(StartClassOf);

// What sets plain code apart in the classic rules (see PlainCode.h).
struct ClassicPlainRules {
#if KESTRIN_SSE2
    [[gnu::always_inline]] static unsigned WordMask(scan::Block b) { return ~scan::NotIdentChar(b) & scan::kBlockBits; }
    // Every keyword starts with a small letter or "_"; a digit starts a number.
    static constexpr bool kPassesOverWords = true;
    [[gnu::always_inline]] static unsigned StartsToLookAt(scan::Block b) {
        const scan::Block small = scan::InRange(b, 'a', 'z' - 'a');
        return scan::Mask(scan::Or(scan::Or(small, scan::Equal(b, '_')), scan::InRange(b, '0', 9)));
    }
    [[gnu::always_inline]] static unsigned StopOrLineFeedMask(scan::Block b) {
        return scan::AnyOf<'"', '\'', '/', '\n'>(b);
    }
#endif
    [[gnu::always_inline]] static bool IsWordByte(unsigned char c) { return charclass::IsIdentChar(c); }
    [[gnu::always_inline]] static bool IsStop(const char* p) {
        const char c = *p;
        return c == '"' || c == '\'' || c == '/' || c == '\0';
    }
    [[gnu::always_inline]] static const char* SkipWord(const char* p, const char* limit) {
        return scan::SkipIdentChars(p, limit);
    }
    [[gnu::always_inline]] static bool EndsStretch(const char* word, const char* end) {
        return IsKeywordReadingAhead(word, static_cast<std::size_t>(end - word));
    }
};

constexpr bool EveryKeywordStartsSmallOrUnderscore() {
    for (const auto list :
         {std::span<const std::string_view>(C_KEYWORDS), std::span<const std::string_view>(CPP_KEYWORDS)})
        for (const std::string_view word : list)
            if (!((word[0] >= 'a' && word[0] <= 'z') || word[0] == '_')) return false;
    return true;
}
static_assert(EveryKeywordStartsSmallOrUnderscore(), "ClassicPlainRules::StartsToLookAt misses a keyword");

// Joining: after an identifier or symbol at begin, the plain code that
// follows it from p shows in the same style and goes with it. A keyword that
// ends it is the next token, read here already.
inline const char* ClassicLexer::PlainRun(const char* begin, const char* p) {
    const plain::StretchEnd stretch = plain::Stretch<ClassicPlainRules>(begin, p);
    keyword_ = stretch.end;
    keywordEnd_ = stretch.wordEnd;
    return stretch.end;
}

inline TokenSpan ClassicLexer::Next() {
    const char* const p = p_;
    switch (state_) {
    case psStart: return Code(p);
    // The rest of an identifier or number handed on in pieces.
    case psIdent: return Word(p);
    case psNumber: return Number(p);
    // The rest of a literal.
    case psString:
    case psStringEscape: return Quoted<'"'>(p, p);
    case psChar:
    case psCharEscape: return Quoted<'\''>(p, p);
    // The rest of a preprocessor line or comment.
    case psPreproc: return Text<psPreproc>(p);
    case psBlock: return Text<psBlock>(p);
    case psLine: return Text<psLine>(p);
    default: break;
    }
    return Empty(p, tkIdent, LexResult::End, psStart);  // no call stops in the other states
}

inline TokenSpan ClassicLexer::Code(const char* p) {
    switch (kStartClasses[static_cast<unsigned char>(*p)]) {
    case scIdent: return Word(p);
    case scDigit: return Number(p);
    case scBlank: return Blanks<psStart>(p);
    case scLineFeed: return LineEnd<psStart>(p);
    // A vertical tab or form feed: a token of its own that keeps the colour.
    case scLoneSpace: return Token(p, p + 1, tkSpace, psStart);
    // "#" opens a preprocessor line where only space characters stand before it on its line.
    case scHash:
        if (!window_.OnlySpaceSinceLineFeed(p)) return JoinedToken(p, p + 1, tkSymbol, psStart);
        if (Joins(tkPreproc)) return JoinedText<psPreproc>(p, p + 1);
        return Token(p, p + 1, tkPreproc, psPreproc);
    case scQuote: state_ = psString; return Quoted<'"'>(p, p + 1);
    case scApostrophe: state_ = psChar; return Quoted<'\''>(p, p + 1);
    case scSlash: return Slash(p);
    // A zero byte: the end of the input, or a symbol.
    case scZero:
        if (AtEnd(p)) return Empty(p, tkIdent, LexResult::End, psStart);
        return JoinedToken(p, p + 1, tkSymbol, psStart);
    // Any other byte is a symbol, and joining, the plain code after it goes with it.
    case scSymbol:
        if (JoinsPlainCode()) return Token(p, PlainRun(p, p + 1), tkSymbol, psStart);
        return Token(p, p + 1, tkSymbol, psStart);
    }
    return Token(p, p + 1, tkSymbol, psStart);  // no class gets here
}

// Letters, digits and "_" in code: an identifier or keyword. A word cut into
// pieces is longer than any keyword, and its pieces are identifiers.
inline TokenSpan ClassicLexer::Word(const char* p) {
    // The keyword that ended the plain code before it.
    if (p == keyword_ && keywordEnd_ != nullptr) return JoinedToken(p, keywordEnd_, tkKeyword, psStart);
    const char* const limit = p + kMaxTokenLength;
    const char* const end = scan::SkipIdentChars(p, limit);
    if (end > limit) {
        state_ = psIdent;
        return Piece(p, limit, tkIdent);
    }
    if (state_ == psStart && IsKeywordReadingAhead(p, static_cast<std::size_t>(end - p)))
        return JoinedToken(p, end, tkKeyword, psStart);
    if (JoinsPlainCode()) return Token(p, PlainRun(p, end), tkIdent, psStart);
    return Token(p, end, tkIdent, psStart);
}

// Letters, digits, "." and a "-" right after "E" or "e".
inline TokenSpan ClassicLexer::Number(const char* p) {
    const char* const limit = p + kMaxTokenLength;
    const char* end = p;
    for (; end <= limit; ++end) {
        const int c = static_cast<unsigned char>(*end);
        if (charclass::IsAlnum(c) || c == '.') continue;
        if (c == '-') {
            const int previous = window_.Previous(end);
            if (previous == 'E' || previous == 'e') continue;
        }
        break;
    }
    if (end > limit) {
        state_ = psNumber;
        return Piece(p, limit, tkNumber);
    }
    return JoinedToken(p, end, tkNumber, psStart);
}

// A run of blanks and tabs, in code or text, whose state it keeps. One that
// reaches a line feed is dropped: only the line break is reported.
template <ParserState State>
inline TokenSpan ClassicLexer::Blanks(const char* p) {
    const char* const limit = p + kMaxTokenLength;
    const char* const end = scan::SkipBlanks(p, limit);
    if (end > limit) return Piece(p, limit, tkSpace);
    if (*end == '\n') return LineEnd<State>(end);
    return Token(p, end, tkSpace, State);
}

// A line feed in code or text.
template <ParserState State>
inline TokenSpan ClassicLexer::LineEnd(const char* lineFeed) {
    const ParserState next = AfterLineFeed<State>(window_.Previous(lineFeed));
    // A continued preprocessor line reads its indentation as blanks of its own.
    return LineBreak(lineFeed, next, next != psPreproc);
}

// The state after a line feed read in State, previous the byte before it:
// the row's, but a backslash carries a preprocessor line on.
template <ParserState State>
inline ParserState ClassicLexer::AfterLineFeed(int previous) {
    if (State == psPreproc && previous == '\\') return psPreproc;
    return kTextRows[State].afterLine;
}

// "/*" and "//" are tokens of their own and open a comment; any other slash
// is a symbol.
inline TokenSpan ClassicLexer::Slash(const char* p) {
    if (p[1] == '*') return Joins(tkComment) ? JoinedText<psBlock>(p, p + 2) : Token(p, p + 2, tkComment, psBlock);
    if (p[1] == '/') return Joins(tkComment) ? JoinedText<psLine>(p, p + 2) : Token(p, p + 2, tkComment, psLine);
    return Token(p, p + 1, tkSymbol, psStart);
}

// A string (Quote '"') or character literal (Quote '\'') from begin, read on
// from p in its state or its escape state. It ends at the closing quote or,
// broken, at the end of the input; a string also ends, broken, at a line
// feed, which is left for the next call, while a character literal takes
// line feeds in. A backslash takes the next byte in, but a backslash right
// before a line feed ends the literal there, whole.
template <char Quote>
inline TokenSpan ClassicLexer::Quoted(const char* begin, const char* p) {
    constexpr bool kString = Quote == '"';
    constexpr TokenKind kind = kString ? tkString : tkChar;
    constexpr ParserState escape = kString ? psStringEscape : psCharEscape;
    const char* const limit = begin + kMaxTokenLength;
    for (;;) {
        // The byte after a backslash.
        if (state_ == escape) {
            if (*p == '\n') return Token(begin, p, kind, psStart);
            if (*p == '\0' && AtEnd(p)) return Token(begin, p, tkBroken, psStart);
            if (p == limit) return Piece(begin, p, kind);
            ++p;
            state_ = kString ? psString : psChar;
        }
        const char* const stop =
            kString ? scan::FindAny<Quote, '\\', '\n'>(p, limit) : scan::FindAny<Quote, '\\'>(p, limit);
        if (stop > limit) return Piece(begin, limit, kind);
        // The literal is full: what follows goes in the next piece.
        if (stop == limit && *stop != '\n' && !AtEnd(stop)) return Piece(begin, stop, kind);
        switch (*stop) {
        case Quote: return Token(begin, stop + 1, kind, psStart);
        case '\\':
            p = stop + 1;
            state_ = escape;
            break;
        case '\n': return Token(begin, stop, tkBroken, psStart);  // only a string stops there
        default:
            // A zero byte: the end of the input, or text.
            if (AtEnd(stop)) return Token(begin, stop, tkBroken, psStart);
            p = stop + 1;
            break;
        }
    }
}

// The rest of a preprocessor line or comment: what the byte at p starts.
template <ParserState State>
inline TokenSpan ClassicLexer::Text(const char* p) {
    constexpr TextRow row = kTextRows[State];
    const int c = static_cast<unsigned char>(*p);
    // Blanks, and a line feed: as in code.
    if (charclass::IsBlank(c)) return Blanks<State>(p);
    if (c == '\n') return LineEnd<State>(p);
    // A star: with a slash after it, the end of a block comment.
    if (row.starSlashEnds && c == '*') {
        if (p[1] == '/') return Token(p, p + 2, row.kind, psStart);
        return Token(p, p + 1, row.kind, State);
    }
    // The end of the input: an empty token, or the line break of an open block comment.
    if (c == 0 && AtEnd(p)) return Empty(p, row.endKind, row.endResult, psStart);
    // Joining: the text up to where its style may change, as one token.
    if (Joins(row.kind)) return JoinedText<State>(p, p);
    // A word, or a single character.
    if (charclass::IsIdentChar(c)) {
        const char* const end = scan::SkipIdentChars(p, p + kMaxTokenLength);
        if (end > p + kMaxTokenLength) return Piece(p, p + kMaxTokenLength, row.kind);
        return Token(p, end, row.kind, State);
    }
    return Token(p, p + 1, row.kind, State);
}

// The first stop byte from p that is not a zero byte of the text, or a
// position at or after limit.
template <char... Stops>
inline const char* ClassicLexer::FindInText(const char* p, const char* limit) const {
    const char* stop = scan::FindAny<Stops...>(p, limit);
    while (stop < limit && *stop == '\0' && !AtEnd(stop)) stop = scan::FindAny<Stops...>(stop + 1, limit);
    return stop;
}

// Joining: a preprocessor line or comment from begin (its "#", "/*" or "//",
// or a byte that is no blank, line feed or star), read on from p as one
// token: over the line feeds that carry it on, which go with it, to a line
// feed that ends it (with it), to "*/" in a block comment, or to blanks that
// a line feed drops or the end of the input.
template <ParserState State>
inline TokenSpan ClassicLexer::JoinedText(const char* begin, const char* p) {
    using plain::TrimBlanks;
    constexpr TextRow row = kTextRows[State];
    const char* const limit = begin + kMaxTokenLength;
    for (const char* at = p;;) {
        const char* const stop = row.starSlashEnds ? FindInText<'*', '\n'>(at, limit) : FindInText<'\n'>(at, limit);
        if (stop >= limit) return Token(begin, TrimBlanks(begin, limit), row.kind, State);
        // A star: with a slash after it, the end of a block comment.
        if (*stop == '*') {
            if (stop[1] == '/') return Token(begin, stop + 2, row.kind, psStart);
            at = stop + 1;
            continue;
        }
        // The end of the input, or blanks that the line feed drops: the token ends before them.
        const char* const kept = TrimBlanks(begin, stop);
        if (*stop != '\n' || kept != stop) return Token(begin, kept, row.kind, State);
        // A line feed that ends the text goes with it, and so does the next
        // line when it opens the same text again: the writer would write
        // nothing between them.
        const ParserState next = AfterLineFeed<State>(static_cast<unsigned char>(stop[-1]));
        if (next == State)
            at = stop + 1;
        else if (const char* const opened = OpensAgain<State>(stop + 1, limit))
            at = opened;
        else
            return Token(begin, stop + 1, row.kind, next);
    }
}

// Joining: after the text of State's row, the end of its opener where the
// line from p opens it again after blanks ("#", "//"), within limit; else
// nullptr.
template <ParserState State>
inline const char* ClassicLexer::OpensAgain(const char* p, const char* limit) {
    constexpr std::string_view opener = kTextRows[State].opener;
    if constexpr (opener.empty()) {
        return nullptr;
    } else {
        const char* const at = *p == opener[0] ? p : scan::SkipBlanks(p, limit);
        if (at + opener.size() > limit || std::string_view(at, opener.size()) != opener) return nullptr;
        return at + opener.size();
    }
}

}  // namespace kestrin
