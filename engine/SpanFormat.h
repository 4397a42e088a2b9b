// The span-based formats: a pre block in which each run of one style is a
// span element, opened only where the style changes and always closed, with
// an optional line-number column. The markup (inline styles or class names)
// comes from a SpanMarkup.
#pragma once

#include "ConversionOptions.h"
#include "EscapedText.h"
#include "KindTable.h"
#include "LineBand.h"
#include "OutputStream.h"
#include "SpanMarkup.h"

#include <cstddef>
#include <cstdint>

namespace kestrin {

class SpanFormat {
public:
    // The markup is the one options.format's row builds.
    SpanFormat(OutputStream& out, const ConversionOptions& options);

    // A token's text in its kind's style. The text must stay in place until Flush().
    // Forced inline: the token loop calls it for every token, and other callers
    // (lines apart, diffs) would otherwise make the compiler leave it a call.
    [[gnu::always_inline]] void WriteToken(int kind, const char* text, std::size_t size) {
        const std::uint8_t key = markup_.keys[static_cast<std::size_t>(KindIndex(kind))];
        // Most tokens: no element to open or close, no line to number.
        if ((key == SpanMarkup::kKeep || key == current_) && !lineNumbers_)
            pending_.Add(out_, text, size);
        else
            WriteStyled(key, text, size);
    }
    // A line feed (at points at it).
    void WriteLineBreak(const char* at);

    // Lines one at a time (LineByLine.h, a diff): each opened before its
    // first token, in its band's element with its number and sign, and
    // closed with its line feed (nullptr for a last line without one), no
    // element left open. Text of a line that is not code goes in the band's
    // own style.
    void OpenLine(const LineHead& head);
    void CloseLine(const char* lineFeed);
    void WriteLineText(const char* text, std::size_t size) { pending_.Add(out_, text, size); }

    // Blanks stay in whatever element they follow.
    bool BlanksAreQuietAfter(int) const { return true; }

    // The pre block's opening tag; its closing, with the element still open.
    void Begin();
    void Finish();
    // The texts given from now on are followed by kReadAhead readable bytes.
    void ReadAhead() { pending_.ReadAhead(); }
    // Writes what is held back.
    void Flush() { pending_.Flush(out_); }

    // The page around the block, with the generator comment before it.
    void WriteDocumentHead();
    void WriteDocumentTail();

private:
    void WriteStyled(std::uint8_t key, const char* text, std::size_t size);
    void WriteLineNumber();
    void WriteNumberElement(std::uint64_t number);

    OutputStream& out_;
    // Numbered as the lines go by; with lines one at a time, OpenLine numbers them.
    const bool lineNumbers_;
    const bool numberColumn_;
    bool bandOpen_ = false;
    const SpanMarkup markup_;
    PendingText pending_;
    std::uint8_t current_ = SpanMarkup::kPlain;
    bool numberDue_ = false;  // the next text starts a line that has no number yet
    std::uint64_t line_ = 0;
};

}  // namespace kestrin
