#include "FontFormat.h"

#include "DocumentDefaults.h"
#include "TextTransforms.h"

namespace kestrin {

namespace {

// No theme uses it, so the first colour always writes a tag.
constexpr Rgb kResetColor = 0x123456;
constexpr std::int32_t kResetBold = -1;

}  // namespace

FontFormat::FontFormat(OutputStream& out, const ConversionOptions& options)
    : out_(out), options_(options), theme_(*options.theme) {
    ResetStyle();
}

void FontFormat::ResetStyle() {
    FCurrentColor = kResetColor;
    FCurrentBold = kResetBold;
}

void FontFormat::WriteToken(int kind, const char* text, std::size_t size) {
    const Style style = theme_.StyleOf(kind);
    if (style.color != kKeepColor && style.color != FCurrentColor) {
        Flush();
        if (fontOpen_) out_.Write("</FONT>");
        WriteColorTag(style.color);
        FCurrentColor = style.color;
        fontOpen_ = true;
    }
    if (style.bold != FCurrentBold) {
        Flush();
        out_.Write(style.bold ? "<B>" : "</B>");
        FCurrentBold = style.bold;
    }
    pending_.Add(out_, text, size);
}

void FontFormat::Finish() {
    Flush();
    if (fontOpen_) out_.Write("</FONT>");
    fontOpen_ = false;
}

void FontFormat::WriteColorTag(Rgb color) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    char tag[] = "<FONT COLOR=#000000>";
    for (int i = 0; i < 6; ++i) tag[13 + i] = kHexDigits[(color >> (20 - 4 * i)) & 0xF];
    out_.Write({tag, sizeof tag - 1});
}

void FontFormat::WriteDocumentHead() {
    out_.Write(NormalizeLineEnds(options_.header ? *options_.header : DefaultHeader(theme_)));
    out_.Write(kGeneratorComment);
}

void FontFormat::WriteDocumentTail() {
    out_.Write(NormalizeLineEnds(options_.footer ? *options_.footer : std::string(kDefaultFooter)));
}

}  // namespace kestrin
