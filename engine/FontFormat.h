// The FONT-tag format: a colour tag only when the colour changes, a bold tag
// only when boldness changes, and the text with "<", ">" and "&" escaped.
// Each FONT element is closed before the next one opens and after the last
// token, so a browser never nests them: however many colour changes a page
// has, every character shows its own colour.
#pragma once

#include "ConversionOptions.h"
#include "EscapedText.h"
#include "KindTable.h"
#include "LineBand.h"
#include "OutputStream.h"
#include "Theme.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kestrin {

class FontFormat {
public:
    FontFormat(OutputStream& out, const ConversionOptions& options);

    // A token's text in its kind's colour and boldness. The text must stay in
    // place until Flush().
    // Forced inline: the token loop calls it for every token, and other callers
    // (lines apart, diffs) would otherwise make the compiler leave it a call.
    [[gnu::always_inline]] void WriteToken(int kind, const char* text, std::size_t size) {
        // Kinds outside the table have no quiet bit and take the slow path.
        if (quiet_ >> (static_cast<unsigned>(kind) & 31u) & 1u)
            pending_.Add(out_, text, size);
        else
            WriteStyled(KindIndex(kind), text, size);
    }
    // A line feed (at points at it): keeps the colour and ends bold.
    [[gnu::always_inline]] void WriteLineBreak(const char* at) { WriteToken(tkSpace, at, 1); }

    // Lines one at a time (LineByLine.h, a diff): each opened before its
    // first token, in a SPAN on its band's background with its sign, and
    // closed with its line feed (nullptr for a last line without one), every
    // element closed. Text of a line that is not code goes in the band's style.
    void OpenLine(const LineHead& head);
    void CloseLine(const char* lineFeed);
    void WriteLineText(const char* text, std::size_t size) { pending_.Add(out_, text, size); }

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

private:
    // The style in force is one of a few states: a colour of the theme (or
    // none yet) and a boldness (or none yet). For each state and kind the
    // tags a token writes, and the state and quiet kinds after them, are
    // worked out once.
    static constexpr std::size_t kLongestTags = 32;  // "</FONT><FONT COLOR=#RRGGBB></B>"
    static_assert(kLongestTags <= escaping::kMostRoomAfter, "reserved with the escaped text (FlushReserving)");
    // What a token needs next is in its transition, so that a change of
    // style looks up nothing else.
    struct Transition {
        char tags[kLongestTags];
        std::uint8_t length;
        std::uint8_t next;          // state after the tags
        std::uint32_t nextQuiet;    // its quiet kinds
        const Transition* nextRow;  // its transitions, by kind
    };
    struct State {
        Rgb color;
        std::int8_t bold;
        std::uint32_t quiet;  // a bit per kind whose tokens write no tag in this state
    };

    struct StateTable {
        std::vector<State> states;            // the first is the reset state
        std::vector<Transition> transitions;  // by state, then kind
        void Build(const Theme& theme);
    };
    // Worked out once per set of styles and shared, so that converting a few
    // lines (a window typing along, a test) does not pay for it each time.
    static std::shared_ptr<const StateTable> TableFor(const Theme& theme);
    void WriteStyled(int kind, const char* text, std::size_t size);
    void Enter(std::size_t state);
    void Follow(const Transition& transition);

    OutputStream& out_;
    const ConversionOptions& options_;
    const Theme& theme_;
    PendingText pending_;
    const std::shared_ptr<const StateTable> table_;
    const std::vector<State>& states_;
    const std::vector<Transition>& transitions_;
    std::size_t state_ = 0;
    const Transition* row_ = nullptr;  // the transitions of state_, by kind
    // Lines one at a time: the SPAN each band opens (none for kNone), the
    // elements of the signs, and the state a line starts in (no colour, not bold).
    std::array<std::string, kLineBandCount> bandTags_;
    std::string addedSign_, removedSign_, contextSign_;
    std::size_t lineStart_ = 0;
    bool inBand_ = false;
    // A bit per kind whose tokens need no tag in the current style: most
    // tokens, which then cost a test and a pointer move.
    std::uint32_t quiet_ = 0;
};

// Inline: this runs at every change of colour, where a call's entry and exit
// would cost about as much as writing the tags.
inline void FontFormat::Enter(std::size_t state) {
    state_ = state;
    quiet_ = states_[state].quiet;
    row_ = &transitions_[state * kKindCount];
}

inline void FontFormat::Follow(const Transition& transition) {
    state_ = transition.next;
    quiet_ = transition.nextQuiet;
    row_ = transition.nextRow;
}

// Forced inline: with more than one caller (the lines-apart and diff paths
// call WriteToken too) the compiler would otherwise make it a call in the
// token loop of every conversion.
[[gnu::always_inline]] inline void FontFormat::WriteStyled(int kind, const char* text, std::size_t size) {
    const Transition& transition = row_[kind];
    if (transition.length > 0) {
        // A fixed-size copy: the room is there, and only the tags' length counts.
        char* const room = pending_.FlushReserving(out_, kLongestTags);
        std::memcpy(room, transition.tags, kLongestTags);
        out_.Commit(room + transition.length);
    }
    Follow(transition);
    pending_.Add(out_, text, size);
}

}  // namespace kestrin
