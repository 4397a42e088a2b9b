#include "PasteFormat.h"

#include "DocumentDefaults.h"
#include "LightGround.h"
#include "SpanMarkup.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kestrin {

namespace {

// The spelling the font pickers of editors know. A run's own font is the
// generic family alone: an editor that keeps fonts from a list of its own
// (Quill) keeps that one.
constexpr const char* kFontFamily = "font-family:'Courier New',Courier,monospace";

// Editors built on ProseMirror read this attribute as the mark of HTML that
// is already rich text (ProseMirror writes it on what it copies): the text
// is taken as it is, blanks kept, and Markdown paste rules (Tiptap's, which
// would read the asterisks of "a * b" or "/* */" as italics) are not run
// over it. "0 0 -1 []": a slice open at neither end, inside one wrapper (the
// div), with no context.
constexpr const char* kRichTextMark = "data-pm-slice=\"0 0 -1 []\" ";

// A lone blank at a line's start, in a run of its own: Trix re-renders what
// it takes and keeps a line's first blank only where a run starts with it
// (elsewhere HTML collapses it after the line break), and italics show
// nothing on a blank.
constexpr char kLoneBlank[] = "<i>&nbsp;</i>";
constexpr std::size_t kLoneBlankSize = sizeof kLoneBlank - 1;
// The most a byte becomes, over any stretch: 6 ("&nbsp;"), 17 for a line
// feed and a lone blank after it ("<br>" and the lone blank), and the lone
// blank alone at a slice's start.
constexpr std::size_t kRoomPerByte = 9;
// Written in slices this long, so that the room for the worst case always
// fits in the output buffer.
constexpr std::size_t kSlice = 4096;
static_assert(kSlice * kRoomPerByte + kLoneBlankSize <= OutputStream::kBufferSize);

constexpr std::array<bool, 256> BuildSpecialBytes() {
    std::array<bool, 256> special{};
    special['<'] = special['>'] = special['&'] = special[' '] = special['\n'] = true;
    return special;
}
constexpr std::array<bool, 256> kSpecial = BuildSpecialBytes();

char* Put(char* out, const char* text, std::size_t size) {
    std::memcpy(out, text, size);
    return out + size;
}

}  // namespace

PasteFormat::PasteFormat(OutputStream& out, const ConversionOptions& options) : out_(out) {
    const Theme& theme = *options.theme;
    bands_[0] = KeysFor(theme, LineBand::kNone);
    if (options.LinesApart())
        for (int band = 1; band < kLineBandCount; ++band)
            bands_[static_cast<std::size_t>(band)] = KeysFor(theme, static_cast<LineBand>(band));
    keys_ = bands_[0].kinds;
    plain_ = bands_[0].plain;
    const std::string colors =
        "color:" + HexColor(theme.foreground) + ";background-color:" + HexColor(theme.background);
    blockOpen_ = std::string("<div ") + kRichTextMark + "style=\"" + kFontFamily +
                 ";font-size:" + std::to_string(options.fontSize) + "pt;" + colors +
                 ";padding:6px 8px;white-space:pre-wrap\"><samp style=\"" + kFontFamily + ";" + colors + "\">";
}

std::uint8_t PasteFormat::KeyFor(const Theme& theme, Style style, Rgb background) {
    const std::string fallback = HexColor(ColorForLightGround(theme, style.color));
    std::string opening = "<font color=\"" + fallback + "\">" + (style.bold ? "<b>" : "") +
                          "<span style=\"font-family:monospace;color:" + HexColor(style.color) +
                          ";background-color:" + HexColor(background) + "\">";
    const auto found = std::find(openings_.begin(), openings_.end(), opening);
    if (found != openings_.end()) return static_cast<std::uint8_t>(found - openings_.begin());
    openings_.push_back(std::move(opening));
    closings_.push_back(style.bold ? "</span></b></font>" : "</span></font>");
    return static_cast<std::uint8_t>(openings_.size() - 1);
}

PasteFormat::BandKeys PasteFormat::KeysFor(const Theme& theme, LineBand band) {
    const Rgb background = band == LineBand::kMarked    ? theme.marked.background
                           : band == LineBand::kAdded   ? theme.added.background
                           : band == LineBand::kRemoved ? theme.removed.background
                           : IsHeader(band)             ? theme.header.background
                                                        : theme.background;
    BandKeys keys;
    keys.plain = KeyFor(theme, {theme.foreground, false}, background);
    for (int kind = 0; kind < kKindCount; ++kind) {
        const Style style = theme.StyleOf(kind);
        keys.kinds[static_cast<std::size_t>(kind)] =
            style.color == kKeepColor ? kKeep : KeyFor(theme, style, background);
    }
    keys.text = band == LineBand::kFileHeader   ? KeyFor(theme, theme.fileHeader, background)
                : band == LineBand::kHunkHeader ? KeyFor(theme, theme.hunkHeader, background)
                                                : keys.plain;
    if (band == LineBand::kNone || band == LineBand::kAdded || band == LineBand::kRemoved) {
        keys.addedSign = KeyFor(theme, theme.addedSign, background);
        keys.removedSign = KeyFor(theme, theme.removedSign, background);
        keys.contextSign = keys.plain;
    }
    return keys;
}

void PasteFormat::Switch(std::uint8_t key) {
    if (current_ != kNone) out_.Write(closings_[current_]);
    out_.Write(openings_[key]);
    current_ = key;
}

// "<", ">" and "&" escaped, a line feed as BR, and a blank that HTML would
// collapse (one at a line's start or after another) as a no-break space:
// blanks alternate between the two, so the text still breaks at them.
void PasteFormat::WriteText(const char* text, std::size_t size) {
    const char* const last = text + size;
    while (size > 0) {
        const std::size_t slice = std::min(size, kSlice);
        char* out = out_.Reserve(slice * kRoomPerByte + kLoneBlankSize);
        for (const char* end = text + slice; text != end; ++text) {
            const char c = *text;
            if (!kSpecial[static_cast<unsigned char>(c)]) {
                *out++ = c;
                blank_ = kSpace;
                continue;
            }
            switch (c) {
            case '<':
                out = Put(out, "&lt;", 4);
                blank_ = kSpace;
                break;
            case '>':
                out = Put(out, "&gt;", 4);
                blank_ = kSpace;
                break;
            case '&':
                out = Put(out, "&amp;", 5);
                blank_ = kSpace;
                break;
            case '\n':
                out = Put(out, "<br>", 4);
                blank_ = kLineStart;
                break;
            default:  // a blank
                if (blank_ == kSpace) {
                    *out++ = ' ';
                    blank_ = kNoBreak;
                } else {
                    // Where the text ends here, what follows is another token's.
                    const bool lone = blank_ == kLineStart && (text + 1 == last || text[1] != ' ');
                    out = lone ? Put(out, kLoneBlank, kLoneBlankSize) : Put(out, "&nbsp;", 6);
                    blank_ = kSpace;
                }
                break;
            }
        }
        out_.Commit(out);
        size -= slice;
    }
}

void PasteFormat::WriteLineBreak(const char*) {
    out_.Write("<br>");
    blank_ = kLineStart;
}

void PasteFormat::OpenLine(const LineHead& head) {
    const BandKeys& band = bands_[static_cast<std::size_t>(head.band)];
    keys_ = band.kinds;
    plain_ = band.plain;
    bandText_ = band.text;
    if (head.sign == 0) return;
    Switch(head.sign == '+' ? band.addedSign : head.sign == '-' ? band.removedSign : band.contextSign);
    WriteText(&head.sign, 1);
}

void PasteFormat::CloseLine(const char* lineFeed) {
    if (current_ != kNone) out_.Write(closings_[current_]);
    current_ = kNone;
    if (lineFeed != nullptr) WriteLineBreak(lineFeed);
}

void PasteFormat::WriteLineText(const char* text, std::size_t size) {
    if (size == 0) return;
    if (current_ != bandText_) Switch(bandText_);
    WriteText(text, size);
}

void PasteFormat::Begin() {
    out_.Write(blockOpen_);
    blank_ = kLineStart;
}

void PasteFormat::Finish() {
    if (current_ != kNone) out_.Write(closings_[current_]);
    current_ = kNone;
    out_.Write("</samp></div>");
}

void PasteFormat::WriteDocumentHead() {
    out_.Write("<meta charset=\"utf-8\">");
    out_.Write(kGeneratorComment);
    out_.Write("\n");
}

void PasteFormat::WriteDocumentTail() { out_.Write("\n"); }

}  // namespace kestrin
