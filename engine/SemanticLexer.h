// The semantic lexer: the modern lexer's tokens with kinds laid over them
// from outside the engine (what clang says each name is, the lines an #if
// leaves out), handed in as a KindOverlay in the conversion's options. A
// name inside a run of plain code or a preprocessor line is cut out as a
// token of its own. Without an overlay it is the modern lexer.
#pragma once

#include "ConversionOptions.h"
#include "KindOverlay.h"
#include "ModernLexer.h"
#include "SourceWindow.h"

namespace kestrin {

class SemanticLexer {
public:
    // overlay: offsets into the source as the window reads it; nullptr for
    // none. It must outlive the lexer.
    explicit SemanticLexer(SourceWindow& window, const Joining* joining = nullptr, const KindOverlay* overlay = nullptr)
        : window_(window),
          modern_(window, joining),
          cutter_(overlay != nullptr ? std::span<const KindRange>(*overlay) : std::span<const KindRange>()) {}
    // As a conversion makes it: the overlay its options carry.
    SemanticLexer(SourceWindow& window, const Joining* joining, const ConversionOptions& options)
        : SemanticLexer(window, joining, options.overlay) {}

    // No input is taken while a token's pieces are still to come: they point
    // into the window.
    bool NeedsInput() const { return !cutter_.HasPieces() && modern_.NeedsInput(); }
    void TakeInput() { modern_.TakeInput(); }

    [[gnu::always_inline]] TokenSpan Next() {
        TokenSpan piece;
        if (cutter_.Next(piece)) return piece;
        const TokenSpan token = modern_.Next();
        if (token.result == LexResult::End) return token;
        cutter_.Take(token, window_.OffsetOf(token.begin));
        cutter_.Next(piece);
        return piece;
    }

private:
    SourceWindow& window_;
    ModernLexer modern_;
    OverlayCutter cutter_;
};

}  // namespace kestrin
