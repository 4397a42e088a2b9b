// The FONT-tag format: a colour tag only when the colour changes, a bold tag
// only when boldness changes, and the text with "<", ">" and "&" escaped.
// Each FONT element is closed before the next one opens and after the last
// token, so a browser never nests them: however many colour changes a page
// has, every character shows its own colour.
#pragma once

#include "ConversionOptions.h"
#include "EscapedText.h"
#include "OutputStream.h"
#include "Theme.h"
#include "TokenKinds.h"

#include <array>
#include <string>
#include <vector>

#include <cstddef>
#include <cstdint>

namespace kestrin {

class FontFormat {
public:
    FontFormat(OutputStream& out, const ConversionOptions& options);

    // Forgets the last style written, so the next token writes both tags.
    void ResetStyle();

    // A token's text in its kind's colour and boldness. The text must stay in
    // place until Flush().
    void WriteToken(int kind, const char* text, std::size_t size) {
        const int row = KindIndex(kind);
        if (quiet_ >> row & 1)
            pending_.Add(out_, text, size);
        else
            WriteStyled(row, text, size);
    }
    // A line feed (at points at it): keeps the colour and ends bold.
    void WriteLineBreak(const char* at) { WriteToken(tkSpace, at, 1); }

    // Blanks after a token of this kind write no tag: the colour stays, and
    // they end bold, which only a bold kind has on.
    bool BlanksAreQuietAfter(int kind) const { return !theme_.StyleOf(kind).bold; }

    void Begin() {}
    // Closes the FONT element still open.
    void Finish();
    // The texts given from now on are followed by kReadAhead readable bytes.
    void ReadAhead() { pending_.ReadAhead(); }
    // Writes what is held back.
    void Flush() { pending_.Flush(out_); }

    // The user's header (line ends made LF) and the generator comment; the footer.
    void WriteDocumentHead();
    void WriteDocumentTail();

    Rgb FCurrentColor;          // the colour of the last FONT tag
    std::int32_t FCurrentBold;  // 1 bold, 0 plain, -1 no bold tag written yet

private:
    // The theme's colours are numbered; a slot stands for one of them.
    static constexpr std::uint8_t kKeepSlot = 0xFF;  // blanks: keep the colour in force
    struct KindStyle {
        std::uint8_t slot;
        std::int8_t bold;
    };

    void WriteStyled(int kind, const char* text, std::size_t size);
    // The kinds whose tokens need no tag after a tag of slot and bold.
    std::uint16_t QuietKinds(std::size_t slot, int bold) const;

    OutputStream& out_;
    const ConversionOptions& options_;
    const Theme& theme_;
    PendingText pending_;
    bool fontOpen_ = false;
    std::array<KindStyle, kKindCount> kinds_{};
    std::vector<Rgb> colors_;           // by slot; the last is the reset value, which no kind has
    std::vector<std::string> colorTags_;  // "<FONT COLOR=#RRGGBB>" by slot
    std::vector<std::uint16_t> quietAfter_;  // QuietKinds for each slot and bold, made once
    std::size_t slot_ = 0;
    // A bit per kind whose tokens need no tag in the current style: most
    // tokens, which then cost a test and a pointer move.
    std::uint16_t quiet_ = 0;
};

}  // namespace kestrin
