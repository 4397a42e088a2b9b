#include "FontFormat.h"

#include "DocumentDefaults.h"
#include "TextTransforms.h"

#include <algorithm>

namespace kestrin {

namespace {

// No theme uses it, so the first colour always writes a tag.
constexpr Rgb kResetColor = 0x123456;
constexpr std::int32_t kResetBold = -1;

}  // namespace

FontFormat::FontFormat(OutputStream& out, const ConversionOptions& options)
    : out_(out), options_(options), theme_(*options.theme) {
    for (int kind = 0; kind < kKindCount; ++kind) {
        const Style style = theme_.StyleOf(kind);
        KindStyle& row = kinds_[static_cast<std::size_t>(kind)];
        row.bold = style.bold ? 1 : 0;
        row.slot = kKeepSlot;
        if (style.color == kKeepColor) continue;
        const auto found = std::find(colors_.begin(), colors_.end(), style.color);
        row.slot = static_cast<std::uint8_t>(found - colors_.begin());
        if (found == colors_.end()) colors_.push_back(style.color);
    }
    colors_.push_back(kResetColor);
    for (const Rgb color : colors_) {
        static constexpr char kHexDigits[] = "0123456789ABCDEF";
        char tag[] = "<FONT COLOR=#000000>";
        for (int i = 0; i < 6; ++i) tag[13 + i] = kHexDigits[(color >> (20 - 4 * i)) & 0xF];
        colorTags_.emplace_back(tag, sizeof tag - 1);
    }
    for (std::size_t slot = 0; slot < colors_.size(); ++slot)
        for (const int bold : {-1, 0, 1}) quietAfter_.push_back(QuietKinds(slot, bold));
    ResetStyle();
}

std::uint16_t FontFormat::QuietKinds(std::size_t slot, int bold) const {
    std::uint16_t quiet = 0;
    for (int kind = 0; kind < kKindCount; ++kind) {
        const KindStyle& row = kinds_[static_cast<std::size_t>(kind)];
        if ((row.slot == kKeepSlot || row.slot == slot) && row.bold == bold) quiet |= std::uint16_t(1u << kind);
    }
    return quiet;
}

void FontFormat::ResetStyle() {
    slot_ = colors_.size() - 1;
    FCurrentColor = kResetColor;
    FCurrentBold = kResetBold;
    quiet_ = quietAfter_[slot_ * 3 + static_cast<std::size_t>(FCurrentBold + 1)];
}

void FontFormat::WriteStyled(int kind, const char* text, std::size_t size) {
    const KindStyle& style = kinds_[static_cast<std::size_t>(kind)];
    if (style.slot != kKeepSlot && style.slot != slot_) {
        Flush();
        if (fontOpen_) out_.Write("</FONT>");
        out_.Write(colorTags_[style.slot]);
        slot_ = style.slot;
        FCurrentColor = colors_[slot_];
        fontOpen_ = true;
    }
    if (style.bold != FCurrentBold) {
        Flush();
        out_.Write(style.bold ? "<B>" : "</B>");
        FCurrentBold = style.bold;
    }
    quiet_ = quietAfter_[slot_ * 3 + static_cast<std::size_t>(FCurrentBold + 1)];
    pending_.Add(out_, text, size);
}

void FontFormat::Finish() {
    Flush();
    if (fontOpen_) out_.Write("</FONT>");
    fontOpen_ = false;
}

void FontFormat::WriteDocumentHead() {
    out_.Write(NormalizeLineEnds(options_.header ? *options_.header : DefaultHeader(theme_)));
    out_.Write(kGeneratorComment);
}

void FontFormat::WriteDocumentTail() {
    out_.Write(NormalizeLineEnds(options_.footer ? *options_.footer : std::string(kDefaultFooter)));
}

}  // namespace kestrin
