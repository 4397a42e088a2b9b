/*
 * Writes tokens as FONT and B tags around escaped text. A token's style goes through WriteStyle
 * before its text is written, and that compares it with the colour and boldness last written,
 * which the writer keeps between calls. Output therefore depends on the tokens before it, and
 * ResetStyle makes the next token independent of them.
 */
#include "HtmlWriter.h"

#include <algorithm>
#include <cstring>

namespace kestrin {

namespace {

// Matches no colour in kTokenStyles, so after a reset a token of any kind that sets a colour
// writes its tag.
constexpr std::int32_t kResetColor = 0x123456;
constexpr std::int32_t kResetBold = -1;

// Covers all 256 byte values, so a lookup by unsigned char needs no range check.
constexpr std::array<bool, 256> BuildSpecials() {
    std::array<bool, 256> specials{};
    specials['<'] = specials['>'] = specials['&'] = true;
    return specials;
}
constexpr std::array<bool, 256> kSpecial = BuildSpecials();
constexpr std::size_t kLongestEscape = 5;  // "&amp;"
constexpr std::size_t kShortToken = 16;

// Text is escaped in slices this long, so the room reserved for the worst
// case always fits in the output buffer.
constexpr std::size_t kSlice = OutputStream::kBufferSize / kLongestEscape / 2;

// Kinds made only of letters, digits, "_", ".", "-", blanks and tabs.
constexpr bool NeedsNoEscape(int kind) {
    return kind == tkSpace || kind == tkIdent || kind == tkKeyword || kind == tkNumber;
}

// Expects one of the three special characters: anything but "<" and ">" comes out as "&amp;".
// Returns the position after the escape.
char* PutEscape(char* p, char c) {
    switch (c) {
    case '<': std::memcpy(p, "&lt;", 4); return p + 4;
    case '>': std::memcpy(p, "&gt;", 4); return p + 4;
    default: std::memcpy(p, "&amp;", 5); return p + 5;
    }
}

void WriteEscaped(OutputStream& out, const char* text, std::size_t size) {
    while (size > 0) {
        const std::size_t slice = std::min(size, kSlice);
        // Room for the worst case, every byte an "&", lets the loop write without checking for
        // space.
        char* p = out.Reserve(slice * kLongestEscape);
        for (const char* const end = text + slice; text != end; ++text) {
            const char c = *text;
            if (kSpecial[static_cast<unsigned char>(c)])
                p = PutEscape(p, c);
            else
                *p++ = c;
        }
        // Only the bytes up to p count as written. The inner loop has already moved text on, so
        // only size is left to adjust.
        out.Commit(p);
        size -= slice;
    }
}

void WriteColorTag(OutputStream& out, std::int32_t color) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    char tag[] = "<FONT COLOR=#000000>";
    // The first digit sits at index 13, after "<FONT COLOR=#". Each digit is four bits, highest
    // first: for 0xFF8040, i = 2 shifts by 12 and gives "8".
    for (int i = 0; i < 6; ++i) tag[13 + i] = kHexDigits[(color >> (20 - 4 * i)) & 0xF];
    out.Write({tag, sizeof tag - 1});
}

}  // namespace

void HtmlWriter::ResetStyle() {
    FCurrentColor = kResetColor;
    FCurrentBold = kResetBold;
}

void HtmlWriter::WriteStyle(OutputStream& out, std::int32_t color, std::int32_t bold) {
    // A space after a string keeps colour 0xFF8040 and writes no colour tag, but its bold of 0
    // still writes "</B>".
    if (color != kKeepColor && color != FCurrentColor) {
        WriteColorTag(out, color);
        FCurrentColor = color;
    }
    if (bold != kKeepBold && bold != FCurrentBold) {
        out.Write(bold == 1 ? "<B>" : "</B>");
        FCurrentBold = bold;
    }
}

void HtmlWriter::WriteToken(OutputStream& out, std::string_view text, std::int32_t color, std::int32_t bold) {
    WriteStyle(out, color, bold);
    WriteEscaped(out, text.data(), text.size());
}

void HtmlWriter::WriteToken(OutputStream& out, const CToken& token) {
    const TokenStyle style = StyleOf(token.kind);
    WriteStyle(out, style.color, style.bold);
    const auto size = static_cast<std::size_t>(token.length);
    if (!NeedsNoEscape(token.kind)) {
        WriteEscaped(out, token.text, size);
    } else if (size <= kShortToken) {
        // Most tokens are short: one fixed-size copy (the record always has
        // room to read kShortToken bytes) instead of a call with a variable length.
        char* p = out.Reserve(kShortToken);
        // Copies 16 bytes whatever the size; for a 3-byte token the commit counts 3 and the next
        // write overwrites the rest.
        std::memcpy(p, token.text, kShortToken);
        out.Commit(p + size);
    } else {
        out.Write({token.text, size});
    }
}

void HtmlWriter::WriteLineBreak(OutputStream& out) {
    // FCurrentColor stays as it is, so a token of the same colour on the next line needs no new
    // tag.
    WriteStyle(out, kKeepColor, 0);
    out.Put('\n');
}

}  // namespace kestrin
