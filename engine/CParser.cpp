#include "CParser.h"

#include "CharClass.h"
#include "Keywords.h"

namespace kestrin {

using namespace charclass;

namespace {

constexpr int kEnd = -1;
constexpr int kLineFeed = '\n';
constexpr int kCarriageReturn = '\r';

// What a character does in psStart, looked up rather than tested in turn.
enum StartAction : std::uint8_t {
    saSymbol,     // a single-character token
    saIdent,      // letter or "_"
    saNumber,     // digit
    saSpace,      // blank, tab or line feed: a whitespace run
    saLoneSpace,  // vertical tab or form feed: no run takes them
    saHash,       // a preprocessor line, if nothing but space stands before it on its line
    saQuote,
    saApostrophe,
    saSlash,
    saEnd,
};

constexpr std::array<StartAction, 257> BuildStartActions() {
    std::array<StartAction, 257> actions{};  // index c + 1; all saSymbol
    for (int c = 0; c < 256; ++c) {
        StartAction& action = actions[static_cast<std::size_t>(c + 1)];
        if (IsIdentStart(c))
            action = saIdent;
        else if (IsDigit(c))
            action = saNumber;
        else if (IsBlank(c) || c == kLineFeed)
            action = saSpace;
        else if (IsSpace(c))
            action = saLoneSpace;
    }
    actions['#' + 1] = saHash;
    actions['"' + 1] = saQuote;
    actions['\'' + 1] = saApostrophe;
    actions['/' + 1] = saSlash;
    actions[kEnd + 1] = saEnd;
    return actions;
}
constexpr std::array<StartAction, 257> kStartActions = BuildStartActions();

// The characters that end the plain run of a string or character literal
// (the end of the input, index 0, among them).
constexpr std::array<bool, 257> StopSet(std::initializer_list<int> stops) {
    std::array<bool, 257> set{};
    set[kEnd + 1] = true;
    for (const int c : stops) set[static_cast<std::size_t>(c + 1)] = true;
    return set;
}
constexpr std::array<bool, 257> kStringStops = StopSet({'"', '\\', kLineFeed});
constexpr std::array<bool, 257> kCharStops = StopSet({'\'', '\\'});

}  // namespace

CParser::CParser(InputStream& input) : FInput(input) {}

// Closes the text and ends the call; the next call starts in state next.
GetResult CParser::Finish(CToken& token, int length, TokenKind kind, ParserState next, GetResult result) {
    token.text[length] = '\0';
    token.length = length;
    token.kind = kind;
    FState = next;
    FSplit = false;
    return result;
}

// The text is full but the token goes on: hand on what we have; the caller has
// pushed the current character back, to be read again in the same state.
GetResult CParser::Piece(CToken& token, int length, TokenKind kind, ParserState state) {
    Finish(token, length, kind, state);
    FSplit = true;
    return grToken;
}

// One loop over the characters, one case per state. "continue" hands the
// current character to the new state (what pushing it back and reading it
// again would do); "break" goes on with the next character.
GetResult CParser::GetToken(CToken& token) {
    // Locals rather than members while scanning: stores into token.text may
    // alias any member and would force reloads on every byte.
    InputStream::Cursor input(FInput);
    ParserState state = FState;
    const bool continued = FSplit;  // this call carries on a token cut into pieces
    char* const text = token.text;
    int length = 0;
    int current;

    // The reading step. A carriage return is read and forgotten (it still
    // counts as the character before the next one, which the stream knows).
    const auto read = [&] {
        do current = input.Get();
        while (current == kCarriageReturn);
    };
    const auto append = [&] { text[length++] = static_cast<char>(current); };
    const auto full = [&] { return length == kMaxTokenLength; };
    const auto single = [&] {
        text[0] = static_cast<char>(current);
        length = 1;
    };
    const auto UngetChar = [&] { input.Unget(current); };

    read();
    for (;;) {
        switch (state) {
        case psStart:
            switch (kStartActions[static_cast<std::size_t>(current + 1)]) {
            case saIdent: state = psIdent; continue;
            case saNumber: state = psNumber; continue;
            case saSpace: state = psSpace; continue;
            case saLoneSpace:
                // A token of its own that keeps the colour; never dropped.
                single();
                return Finish(token, length, tkSpace, psStart);
            case saHash:
                if (input.OnlySpaceSinceLineFeed()) {
                    state = psPreproc;
                    continue;
                }
                single();
                return Finish(token, length, tkSymbol, psStart);
            case saQuote: append(); state = psString; break;
            case saApostrophe: append(); state = psChar; break;
            case saSlash: append(); state = psSlash; break;
            case saEnd: return Finish(token, length, tkIdent, psStart, grEnd);
            case saSymbol:
                single();
                return Finish(token, length, tkSymbol, psStart);
            }
            break;

        case psIdent:
            while (IsIdentChar(current)) {
                if (full()) {
                    UngetChar();
                    return Piece(token, length, tkIdent, state);
                }
                append();
                read();
            }
            UngetChar();
            // A word cut into pieces is longer than any keyword.
            if (!continued && IsKeyword({text, static_cast<std::size_t>(length)}))
                return Finish(token, length, tkKeyword, psStart);
            return Finish(token, length, tkIdent, psStart);

        case psNumber:
            while (IsAlnum(current) || current == '.' ||
                   (current == '-' && (input.Previous() == 'E' || input.Previous() == 'e'))) {
                if (full()) {
                    UngetChar();
                    return Piece(token, length, tkNumber, state);
                }
                append();
                read();
            }
            UngetChar();
            return Finish(token, length, tkNumber, psStart);

        case psSpace:
        case psPreprocSpace:
        case psBlockSpace:
        case psLineSpace:
            // A whitespace run in code, a preprocessor line or a comment. One
            // that reaches a line feed is dropped: only the break is reported.
            while (IsBlank(current)) {
                if (full()) {
                    UngetChar();
                    return Piece(token, length, tkSpace, state);
                }
                append();
                read();
            }
            if (current == kLineFeed)
                return Finish(token, 0, tkSpace, state == psBlockSpace ? psBlock : psStart, grLineBreak);
            UngetChar();
            switch (state) {
            case psPreprocSpace: return Finish(token, length, tkSpace, IsIdentChar(current) ? psPreprocWord : psPreproc);
            case psBlockSpace: return Finish(token, length, tkSpace, psBlock);
            case psLineSpace: return Finish(token, length, tkSpace, psLine);
            default: return Finish(token, length, tkSpace, psStart);
            }

        case psPreproc:
            if (IsBlank(current)) {
                state = psPreprocSpace;
                continue;
            }
            if (IsIdentChar(current)) {
                state = psPreprocWord;
                continue;
            }
            if (current == kLineFeed)  // a backslash piece right before it continues the line
                return Finish(token, 0, tkSpace, input.Previous() == '\\' ? psPreproc : psStart, grLineBreak);
            if (current == kEnd) return Finish(token, 0, tkIdent, psStart);
            single();
            return Finish(token, length, tkPreproc, psPreproc);

        case psPreprocWord:
        case psBlockWord:
        case psLineWord: {
            // A word in a preprocessor line or a comment.
            const TokenKind kind = state == psPreprocWord ? tkPreproc : tkComment;
            while (IsIdentChar(current)) {
                if (full()) {
                    UngetChar();
                    return Piece(token, length, kind, state);
                }
                append();
                read();
            }
            UngetChar();
            switch (state) {
            case psPreprocWord:
                return Finish(token, length, kind,
                              IsBlank(current) || current == kLineFeed ? psPreprocSpace : psPreproc);
            case psBlockWord: return Finish(token, length, kind, psBlock);
            default: return Finish(token, length, kind, psLine);
            }
        }

        case psStringEscape:
            // The character after a backslash belongs to the literal, unless it
            // is a line feed (which ends it) or the end of the input.
            if (current == kLineFeed) {
                UngetChar();
                return Finish(token, length, tkString, psStart);
            }
            if (current == kEnd) return Finish(token, length, tkBroken, psStart);
            if (full()) {
                UngetChar();
                return Piece(token, length, tkString, state);
            }
            append();
            state = psString;
            break;

        case psString:
            while (!kStringStops[static_cast<std::size_t>(current + 1)]) {
                if (full()) {
                    UngetChar();
                    return Piece(token, length, tkString, state);
                }
                append();
                read();
            }
            if (current == kLineFeed) {
                UngetChar();
                return Finish(token, length, tkBroken, psStart);
            }
            if (current == kEnd) return Finish(token, length, tkBroken, psStart);
            if (full()) {
                UngetChar();
                return Piece(token, length, tkString, state);
            }
            append();
            if (current == '"') return Finish(token, length, tkString, psStart);
            state = psStringEscape;
            break;

        case psCharEscape:
            if (current == kLineFeed) {
                UngetChar();
                return Finish(token, length, tkChar, psStart);
            }
            if (current == kEnd) return Finish(token, length, tkBroken, psStart);
            if (full()) {
                UngetChar();
                return Piece(token, length, tkChar, state);
            }
            append();
            state = psChar;
            break;

        case psChar:
            // A line feed does not end a character literal: it runs on.
            while (!kCharStops[static_cast<std::size_t>(current + 1)]) {
                if (full()) {
                    UngetChar();
                    return Piece(token, length, tkChar, state);
                }
                append();
                read();
            }
            if (current == kEnd) return Finish(token, length, tkBroken, psStart);
            if (full()) {
                UngetChar();
                return Piece(token, length, tkChar, state);
            }
            append();
            if (current == '\'') return Finish(token, length, tkChar, psStart);
            state = psCharEscape;
            break;

        case psSlash:
            if (current == '*') {
                append();
                return Finish(token, length, tkComment, psBlock);
            }
            if (current == '/') {
                append();
                return Finish(token, length, tkComment, psLine);
            }
            UngetChar();
            return Finish(token, length, tkSymbol, psStart);

        case psBlock:
            if (IsBlank(current)) {
                state = psBlockSpace;
                continue;
            }
            if (IsIdentChar(current)) {
                state = psBlockWord;
                continue;
            }
            if (current == kLineFeed) return Finish(token, 0, tkSpace, psBlock, grLineBreak);
            if (current == kEnd) return Finish(token, 0, tkBroken, psStart, grLineBreak);
            append();
            if (current == '*') {
                state = psBlockStar;
                break;
            }
            return Finish(token, length, tkComment, psBlock);

        case psBlockStar:
            if (current == '/') {
                append();
                return Finish(token, length, tkComment, psStart);
            }
            UngetChar();
            return Finish(token, length, tkComment, psBlock);

        case psLine:
            if (IsBlank(current)) {
                state = psLineSpace;
                continue;
            }
            if (IsIdentChar(current)) {
                state = psLineWord;
                continue;
            }
            if (current == kLineFeed) return Finish(token, 0, tkSpace, psStart, grLineBreak);
            if (current == kEnd) return Finish(token, 0, tkBroken, psStart);
            single();
            return Finish(token, length, tkComment, psLine);
        }
        read();
    }
}

}  // namespace kestrin
