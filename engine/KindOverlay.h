// Kinds laid over a lexer's tokens from outside the engine: byte ranges of
// the source (as the lexers read it) and the kind their text takes instead of
// the lexer's, such as what clang says a name is, or the lines an #if leaves
// out. A token that an overlay range covers in part is cut at its edges.
#pragma once

#include "TokenSpan.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace kestrin {

struct KindRange {
    std::uint64_t begin;  // offsets into the source as the lexers read it
    std::uint64_t end;
    TokenKind kind;
};

// Ranges by offset, none overlapping.
using KindOverlay = std::vector<KindRange>;

// Cuts the tokens of one conversion, in order, at the overlay's ranges.
class OverlayCutter {
public:
    explicit OverlayCutter(std::span<const KindRange> ranges) : next_(ranges.data()), end_(next_ + ranges.size()) {}

    // Takes a token that starts at offset; Next then hands it on, in one or
    // more pieces.
    [[gnu::always_inline]] void Take(const TokenSpan& token, std::uint64_t offset) {
        token_ = token;
        offset_ = offset;
        while (next_ != end_ && next_->end <= offset) ++next_;
        const std::uint64_t tokenEnd = offset + static_cast<std::uint64_t>(token.end - token.begin);
        // Most tokens meet no range: they go on whole.
        whole_ = next_ == end_ || next_->begin >= tokenEnd + (token.begin == token.end ? 1 : 0);
    }

    // Whether the token taken has pieces left to hand on.
    bool HasPieces() const { return token_.result != kDone; }

    // The next piece of the token taken; false when it is all handed on.
    [[gnu::always_inline]] bool Next(TokenSpan& piece) {
        if (whole_) {
            if (token_.result == kDone) return false;
            piece = token_;
            token_.result = kDone;
            return true;
        }
        return Cut(piece);
    }

private:
    static constexpr LexResult kDone = static_cast<LexResult>(-1);

    // The piece from the token's current start: to the end of the range it
    // is in (in the range's kind), or up to the next range (in its own).
    bool Cut(TokenSpan& piece) {
        if (token_.result == kDone) return false;
        const auto length = static_cast<std::uint64_t>(token_.end - token_.begin);
        while (next_ != end_ && next_->end <= offset_) ++next_;
        piece = token_;
        std::uint64_t take = length;
        if (next_ != end_ && next_->begin <= offset_) {
            piece.kind = next_->kind;
            take = std::min(length, next_->end - offset_);
        } else if (next_ != end_ && next_->begin < offset_ + length) {
            take = next_->begin - offset_;
        }
        piece.end = token_.begin + take;
        // Blanks of plain code left alone between names are blanks, which
        // take the colour around them: a run of its own of nothing but
        // blanks is one that editors and cleaners drop.
        if ((piece.kind == tkIdent || piece.kind == tkSymbol) && AllBlanks(piece.begin, piece.end))
            piece.kind = tkSpace;
        token_.begin = piece.end;
        offset_ += take;
        // A line break goes with the first piece only.
        token_.result = token_.begin == token_.end ? kDone : LexResult::Token;
        return true;
    }

    static bool AllBlanks(const char* begin, const char* end) {
        return std::all_of(begin, end, [](char c) { return c == ' ' || c == '\t'; });
    }

    const KindRange* next_;
    const KindRange* end_;
    TokenSpan token_{kDone, tkSpace, nullptr, nullptr, nullptr};
    std::uint64_t offset_ = 0;
    bool whole_ = true;
};

}  // namespace kestrin
