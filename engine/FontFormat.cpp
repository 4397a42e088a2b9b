/*
 * Writes coloured code with FONT and B tags that are worked out in advance. A table made from the
 * theme's styles lists the states the markup can be in (colour and bold) and, for each kind, the
 * tags to write and the state that follows. The constructor fetches it and starts in state 0, the
 * reset state. OpenLine and CloseLine wrap a line in its band, and Finish ends the code; each
 * flushes the text held back before it writes a tag.
 */
#include "FontFormat.h"

#include "DocumentDefaults.h"
#include "SpanMarkup.h"
#include "TextTransforms.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace kestrin {

namespace {

// No theme uses it, so the first colour always writes a tag.
constexpr Rgb kResetColor = 0x123456;
// Equal to neither false nor true, so from the reset state each kind writes a bold tag, opening or
// closing.
constexpr std::int32_t kResetBold = -1;

}  // namespace

FontFormat::FontFormat(OutputStream& out, const ConversionOptions& options)
    : out_(out),
      options_(options),
      theme_(*options.theme),
      table_(TableFor(theme_)),
      states_(table_->states),
      transitions_(table_->transitions) {
    Enter(0);
    if (!options.LinesApart()) return;
    // Band 0 is left out: its tag stays empty, which tells OpenLine that there is no element to
    // close later.
    for (int band = 1; band < kLineBandCount; ++band)
        bandTags_[static_cast<std::size_t>(band)] =
            "<SPAN STYLE=\"" + BandDeclarations(theme_, static_cast<LineBand>(band), false) + "\">";
    const auto sign = [&](char c) { return "<SPAN STYLE=\"" + SignDeclarations(theme_, c) + "\">" + c + "</SPAN>"; };
    addedSign_ = sign('+');
    removedSign_ = sign('-');
    contextSign_ = sign(' ');
    // Blanks from the reset state: no colour yet, and bold known to be off.
    lineStart_ = transitions_[tkSpace].next;
}

std::shared_ptr<const FontFormat::StateTable> FontFormat::TableFor(const Theme& theme) {
    // Keyed by what the table is made of: the style of each kind.
    std::vector<std::pair<Rgb, bool>> styles;
    for (int kind = 0; kind < kKindCount; ++kind)
        styles.emplace_back(theme.StyleOf(kind).color, theme.StyleOf(kind).bold);
    // Themes with equal styles share one table, kept until the program ends. The lock is held
    // while a table is built, so another thread waits and gets it finished.
    static std::mutex mutex;
    static std::map<std::vector<std::pair<Rgb, bool>>, std::shared_ptr<const StateTable>> tables;
    std::lock_guard lock(mutex);
    std::shared_ptr<const StateTable>& table = tables[styles];
    if (table == nullptr) {
        auto built = std::make_shared<StateTable>();
        built->Build(theme);
        table = std::move(built);
    }
    return table;
}

// Every state reachable from the reset one, and the transitions between them.
void FontFormat::StateTable::Build(const Theme& theme) {
    const auto find = [&](Rgb color, int bold) {
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i].color == color && states[i].bold == bold) return i;
        states.push_back({color, static_cast<std::int8_t>(bold), 0});
        return states.size() - 1;
    };
    find(kResetColor, kResetBold);
    for (std::size_t from = 0; from < states.size(); ++from) {  // grows as new states are found
        for (int kind = 0; kind < kKindCount; ++kind) {
            // A copy, because find may add to states and so move its elements.
            const State state = states[from];
            const Style style = theme.StyleOf(kind);
            Transition transition{};
            std::string tags;
            Rgb color = state.color;
            if (style.color != kKeepColor && style.color != state.color) {
                if (state.color != kResetColor) tags += "</FONT>";
                static constexpr char kHexDigits[] = "0123456789ABCDEF";
                char tag[] = "<FONT COLOR=#000000>";
                // The highest digit comes first: for 0xFF8000, i = 0 shifts by 20 and gives F, i =
                // 2 shifts by 12 and gives 8.
                for (int i = 0; i < 6; ++i) tag[13 + i] = kHexDigits[(style.color >> (20 - 4 * i)) & 0xF];
                tags.append(tag, sizeof tag - 1);
                color = style.color;
            }
            if (style.bold != state.bold) tags += style.bold ? "<B>" : "</B>";
            // At most 31 characters, which transition.tags must hold: 7 to close the old FONT, 20
            // to open the new one and 4 to end bold.
            std::copy(tags.begin(), tags.end(), transition.tags);
            transition.length = static_cast<std::uint8_t>(tags.size());
            transition.next = static_cast<std::uint8_t>(find(color, style.bold));
            if (transitions.size() < (from + 1) * kKindCount) transitions.resize((from + 1) * kKindCount);
            transitions[from * kKindCount + static_cast<std::size_t>(kind)] = transition;
        }
    }
    // A kind's bit is set when it writes no tags from this state. Colour and bold are then both
    // unchanged, so the state stays the same as well. One bit for each kind in an unsigned value
    // limits kKindCount to 32.
    for (std::size_t i = 0; i < states.size(); ++i)
        for (int kind = 0; kind < kKindCount; ++kind)
            if (transitions[i * kKindCount + static_cast<std::size_t>(kind)].length == 0) states[i].quiet |= 1u << kind;
    // The table is complete and no longer moves.
    for (Transition& transition : transitions) {
        transition.nextQuiet = states[transition.next].quiet;
        transition.nextRow = &transitions[transition.next * kKindCount];
    }
}

void FontFormat::Finish() {
    Flush();
    if (states_[state_].color != kResetColor) out_.Write("</FONT>");
    Enter(0);
}

void FontFormat::OpenLine(const LineHead& head) {
    Flush();
    const std::string& tag = bandTags_[static_cast<std::size_t>(head.band)];
    out_.Write(tag);
    inBand_ = !tag.empty();
    if (head.sign != 0) out_.Write(head.sign == '+' ? addedSign_ : head.sign == '-' ? removedSign_ : contextSign_);
    Enter(lineStart_);
}

void FontFormat::CloseLine(const char* lineFeed) {
    Flush();
    const State& state = states_[state_];
    // The line's own tags are closed before the band's element ends, so that they do not reach
    // across it into the next line.
    if (state.bold == 1) out_.Write("</B>");
    if (state.color != kResetColor) out_.Write("</FONT>");
    // The line feed inside the band's element: the band is the whole line.
    if (lineFeed != nullptr) out_.Write("\n");
    if (inBand_) out_.Write("</SPAN>");
    inBand_ = false;
    Enter(lineStart_);
}

void FontFormat::WriteDocumentHead() {
    // A header given in the options is used even if it is empty; the default is built only when
    // none is given.
    out_.Write(NormalizeLineEnds(options_.header ? *options_.header : DefaultHeader(theme_, options_.fontSize)));
    out_.Write(kGeneratorComment);
}

void FontFormat::WriteDocumentTail() {
    out_.Write(NormalizeLineEnds(options_.footer ? *options_.footer : std::string(kDefaultFooter)));
}

}  // namespace kestrin
