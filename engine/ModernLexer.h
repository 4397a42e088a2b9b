// The modern lexer: C23 and C++23 source cut into tokens for colouring, with
// the same kinds, window and interface as the classic lexer. It knows what
// the classic table does not: numbers by the pp-number rule (".5", "1e+10",
// "0x1p-3", digit separators, any suffix), literals with encoding prefixes
// and user-defined suffixes, raw strings over any number of lines, lines
// joined by a backslash (in literals, line comments and preprocessor lines)
// and comments inside preprocessor lines. Keywords are those of
// ModernKeywords.h.
//
// What it drops: a run of blanks and tabs that reaches a line feed outside
// a literal (in code, comments and preprocessor lines); only the line break
// is reported. Inside string, character and raw string literals blanks are
// text. A run longer than kMaxTokenLength is handed on in pieces, and only
// its last piece is dropped.
//
// In a conversion (with a Joining) it hands on as one token what the writer
// would write without markup between; the text and styles are the same.
//
// Its input is free of carriage returns (a SourceNormalizer's); any other
// byte sequence yields a token stream, every token at most kMaxTokenLength
// bytes, in time linear in the input: no byte is scanned more than twice
// (a text run's trailing blanks are looked at again from the line feed).
//
// Inline, so that a conversion's token loop compiles into one function with
// its writer.
#pragma once

#include "ByteScan.h"
#include "CharClass.h"
#include "LexerSkeleton.h"
#include "ModernKeywords.h"
#include "PlainCode.h"
#include "TokenSpan.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kestrin {

enum ModernState : std::uint8_t {
    msCode,              // between tokens
    msWord,              // the rest of a word handed on in pieces
    msNumber,            // the rest of a number handed on in pieces
    msString,            // "…", after its prefix
    msChar,              // '…', after its prefix
    msRawString,         // R"delimiter(…)delimiter"
    msStringSuffix,      // a user-defined suffix right after a string literal
    msCharSuffix,        // a user-defined suffix right after a character literal
    msLineComment,       // "//" to the end of the line; a backslash carries it on
    msBlockComment,      // "/*" to "*/" in code
    msDirective,         // a preprocessor line; a backslash carries it on
    msDirectiveString,   // "…" on a preprocessor line: hides "/*" and "//"
    msDirectiveChar,     // '…' on a preprocessor line
    msDirectiveComment,  // "/*" to "*/" on a preprocessor line, which goes on after it
};
inline constexpr std::size_t kModernStateCount = msDirectiveComment + 1;

// What each state's runs are: the kind of its text (and of a piece cut from
// it), the kind of a literal that the line or the input ends, the state after
// the run closes, and whether a blank run that reaches a line feed is dropped.
struct ModernRow {
    TokenKind kind;
    TokenKind broken;
    ModernState after;
    bool dropsBlanks;
};

inline constexpr std::array<ModernRow, kModernStateCount> kModernRows = {{
    {tkSymbol, tkSymbol, msCode, true},          // msCode
    {tkIdent, tkIdent, msCode, false},           // msWord
    {tkNumber, tkNumber, msCode, false},         // msNumber
    {tkString, tkBroken, msCode, false},         // msString
    {tkChar, tkBroken, msCode, false},           // msChar
    {tkString, tkString, msCode, false},         // msRawString
    {tkString, tkString, msCode, false},         // msStringSuffix
    {tkChar, tkChar, msCode, false},             // msCharSuffix
    {tkComment, tkComment, msCode, true},        // msLineComment
    {tkComment, tkComment, msCode, true},        // msBlockComment
    {tkPreproc, tkPreproc, msCode, true},        // msDirective
    {tkPreproc, tkPreproc, msDirective, false},  // msDirectiveString
    {tkPreproc, tkPreproc, msDirective, false},  // msDirectiveChar
    {tkComment, tkComment, msDirective, true},   // msDirectiveComment
}};

class ModernLexer : public LexerSkeleton<ModernState> {
public:
    // joining: nullptr hands on every token as it stands; otherwise blanks
    // that keep the style go with the token before them, the indentation
    // with its line break, and plain code after an identifier or symbol with it.
    explicit ModernLexer(SourceWindow& window, const Joining* joining = nullptr)
        : LexerSkeleton(window, joining, msCode) {}

    // The next token. Call TakeInput() first whenever NeedsInput() says so.
    [[gnu::always_inline]] TokenSpan Next();

    // The longest raw string delimiter.
    static constexpr std::size_t kMaxDelimiter = 16;

private:
    // What a byte does in msCode.
    enum StartClass : std::uint8_t {
        scSymbol,
        scWord,
        scDigit,
        scDot,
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

    TokenSpan Code(const char* p);
    TokenSpan Directive(const char* p);
    TokenSpan Word(const char* p);
    TokenSpan Literal(const char* begin, const char* quote);
    TokenSpan Number(const char* p);
    TokenSpan Symbols(const char* p);
    TokenSpan Blanks(const char* p);
    template <char Quote>
    TokenSpan Quoted(const char* begin, const char* p);
    TokenSpan RawStart(const char* begin, const char* delimiter);
    TokenSpan RawString(const char* begin, const char* p);
    TokenSpan LineText(const char* begin, const char* p);
    TokenSpan BlockText(const char* begin, const char* p);
    TokenSpan DirectiveText(const char* begin);

    // The exits beside the skeleton's: a text run less its trailing blanks,
    // a literal's end, a line feed outside a literal.
    TokenSpan TextRun(const char* begin, const char* end);
    TokenSpan LiteralEnd(const char* begin, const char* end, TokenKind kind);
    TokenSpan LineEnd(const char* lineFeed, bool joined);

    const char* PlainRun(const char* begin, const char* p);
    // The line feed that a backslash at p joins to the next line (blanks may
    // stand between them), or nullptr.
    static const char* JoinedLineFeed(const char* p);
    static bool IsStandardStringSuffix(const char* p);
    static bool IsRawDelimiterChar(int c);

    bool lineStart_ = true;         // only blanks and comments since the last line feed in code
    bool blankPieces_ = false;      // the last call handed on a piece of a blank run
    bool backslashBlanks_ = false;  // the blank run being read follows a backslash
    bool joinedLiteral_ = false;    // the line feed at p_ is joined: the literal goes on
    std::uint8_t delimiterLength_ = 0;
    char delimiter_[kMaxDelimiter] = {};
};

// ---------------------------------------------------------------------------

constexpr ModernLexer::StartClass ModernLexer::StartClassOf(int c) {
    if (charclass::IsIdentStart(c) || c == '$' || c >= 0x80) return scWord;
    if (charclass::IsDigit(c)) return scDigit;
    if (charclass::IsBlank(c)) return scBlank;
    switch (c) {
    case '.': return scDot;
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

inline constexpr std::array<ModernLexer::StartClass, 256> ModernLexer::kStartClasses = ByteTable(StartClassOf);

// What sets plain code apart in the modern rules (see PlainCode.h): words
// take "$" and bytes from 0x80 up; a dot before a digit starts a number;
// a word right before a quote may be a literal's prefix.
struct ModernPlainRules {
#if KESTRIN_SSE2
    [[gnu::always_inline]] static unsigned WordMask(scan::Block b) { return ~scan::NotWordChar(b) & scan::kBlockBits; }
    // Any word may be a literal's prefix.
    static constexpr bool kPassesOverWords = false;
    [[gnu::always_inline]] static unsigned StartsToLookAt(scan::Block) { return ~0u; }
    [[gnu::always_inline]] static unsigned StopOrLineFeedMask(scan::Block b) {
        // A dot in the block's last byte is a stop too: its next byte is not in the block.
        const unsigned digits = scan::Mask(scan::InRange(b, '0', 9));
        const unsigned dotBeforeDigit =
            scan::Mask(scan::Equal(b, '.')) & (digits >> 1 | (scan::kBlockBits ^ scan::kBlockBits >> 1));
        return scan::AnyOf<'"', '\'', '/', '\n'>(b) | dotBeforeDigit;
    }
#endif
    [[gnu::always_inline]] static bool IsWordByte(unsigned char c) {
        return charclass::IsIdentChar(c) || c == '$' || c >= 0x80;
    }
    [[gnu::always_inline]] static bool IsStop(const char* p) {
        const char c = *p;
        return c == '"' || c == '\'' || c == '/' || c == '\0' ||
               (c == '.' && charclass::IsDigit(static_cast<unsigned char>(p[1])));
    }
    [[gnu::always_inline]] static const char* SkipWord(const char* p, const char* limit) {
        return scan::SkipWordChars(p, limit);
    }
    [[gnu::always_inline]] static bool EndsStretch(const char* word, const char* end) {
        return *end == '"' || *end == '\'' || IsModernKeywordReadingAhead(word, static_cast<std::size_t>(end - word));
    }
};

// After an identifier or symbol at begin, the plain code that follows it
// from p shows in the same style and goes with it. A stretch that ends at
// the start of a line (after its line feed and indentation) leaves the line
// start for "#" to find.
inline const char* ModernLexer::PlainRun(const char* begin, const char* p) {
    const char* const end = plain::Stretch<ModernPlainRules>(begin, p).end;
    const char* const indent = plain::TrimBlanks(begin, end);
    if (indent > begin && indent[-1] == '\n') lineStart_ = true;
    return end;
}

// A run of comment or preprocessor text up to end, less the blanks right
// before end: those are read as a run of their own, which is dropped when it
// reaches a line feed. begin is never a blank.
inline TokenSpan ModernLexer::TextRun(const char* begin, const char* end) {
    while (end - 1 > begin && charclass::IsBlank(static_cast<unsigned char>(end[-1]))) --end;
    return JoinedToken(begin, end, kModernRows[state_].kind, state_);
}

// A closed literal; a user-defined suffix right after it takes its colour.
// In C++ that is a word starting with "_", or one of the standard library's
// string suffixes; a character literal takes only the first.
inline TokenSpan ModernLexer::LiteralEnd(const char* begin, const char* end, TokenKind kind) {
    ModernState next = kModernRows[state_].after;
    if (state_ == msString || state_ == msRawString || state_ == msChar) {
        const int c = static_cast<unsigned char>(*end);
        if (c == '_' || (state_ != msChar && charclass::IsIdentStart(c) && IsStandardStringSuffix(end)))
            next = state_ == msChar ? msCharSuffix : msStringSuffix;
    }
    return JoinedToken(begin, end, kind, next);
}

// A line feed outside a literal. joined: a backslash (and maybe blanks)
// stands before it, which carries a line comment or a preprocessor line on.
inline TokenSpan ModernLexer::LineEnd(const char* lineFeed, bool joined) {
    ModernState next = state_;
    if (state_ == msLineComment || state_ == msDirective) next = joined ? state_ : msCode;
    if (next == msCode) lineStart_ = true;
    return LineBreak(lineFeed, next, true);
}

inline const char* ModernLexer::JoinedLineFeed(const char* p) {
    const char* const limit = p + kMaxTokenLength;
    const char* lineFeed = scan::SkipBlanks(p + 1, limit);
    return lineFeed <= limit && *lineFeed == '\n' ? lineFeed : nullptr;
}

inline bool ModernLexer::IsStandardStringSuffix(const char* p) {
    std::size_t n = 0;
    while (n < 4 && charclass::IsIdentChar(static_cast<unsigned char>(p[n]))) ++n;
    const std::string_view word(p, n);
    for (const std::string_view suffix : {"s", "sv", "h", "min", "ms", "us", "ns", "i", "il", "if", "d", "y"})
        if (word == suffix) return true;
    return false;
}

// What a raw string delimiter may hold: the basic characters but blanks,
// "(", ")" and "\".
inline bool ModernLexer::IsRawDelimiterChar(int c) {
    return charclass::IsIdentChar(c) || (c != 0 && std::strchr("{}[]#<>%:;.?*+-/^&|~!=,\"'", c) != nullptr);
}

inline TokenSpan ModernLexer::Next() {
    const char* const p = p_;
    if (*p == 0 && AtEnd(p)) return Empty(p, tkIdent, LexResult::End, msCode);
    switch (state_) {
    case msCode: return Code(p);
    case msWord:
    case msStringSuffix:
    case msCharSuffix: return Word(p);
    case msNumber: return Number(p);
    case msString:
    case msDirectiveString: return Quoted<'"'>(p, p);
    case msChar:
    case msDirectiveChar: return Quoted<'\''>(p, p);
    case msRawString: return RawString(p, p);
    case msLineComment:
    case msBlockComment:
    case msDirectiveComment:
    case msDirective: break;
    }
    // Comment and preprocessor text: blanks, line feeds, and runs of the rest.
    const int c = static_cast<unsigned char>(*p);
    if (charclass::IsBlank(c)) return Blanks(p);
    if (c == '\n') return LineEnd(p, window_.Previous(p) == '\\');
    if (state_ == msLineComment) return LineText(p, p);
    if (state_ != msDirective) return BlockText(p, p);
    return Directive(p);
}

inline TokenSpan ModernLexer::Code(const char* p) {
    const bool lineStart = lineStart_;
    lineStart_ = false;
    switch (kStartClasses[static_cast<unsigned char>(*p)]) {
    case scWord: return Word(p);
    case scDigit: return Number(p);
    case scDot: return charclass::IsDigit(static_cast<unsigned char>(p[1])) ? Number(p) : Symbols(p);
    case scBlank: lineStart_ = lineStart; return Blanks(p);
    case scLineFeed: return LineEnd(p, false);
    // A vertical tab or form feed: a token of its own that keeps the colour.
    case scLoneSpace: lineStart_ = lineStart; return JoinedToken(p, p + 1, tkSpace, msCode);
    case scHash:
        if (!lineStart) return Symbols(p);
        state_ = msDirective;
        return DirectiveText(p);
    case scQuote: return Literal(p, p);
    case scApostrophe: return Literal(p, p);
    case scSlash:
        if (p[1] == '*') {
            lineStart_ = lineStart;
            state_ = msBlockComment;
            return BlockText(p, p + 2);
        }
        if (p[1] == '/') {
            state_ = msLineComment;
            return LineText(p, p + 2);
        }
        return Symbols(p);
    case scZero:  // not the end (Next looked): a byte of text
    case scSymbol: return Symbols(p);
    }
    return Symbols(p);  // no class gets here
}

// On a preprocessor line: a comment, a quoted run, or text.
inline TokenSpan ModernLexer::Directive(const char* p) {
    switch (*p) {
    case '/':
        if (p[1] == '*') {
            state_ = msDirectiveComment;
            return BlockText(p, p + 2);
        }
        if (p[1] == '/') {
            state_ = msLineComment;
            return LineText(p, p + 2);
        }
        break;
    case '"': state_ = msDirectiveString; return Quoted<'"'>(p, p + 1);
    case '\'':
        if (charclass::IsIdentChar(window_.Previous(p))) break;
        state_ = msDirectiveChar;
        return Quoted<'\''>(p, p + 1);
    }
    return DirectiveText(p);
}

// Letters, digits, "_", "$" and bytes from 0x80 up: an identifier or
// keyword, a literal's encoding prefix, or a user-defined suffix.
inline TokenSpan ModernLexer::Word(const char* p) {
    const char* const limit = p + kMaxTokenLength;
    const char* end = scan::SkipWordChars(p, limit);
    if (end > limit) {
        if (state_ == msCode) state_ = msWord;
        return Piece(p, limit, kModernRows[state_].kind);
    }
    if (state_ != msCode) return JoinedToken(p, end, kModernRows[state_].kind, msCode);  // a word's rest, a suffix
    if ((*end == '"' || *end == '\'') && end - p <= 3) return Literal(p, end);
    if (IsModernKeywordReadingAhead(p, static_cast<std::size_t>(end - p)))
        return JoinedToken(p, end, tkKeyword, msCode);
    if (JoinsPlainCode()) return JoinedToken(p, PlainRun(p, end), tkIdent, msCode);
    return JoinedToken(p, end, tkIdent, msCode);
}

// A quote, maybe after a word: the word is an encoding prefix ("u8", "u",
// "U", "L", and before a string also "R", "u8R", "uR", "UR", "LR") or a word
// of its own.
inline TokenSpan ModernLexer::Literal(const char* begin, const char* quote) {
    std::string_view prefix(begin, static_cast<std::size_t>(quote - begin));
    const bool raw = !prefix.empty() && prefix.back() == 'R';
    if (raw) prefix.remove_suffix(1);
    const bool encoding = prefix.empty() || prefix == "u8" || prefix == "u" || prefix == "U" || prefix == "L";
    if (!encoding || (raw && *quote == '\'')) {
        const bool keyword = IsModernKeywordReadingAhead(begin, static_cast<std::size_t>(quote - begin));
        return JoinedToken(begin, quote, keyword ? tkKeyword : tkIdent, msCode);
    }
    if (raw) return RawStart(begin, quote + 1);
    if (*quote == '"') {
        state_ = msString;
        return Quoted<'"'>(begin, quote + 1);
    }
    // '' holds no character: an error, shown as broken.
    if (quote[1] == '\'') return JoinedToken(begin, quote + 2, tkBroken, msCode);
    state_ = msChar;
    return Quoted<'\''>(begin, quote + 1);
}

// A pp-number: a digit (or "." and a digit), then letters, digits, "_",
// ".", a sign after "e", "E", "p" or "P", and "'" before a letter, digit or
// "_" (a digit separator).
inline TokenSpan ModernLexer::Number(const char* p) {
    using charclass::IsIdentChar;
    const char* const limit = p + kMaxTokenLength;
    const char* end = p;
    for (;;) {
        const int c = static_cast<unsigned char>(*end);
        std::size_t step = 0;
        if (IsIdentChar(c) || c == '.') {
            step = 1;
        } else if (c == '+' || c == '-') {
            const int previous = window_.Previous(end);
            if (previous == 'e' || previous == 'E' || previous == 'p' || previous == 'P') step = 1;
        } else if (c == '\'' && IsIdentChar(static_cast<unsigned char>(end[1]))) {
            step = 2;
        }
        if (step == 0) return JoinedToken(p, end, tkNumber, msCode);
        if (end + step > limit) {
            state_ = msNumber;
            return Piece(p, end, tkNumber);
        }
        end += step;
    }
}

// Punctuation: a run of bytes that start nothing else (dots included, but
// for one before a digit), as one token.
inline TokenSpan ModernLexer::Symbols(const char* p) {
    const char* const limit = p + kMaxTokenLength;
    const char* end = p + 1;
    for (; end < limit; ++end) {
        const StartClass c = kStartClasses[static_cast<unsigned char>(*end)];
        if (c != scSymbol && (c != scDot || charclass::IsDigit(static_cast<unsigned char>(end[1])))) break;
    }
    if (JoinsPlainCode()) end = PlainRun(p, end);
    return JoinedToken(p, end, tkSymbol, msCode);
}

// A run of blanks and tabs. One that reaches a line feed is dropped: only
// the line break is reported.
inline TokenSpan ModernLexer::Blanks(const char* p) {
    if (!blankPieces_) backslashBlanks_ = window_.Previous(p) == '\\';
    const char* const limit = p + kMaxTokenLength;
    const char* end = scan::SkipBlanks(p, limit);
    blankPieces_ = end > limit;
    if (blankPieces_) return Piece(p, limit, tkSpace);
    if (*end == '\n') return LineEnd(end, backslashBlanks_);
    return JoinedToken(p, end, tkSpace, state_);
}

// A string or character literal (or a quoted run of a preprocessor line)
// from begin, read on from p. It ends at the closing quote, or unclosed
// (broken) at a line feed, which is left for the next call, or at the end
// of the input. A backslash takes the next byte in, unless it joins the line
// to the next: then the literal goes on there.
template <char Quote>
inline TokenSpan ModernLexer::Quoted(const char* begin, const char* p) {
    const ModernRow& row = kModernRows[state_];
    const char* const limit = begin + kMaxTokenLength;
    for (;;) {
        const char* stop = scan::FindAny<Quote, '\\', '\n'>(p, limit);
        if (stop > limit) return Piece(begin, limit, row.kind);
        switch (*stop) {
        case Quote:
            if (stop + 1 > limit) return Piece(begin, stop, row.kind);
            return LiteralEnd(begin, stop + 1, row.kind);
        case '\\':
            if (const char* lineFeed = JoinedLineFeed(stop)) {
                if (lineFeed > limit) return Piece(begin, stop, row.kind);
                joinedLiteral_ = true;
                return JoinedToken(begin, lineFeed, row.kind, state_);
            }
            if (stop[1] == 0 && AtEnd(stop + 1)) return JoinedToken(begin, stop + 1, row.broken, row.after);
            if (stop + 2 > limit) return Piece(begin, stop, row.kind);
            p = stop + 2;
            break;
        case '\n':
            if (stop > begin) return JoinedToken(begin, stop, row.broken, row.after);
            if (joinedLiteral_) {
                joinedLiteral_ = false;
                return LineBreak(stop, state_, false);  // the next line's blanks are the literal's text
            }
            state_ = row.after;  // a joined line that holds nothing: the literal stops here
            return LineEnd(stop, window_.Previous(stop) == '\\');
        default:  // a zero byte: the end of the input, or text
            if (AtEnd(stop)) return JoinedToken(begin, stop, row.broken, row.after);
            p = stop + 1;
            break;
        }
    }
}

// After R" and a prefix: the delimiter, up to 16 characters before "(".
// Anything else is an error, shown as broken up to the character that
// spoils it.
inline TokenSpan ModernLexer::RawStart(const char* begin, const char* delimiter) {
    const char* end = delimiter;
    while (end < delimiter + kMaxDelimiter && IsRawDelimiterChar(static_cast<unsigned char>(*end))) ++end;
    if (*end != '(') return JoinedToken(begin, end, tkBroken, msCode);
    delimiterLength_ = static_cast<std::uint8_t>(end - delimiter);
    std::memcpy(delimiter_, delimiter, delimiterLength_);
    state_ = msRawString;
    return RawString(begin, end + 1);
}

// A raw string from begin, read on from p, up to ")delimiter\"". Its line
// feeds are line breaks and its backslashes text.
inline TokenSpan ModernLexer::RawString(const char* begin, const char* p) {
    const char* const limit = begin + kMaxTokenLength;
    for (;;) {
        const char* stop = scan::FindAny<')', '\n'>(p, limit);
        if (stop > limit) return Piece(begin, limit, tkString);
        switch (*stop) {
        case ')':
            if (std::memcmp(stop + 1, delimiter_, delimiterLength_) == 0 && stop[1 + delimiterLength_] == '"') {
                const char* end = stop + delimiterLength_ + 2;
                if (end > limit) return Piece(begin, stop, tkString);
                return LiteralEnd(begin, end, tkString);
            }
            p = stop + 1;
            break;
        case '\n':
            if (stop == begin) return LineBreak(stop, msRawString, false);
            return JoinedToken(begin, stop, tkString, msRawString);
        default:  // a zero byte: the end of the input, or text
            if (AtEnd(stop)) return JoinedToken(begin, stop, tkString, msRawString);
            p = stop + 1;
            break;
        }
    }
}

// A line comment's text from begin, read on from p, up to the line feed.
inline TokenSpan ModernLexer::LineText(const char* begin, const char* p) {
    const char* const limit = begin + kMaxTokenLength;
    for (;;) {
        const char* stop = scan::FindAny<'\n'>(p, limit);
        if (stop > limit) return TextRun(begin, limit);
        if (*stop == '\n' || AtEnd(stop)) return TextRun(begin, stop);
        p = stop + 1;  // a zero byte in the text
    }
}

// A block comment's text from begin, read on from p, up to the line feed or
// through "*/".
inline TokenSpan ModernLexer::BlockText(const char* begin, const char* p) {
    const char* const limit = begin + kMaxTokenLength;
    for (;;) {
        const char* stop = scan::FindAny<'*', '\n'>(p, limit);
        if (stop > limit) return TextRun(begin, limit);
        if (*stop == '*') {
            if (stop[1] == '/') {
                if (stop + 2 > limit) return TextRun(begin, stop);
                return JoinedToken(begin, stop + 2, tkComment, kModernRows[state_].after);
            }
        } else if (*stop == '\n' || AtEnd(stop)) {
            return TextRun(begin, stop);
        }
        p = stop + 1;
    }
}

// Preprocessor text from begin up to a line feed, a quote or a comment. An
// apostrophe right after a letter, digit or "_" is text: a digit separator
// ("0x8000'0000"), or a prefix's, whose literal is rare on these lines.
inline TokenSpan ModernLexer::DirectiveText(const char* begin) {
    const char* const limit = begin + kMaxTokenLength;
    const char* p = begin + 1;
    for (;;) {
        const char* stop = scan::FindAny<'\n', '/', '"', '\''>(p, limit);
        if (stop > limit) return TextRun(begin, limit);
        switch (*stop) {
        case '/':
            if (stop[1] == '*' || stop[1] == '/') return TextRun(begin, stop);
            break;
        case '\'':
            if (!charclass::IsIdentChar(static_cast<unsigned char>(stop[-1]))) return TextRun(begin, stop);
            break;
        case 0:
            if (AtEnd(stop)) return TextRun(begin, stop);
            break;
        default: return TextRun(begin, stop);  // a double quote or the line feed
        }
        p = stop + 1;
    }
}

}  // namespace kestrin
