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
    void WriteToken(int kind, const char* text, std::size_t size);
    // A line feed (at points at it): keeps the colour and ends bold.
    void WriteLineBreak(const char* at) { WriteToken(tkSpace, at, 1); }

    void Begin() {}
    // Closes the FONT element still open.
    void Finish();
    // Writes what is held back.
    void Flush() { pending_.Flush(out_); }

    // The user's header (line ends made LF) and the generator comment; the footer.
    void WriteDocumentHead();
    void WriteDocumentTail();

    Rgb FCurrentColor;          // the colour of the last FONT tag
    std::int32_t FCurrentBold;  // 1 bold, 0 plain, -1 no bold tag written yet

private:
    void WriteColorTag(Rgb color);

    OutputStream& out_;
    const ConversionOptions& options_;
    const Theme& theme_;
    PendingText pending_;
    bool fontOpen_ = false;
};

}  // namespace kestrin
