#include "FontFormat.h"

#include "DocumentDefaults.h"
#include "TextTransforms.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>
#include <stdexcept>
#include <string>

namespace kestrin {

namespace {

// No theme uses it, so the first colour always writes a tag.
constexpr Rgb kResetColor = FontFormat::kNoColorYet;
constexpr std::int32_t kResetBold = -1;

}  // namespace

FontFormat::FontFormat(OutputStream& out, const ConversionOptions& options)
    : out_(out), options_(options), theme_(*options.theme), table_(TableFor(theme_)), states_(table_->states),
      transitions_(table_->transitions) {
    ResetStyle();
}

std::shared_ptr<const FontFormat::StateTable> FontFormat::TableFor(const Theme& theme) {
    // Keyed by what the table is made of, the style of each kind.
    std::vector<std::pair<Rgb, bool>> styles;
    for (int kind = 0; kind < kKindCount; ++kind) styles.emplace_back(theme.StyleOf(kind).color, theme.StyleOf(kind).bold);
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

std::size_t FontFormat::StateTable::Find(Rgb color, int bold) {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].color == color && states[i].bold == bold) return i;
    states.push_back({color, static_cast<std::int8_t>(bold), 0});
    return states.size() - 1;
}

// Every state reachable from the reset one, from the unknown one and from
// each style's colour, and the transitions between them.
void FontFormat::StateTable::Build(const Theme& theme) {
    const auto find = [&](Rgb color, int bold) { return Find(color, bold); };
    find(kResetColor, kResetBold);
    find(kResetColor, 0);
    find(kResetColor, 1);
    find(kUnknownColor, 0);
    for (int kind = 0; kind < kKindCount; ++kind)
        if (const Rgb color = theme.StyleOf(kind).color; color != kKeepColor) {
            find(color, 0);
            find(color, 1);
        }
    for (std::size_t from = 0; from < states.size(); ++from) {  // grows as new states are found
        for (int kind = 0; kind < kKindCount; ++kind) {
            const State state = states[from];
            const Style style = theme.StyleOf(kind);
            Transition transition{};
            std::string tags;
            Rgb color = state.color;
            if (style.color != kKeepColor && style.color != state.color) {
                if (state.color != kResetColor) tags += "</FONT>";
                static constexpr char kHexDigits[] = "0123456789ABCDEF";
                char tag[] = "<FONT COLOR=#000000>";
                for (int i = 0; i < 6; ++i) tag[13 + i] = kHexDigits[(style.color >> (20 - 4 * i)) & 0xF];
                tags.append(tag, sizeof tag - 1);
                color = style.color;
            }
            if (style.bold != state.bold) tags += style.bold ? "<B>" : "</B>";
            std::copy(tags.begin(), tags.end(), transition.tags);
            transition.length = static_cast<std::uint8_t>(tags.size());
            transition.next = static_cast<std::uint8_t>(find(color, style.bold));
            if (transitions.size() < (from + 1) * kKindCount) transitions.resize((from + 1) * kKindCount);
            transitions[from * kKindCount + static_cast<std::size_t>(kind)] = transition;
        }
    }
    for (std::size_t i = 0; i < states.size(); ++i)
        for (int kind = 0; kind < kKindCount; ++kind)
            if (transitions[i * kKindCount + static_cast<std::size_t>(kind)].length == 0)
                states[i].quiet |= 1u << kind;
}

void FontFormat::Enter(std::size_t state) {
    state_ = state;
    quiet_ = states_[state].quiet;
    FCurrentColor = states_[state].color;
    FCurrentBold = states_[state].bold;
}

void FontFormat::ResetStyle() {
    Enter(0);
    first_ = {};
}

void FontFormat::StartAt(const Boundary& boundary, std::uint64_t) {
    Flush();
    std::size_t state = 0;
    while (state < states_.size() && (states_[state].color != boundary.color || states_[state].bold != boundary.bold))
        ++state;
    // Every colour of the theme with either boldness is among the states.
    if (state == states_.size()) throw std::logic_error("FontFormat: no state for the boundary");
    Enter(state);
    first_ = {};
}

void FontFormat::FitFirstChange(std::string& written, const FirstChange& change, const Boundary& before) {
    constexpr std::size_t kClose = 7;  // "</FONT>"
    constexpr std::size_t kOpen = 20;  // "<FONT COLOR=#RRGGBB>"
    if (change.color == kUnknownColor) return;  // no colour tag: the colour before runs through
    if (change.color == before.color)
        written.erase(change.offset, kClose + kOpen);
    else if (before.color == kResetColor)  // no FONT open yet: nothing to close
        written.erase(change.offset, kClose);
}

void FontFormat::WriteStyled(int kind, const char* text, std::size_t size) {
    const Transition& transition = transitions_[state_ * kKindCount + static_cast<std::size_t>(kind)];
    if (transition.length > 0) {
        Flush();
        if (const Rgb color = theme_.StyleOf(kind).color; FCurrentColor == kUnknownColor && color != kKeepColor)
            first_ = {out_.Written(), color};
        // A fixed-size copy: the room is there, and only the tags' length counts.
        char* const room = out_.Reserve(kLongestTags);
        std::memcpy(room, transition.tags, kLongestTags);
        out_.Commit(room + transition.length);
    }
    Enter(transition.next);
    pending_.Add(out_, text, size);
}

void FontFormat::Finish() {
    Flush();
    if (FCurrentColor != kResetColor) out_.Write("</FONT>");
    Enter(0);
}

void FontFormat::WriteDocumentHead() {
    out_.Write(NormalizeLineEnds(options_.header ? *options_.header : DefaultHeader(theme_)));
    out_.Write(kGeneratorComment);
}

void FontFormat::WriteDocumentTail() {
    out_.Write(NormalizeLineEnds(options_.footer ? *options_.footer : std::string(kDefaultFooter)));
}

}  // namespace kestrin
