// What both lexers are built on: the input window and the read position,
// the state that carries over between calls, the ways a call ends (a token,
// a piece of a longer one, a line break, an empty token), what a
// conversion's writer lets them join, and the tables that say what a byte
// starts.
#pragma once

#include "Joining.h"
#include "PlainCode.h"
#include "SourceWindow.h"
#include "TokenSpan.h"

#include <array>
#include <cstdint>

namespace kestrin {

template <class State>
class LexerSkeleton {
public:
    // The window must be refilled before the next call (what the tokens
    // returned so far point at then moves).
    bool NeedsInput() const { return window_.NeedsRefill(p_); }
    void TakeInput() { p_ = window_.Refill(p_); }

protected:
    // joining: nullptr hands on every token as the lexer's rules make it.
    LexerSkeleton(SourceWindow& window, const Joining* joining, State start)
        : window_(window),
          p_(window.Begin()),
          state_(start),
          joining_(joining != nullptr),
          quiet_(QuietKinds(joining)) {}

    // A whole token; the next call reads on from end in state next.
    [[gnu::always_inline]] TokenSpan Token(const char* begin, const char* end, TokenKind kind, State next) {
        p_ = end;
        state_ = next;
        return {LexResult::Token, kind, begin, end, nullptr};
    }

    // A token with the blanks after it that keep its style (see BlanksToJoin).
    [[gnu::always_inline]] TokenSpan JoinedToken(const char* begin, const char* end, TokenKind kind, State next) {
        return Token(begin, Joins(kind) ? BlanksToJoin(end) : end, kind, next);
    }

    // A piece of a token too long for one record: the next call carries on
    // from end in the same state.
    [[gnu::always_inline]] TokenSpan Piece(const char* begin, const char* end, TokenKind kind) {
        p_ = end;
        return {LexResult::Token, kind, begin, end, nullptr};
    }

    // The line feed at lineFeed. Joining, the next line's indentation comes
    // with it, as the blanks of its token, where takesIndent says the next
    // state reads it as blanks (not as a literal's text); a blank line's
    // blanks are dropped instead.
    [[gnu::always_inline]] TokenSpan LineBreak(const char* lineFeed, State next, bool takesIndent) {
        p_ = lineFeed + 1;
        state_ = next;
        if (joining_ && takesIndent) {
            const char* const indent = BlanksToJoin(p_);
            if (indent != p_) {
                const char* const begin = p_;
                p_ = indent;
                return {LexResult::LineBreak, tkSpace, begin, indent, lineFeed};
            }
        }
        return {LexResult::LineBreak, tkSpace, lineFeed, lineFeed, lineFeed};
    }

    // An empty token at at: the end of the input, or what a state gives
    // just before it.
    [[gnu::always_inline]] TokenSpan Empty(const char* at, TokenKind kind, LexResult result, State next) {
        // Padded like the window, for writers that read ahead.
        alignas(32) static constexpr char kLineFeed[32] = "\n";
        p_ = at;
        state_ = next;
        return {result, kind, at, at, result == LexResult::LineBreak ? kLineFeed : nullptr};
    }

    bool AtEnd(const char* p) const { return p == window_.End(); }

    // Whether the writer shows blanks after a token of this kind in its style.
    bool Joins(TokenKind kind) const { return (quiet_ >> kind & 1u) != 0; }
    // Whether plain code (identifiers that are no keyword, symbols, blanks)
    // shows in one style, so that a stretch of it can go as one token.
    bool JoinsPlainCode() const { return Joins(tkIdent) && Joins(tkSymbol); }
    // The end of the blanks after end that a token may take with it: those
    // that do not reach a line feed (which drops them), at most a piece's worth.
    [[gnu::always_inline]] static const char* BlanksToJoin(const char* end) { return plain::BlanksToJoin(end); }

    SourceWindow& window_;
    const char* p_;
    State state_;

private:
    static std::uint32_t QuietKinds(const Joining* joining) {
        std::uint32_t quiet = 0;
        if (joining != nullptr)
            for (int kind = 0; kind < kKindCount; ++kind)
                if (joining->quietBlanksAfter[static_cast<std::size_t>(kind)]) quiet |= 1u << kind;
        return quiet;
    }

    const bool joining_;
    const std::uint32_t quiet_;  // a bit per kind that Joins
};

// What a byte starts, for every byte, from a function that says it for one.
template <class Classify>
constexpr auto ByteTable(Classify classify) {
    std::array<decltype(classify(0)), 256> table{};
    for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = classify(c);
    return table;
}

}  // namespace kestrin
