// The format the window puts on the clipboard as HTML: built to survive the
// editors it is pasted into, which rewrite what they are given. Every run
// carries its colour twice (a FONT tag, kept by editors that strip style
// attributes, around a span whose style wins where styles are kept), its
// background and a monospaced font, and B for bold; the code sits in a SAMP
// element, which brings a monospaced font where fonts and styles are dropped
// (CODE would too, but editors give each run of it a box of its own that
// shifts the columns), inside a div rather than a pre (some editors turn a
// pre into a code block of their own and drop every colour in it). Line ends
// are BR elements and blanks that HTML would collapse are no-break spaces, so
// the layout holds wherever white space is not kept; a lone blank at a
// line's start is in italics besides, which Trix needs to keep it. Line
// numbers are never written: pasted, they would become part of the code. The
// block says it is rich text already, so that editors with Markdown paste
// rules leave its asterisks alone.
#pragma once

#include "ConversionOptions.h"
#include "KindTable.h"
#include "LineBand.h"
#include "OutputStream.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrin {

class PasteFormat {
public:
    PasteFormat(OutputStream& out, const ConversionOptions& options);

    // A token's text in its kind's style.
    // Forced inline: the token loop calls it for every token, and other callers
    // (lines apart, diffs) would otherwise make the compiler leave it a call.
    [[gnu::always_inline]] void WriteToken(int kind, const char* text, std::size_t size) {
        const std::uint8_t key = keys_[static_cast<std::size_t>(KindIndex(kind))];
        if (size == 0) return;
        if (key != kKeep && key != current_)
            Switch(key);
        else if (current_ == kNone)
            Switch(plain_);
        WriteText(text, size);
    }
    // A line feed (at points at it).
    void WriteLineBreak(const char*);

    // Lines one at a time (LineByLine.h, a diff): each opened before its
    // first token, its runs on its band's background and its sign written as
    // text (a pasted diff reads as one where colours are dropped), and closed
    // with its line feed (nullptr for a last line without one), its run
    // closed. Text of a line that is not code goes in the band's own style.
    void OpenLine(const LineHead& head);
    void CloseLine(const char* lineFeed);
    void WriteLineText(const char* text, std::size_t size);

    // Blanks stay in whatever run they follow.
    bool BlanksAreQuietAfter(int) const { return true; }

    void Begin();
    // Closes the run still open and the block.
    void Finish();
    void ReadAhead() {}
    void Flush() {}

    // The character set (a clipboard's HTML carries no page around it) and
    // the generator comment before the block; a line feed after it.
    void WriteDocumentHead();
    void WriteDocumentTail();

private:
    static constexpr std::uint8_t kKeep = 0xFF;  // blanks
    static constexpr std::uint8_t kNone = 0xFE;  // no run open yet

    // The runs of a line on one band: by kind, of plain text, of the band's
    // own text, of each sign.
    struct BandKeys {
        std::array<std::uint8_t, kKindCount> kinds{};
        std::uint8_t plain = 0;
        std::uint8_t text = 0;
        std::uint8_t addedSign = 0, removedSign = 0, contextSign = 0;
    };

    void Switch(std::uint8_t key);
    void WriteText(const char* text, std::size_t size);
    std::uint8_t KeyFor(const Theme& theme, Style style, Rgb background);
    BandKeys KeysFor(const Theme& theme, LineBand band);

    OutputStream& out_;
    std::array<std::uint8_t, kKindCount> keys_{};   // those of the band in force
    std::vector<std::string> openings_;             // by key
    std::vector<std::string> closings_;             // by key
    std::uint8_t plain_ = 0;                        // the key of plain text
    std::array<BandKeys, kLineBandCount> bands_{};  // lines one at a time
    std::uint8_t bandText_ = 0;
    std::uint8_t current_ = kNone;
    std::string blockOpen_;
    // How the next blank is written: after text, as a space; where HTML
    // would collapse it (after a blank written as a space, at a line's
    // start), as a no-break space; a lone one at a line's start in a run of
    // its own.
    enum Blank : std::uint8_t { kSpace, kNoBreak, kLineStart };
    Blank blank_ = kLineStart;
};

}  // namespace kestrin
