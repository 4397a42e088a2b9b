// A literal, unoptimised transcription of the lexer's state table: a history
// of three characters and a line-start flag updated on every byte, a push-back
// that really hands the character back, and rows tested in order. The real
// lexer must give the same token stream for any input; the tests compare the
// two. Long tokens are cut with the same rule: when a character must be
// appended to a full text, the text so far is handed on with the kind the
// state gives and the character is read again in the same state.
#pragma once

#include "ClassicLexer.h"
#include "Keywords.h"
#include "TokenSpan.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrin::testing {

// One step of the token stream. For LineBreak and End the text is empty, so blanks dropped before
// a line feed show up as a difference between two streams. The defaulted comparison covers result,
// kind and text.
struct RefToken {
    LexResult result;
    TokenKind kind;
    std::string text;
    bool operator==(const RefToken&) const = default;
};

// Next reads a byte at a time and picks a row by state_, which lasts from call to call, so a
// comment or preprocessor line can be spread over many tokens. The input is only viewed and must
// outlive the lexer.
class ReferenceLexer {
public:
    explicit ReferenceLexer(std::string_view input) : input_(input) {}

    // Every token up to and including the first LexResult::End.
    std::vector<RefToken> All() {
        // Ends for any input: at the end of the text each state hands over, after a few tokens at
        // most, to psStart, which reports End.
        std::vector<RefToken> tokens;
        for (;;) {
            tokens.push_back(Next());
            if (tokens.back().result == LexResult::End) return tokens;
        }
    }

    RefToken Next() {
        // True when the last token was a piece cut at the limit, so this one carries on the same
        // run. psIdent needs it: the tail "int" of an overlong word must not be taken for a
        // keyword.
        const bool continued = split_;
        split_ = false;
        text_.clear();
        for (;;) {
            beforePrevious_ = previous_;
            previous_ = current_;
            // The cast keeps bytes from 0x80 up positive; as a signed char, 0xFF would look like
            // the -1 that marks the end of the input. At the end pos_ stays put, which PushBack
            // relies on.
            current_ = pos_ < input_.size() ? static_cast<unsigned char>(input_[pos_++]) : -1;
            // Looks at the byte before the current one. Whitespace other than a line feed leaves
            // the flag alone, so in "\n  #" it is set at the first blank and still holds at '#',
            // while in "a #" the letter has cleared it.
            if (previous_ != -1 && !IsSpace(previous_))
                atLineStart_ = 0;
            else if (previous_ == '\n')
                atLineStart_ = 1;
            // A carriage return belongs to no token but has already entered the history, so the
            // next byte sees it as previous_.
            if (current_ == '\r') continue;
            const int c = current_;
            // One line a row of the table, as it is written down.
            // clang-format off
            switch (state_) {
            // Bytes that open a literal, word, number or slash are taken here; a blank, line feed
            // or '#' is pushed back for its own state to read again. Anything left over, including
            // each byte of a multibyte character, becomes a symbol of its own.
            case psStart:
                // The row for '\v' and '\f' must come before the IsSpace row. psSpace takes only
                // blanks and line feeds, so it would push these two back and return an empty
                // token, again and again.
                if (IsLetter(c) || c == '_') { Append(); state_ = psIdent; }
                else if (IsDigit(c)) { Append(); state_ = psNumber; }
                else if (c == '\v' || c == '\f') { Single(); return Token(tkSpace, psStart); }
                else if (IsSpace(c)) { PushBack(); state_ = psSpace; }
                else if (c == '#' && atLineStart_) { PushBack(); state_ = psPreproc; }
                else if (c == '"') { Append(); state_ = psString; }
                else if (c == '\'') { Append(); state_ = psChar; }
                else if (c == '/') { Append(); state_ = psSlash; }
                else if (c == -1) return Token(tkIdent, psStart, LexResult::End);
                else { Single(); return Token(tkSymbol, psStart); }
                break;
            case psIdent:
                // The limit is tested only when another byte has to go in, so a word of exactly
                // kMaxTokenLength bytes is still whole and can be a keyword.
                if (IsAlnum(c) || c == '_') { if (Full()) return Piece(tkIdent); Append(); }
                else { const bool keyword = !continued && IsKeyword(text_); PushBack(); return Token(keyword ? tkKeyword : tkIdent, psStart); }
                break;
            // A minus sign is taken only right after 'e' or 'E': "1e-3" is one number, but "1e+3"
            // gives "1e", "+" and "3". This still works when a cut falls before the sign, because
            // PushBack restores previous_.
            case psNumber:
                // NOLINTNEXTLINE(bugprone-branch-clone): one branch per row of the table it transcribes
                if (IsAlnum(c) || c == '.') { if (Full()) return Piece(tkNumber); Append(); }
                else if (c == '-' && (previous_ == 'E' || previous_ == 'e')) { if (Full()) return Piece(tkNumber); Append(); }
                else { PushBack(); return Token(tkNumber, psStart); }
                break;
            // A line feed discards the blanks held so far: "a  \nb" gives a, a line break and b.
            // Pieces of a longer run that were already handed on are not taken back.
            case psSpace:
                if (IsBlank(c)) { if (Full()) return Piece(tkSpace); Append(); }
                else if (c == '\n') { text_.clear(); return Token(tkSpace, psStart, LexResult::LineBreak); }
                else { PushBack(); return Token(tkSpace, psStart); }
                break;
            // The line goes on after a line feed only if a backslash stands directly before it.
            // With blanks between the two, psPreprocSpace meets the line feed and returns to
            // psStart. At the end of the input an empty tkIdent token comes before End.
            case psPreproc:
                if (IsBlank(c)) { PushBack(); state_ = psPreprocSpace; }
                else if (IsAlnum(c) || c == '_') { PushBack(); state_ = psPreprocWord; }
                else if (c == '\n') { text_.clear(); return Token(tkSpace, previous_ == '\\' ? psPreproc : psStart, LexResult::LineBreak); }
                else if (c == -1) { PushBack(); return Token(tkIdent, psStart); }
                else { Single(); return Token(tkPreproc, psPreproc); }
                break;
            // A blank or line feed is left to psPreprocSpace, which either collects the blanks or
            // ends the line; any other byte goes back to psPreproc.
            case psPreprocWord:
                if (IsBlank(c) || c == '\n') { PushBack(); return Token(tkPreproc, psPreprocSpace); }
                else if (IsAlnum(c) || c == '_') { if (Full()) return Piece(tkPreproc); Append(); }
                else { PushBack(); return Token(tkPreproc, psPreproc); }
                break;
            case psPreprocSpace:
                if (IsBlank(c)) { if (Full()) return Piece(tkSpace); Append(); }
                else if (c == '\n') { text_.clear(); return Token(tkSpace, psStart, LexResult::LineBreak); }
                else { const bool word = IsAlnum(c) || c == '_'; PushBack(); return Token(tkSpace, word ? psPreprocWord : psPreproc); }
                break;
            // When the text is full, Piece returns before state_ changes, so a backslash is read
            // again in psString and still starts its escape. An unclosed string ends as tkBroken
            // before the line feed, which is pushed back to be reported as a line break.
            case psString:
                if (c == '"') { if (Full()) return Piece(tkString); Append(); return Token(tkString, psStart); }
                else if (c == '\\') { if (Full()) return Piece(tkString); Append(); state_ = psStringEscape; }
                else if (c == '\n') { PushBack(); return Token(tkBroken, psStart); }
                else if (c == -1) return Token(tkBroken, psStart);
                else { if (Full()) return Piece(tkString); Append(); }
                break;
            // The byte after a backslash is taken unseen, so \" does not close the string. At a
            // line feed the token ends as tkString rather than tkBroken, and the next line starts
            // in psStart.
            case psStringEscape:
                if (c == '\n') { PushBack(); return Token(tkString, psStart); }
                else if (c == -1) return Token(tkBroken, psStart);
                else { if (Full()) return Piece(tkString); Append(); state_ = psString; }
                break;
            case psChar:
                if (c == '\'') { if (Full()) return Piece(tkChar); Append(); return Token(tkChar, psStart); }
                else if (c == '\\') { if (Full()) return Piece(tkChar); Append(); state_ = psCharEscape; }
                else if (c == -1) return Token(tkBroken, psStart);
                else { if (Full()) return Piece(tkChar); Append(); }
                break;
            case psCharEscape:
                if (c == '\n') { PushBack(); return Token(tkChar, psStart); }
                else if (c == -1) return Token(tkBroken, psStart);
                else { if (Full()) return Piece(tkChar); Append(); state_ = psChar; }
                break;
            case psSlash:
                if (c == '*') { Append(); return Token(tkComment, psBlock); }
                else if (c == '/') { Append(); return Token(tkComment, psLine); }
                else { PushBack(); return Token(tkSymbol, psStart); }
            case psBlockWord:
                if (IsAlnum(c) || c == '_') { if (Full()) return Piece(tkComment); Append(); }
                else { PushBack(); return Token(tkComment, psBlock); }
                break;
            case psBlockSpace:
                if (IsBlank(c)) { if (Full()) return Piece(tkSpace); Append(); }
                else if (c == '\n') { text_.clear(); return Token(tkSpace, psBlock, LexResult::LineBreak); }
                else { PushBack(); return Token(tkSpace, psBlock); }
                break;
            // The body comes out as words, blank runs and single symbols. If the input ends inside
            // the comment, a LineBreak of kind tkBroken is returned before End.
            case psBlock:
                if (IsBlank(c)) { PushBack(); state_ = psBlockSpace; }
                else if (IsAlnum(c) || c == '_') { PushBack(); state_ = psBlockWord; }
                else if (c == '\n') { text_.clear(); return Token(tkSpace, psBlock, LexResult::LineBreak); }
                else if (c == '*') { Append(); state_ = psBlockStar; }
                else if (c == -1) return Token(tkBroken, psStart, LexResult::LineBreak);
                else { Single(); return Token(tkComment, psBlock); }
                break;
            case psBlockStar:
                if (c == '/') { Append(); return Token(tkComment, psStart); }
                else { PushBack(); return Token(tkComment, psBlock); }
            case psLineWord:
                if (IsAlnum(c) || c == '_') { if (Full()) return Piece(tkComment); Append(); }
                else { PushBack(); return Token(tkComment, psLine); }
                break;
            case psLineSpace:
                if (IsBlank(c)) { if (Full()) return Piece(tkSpace); Append(); }
                else if (c == '\n') { text_.clear(); return Token(tkSpace, psStart, LexResult::LineBreak); }
                else { PushBack(); return Token(tkSpace, psLine); }
                break;
            // A line feed ends the comment whatever stands before it, a backslash included. If the
            // input ends first, an empty tkBroken token comes before End.
            case psLine:
                if (IsBlank(c)) { PushBack(); state_ = psLineSpace; }
                else if (IsAlnum(c) || c == '_') { PushBack(); state_ = psLineWord; }
                else if (c == '\n') { text_.clear(); return Token(tkSpace, psStart, LexResult::LineBreak); }
                else if (c == -1) return Token(tkBroken, psStart);
                else { Single(); return Token(tkComment, psLine); }
                break;
            }
            // clang-format on
        }
    }

private:
    // These take int and compare ASCII ranges, so the locale has no say and the end mark -1 is in
    // none of the classes.
    static bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
    static bool IsDigit(int c) { return c >= '0' && c <= '9'; }
    static bool IsAlnum(int c) { return IsLetter(c) || IsDigit(c); }
    // Wider than IsBlank: codes 9 to 13 include line feed, '\v', '\f' and carriage return, which
    // must not be collected into a run of blanks.
    static bool IsSpace(int c) { return (c >= 9 && c <= 13) || c == ' '; }
    static bool IsBlank(int c) { return c == ' ' || c == '\t'; }

    void Append() { text_ += static_cast<char>(current_); }
    void Single() { text_.assign(1, static_cast<char>(current_)); }
    bool Full() const { return text_.size() == static_cast<std::size_t>(kMaxTokenLength); }
    // Moves the position and the history back one step, so the next read finds the same current_
    // and previous_ as before. Only one byte can be returned between two reads, as the oldest
    // entry is lost until that read fills it again. The end mark took no byte, so pos_ is not
    // moved for it.
    void PushBack() {
        if (current_ != -1) --pos_;
        current_ = previous_;
        previous_ = beforePrevious_;
        beforePrevious_ = -1;
    }
    RefToken Token(TokenKind kind, ParserState next, LexResult result = LexResult::Token) {
        state_ = next;
        return {result, kind, text_};
    }
    // Leaves state_ as it is, so the next call reads the returned byte in the same state and
    // begins a new text with it.
    RefToken Piece(TokenKind kind) {
        PushBack();
        split_ = true;
        return {LexResult::Token, kind, text_};
    }

    std::string_view input_;
    std::size_t pos_ = 0;
    ParserState state_ = psStart;
    // Starts at 1 so that a '#' as the very first byte opens a preprocessor line.
    int atLineStart_ = 1;
    int current_ = -1, previous_ = -1, beforePrevious_ = -1;
    bool split_ = false;
    std::string text_;
};

}  // namespace kestrin::testing
