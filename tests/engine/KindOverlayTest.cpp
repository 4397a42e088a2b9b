#include "KindOverlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin {
namespace {

struct Piece {
    GetResult result;
    TokenKind kind;
    std::string text;
    friend bool operator==(const Piece&, const Piece&) = default;
};

void PrintTo(const Piece& piece, std::ostream* out) {
    *out << "{" << piece.result << ", " << int{piece.kind} << ", \"" << piece.text << "\"}";
}

// The tokens laid end to end over one text, a line feed before each that
// comes with a line break, and each cut at the ranges.
std::vector<Piece> Cut(const std::vector<Piece>& tokens, const KindOverlay& overlay) {
    std::string text;
    for (const Piece& token : tokens) text += (token.result == grLineBreak ? "\n" : "") + token.text;
    OverlayCutter cutter(overlay);
    std::vector<Piece> pieces;
    std::uint64_t offset = 0;
    for (const Piece& token : tokens) {
        if (token.result == grLineBreak) ++offset;
        const char* begin = text.data() + offset;
        cutter.Take({token.result, token.kind, begin, begin + token.text.size(), nullptr}, offset);
        for (TokenSpan piece; cutter.Next(piece);)
            pieces.push_back({piece.result, piece.kind, std::string(piece.begin, piece.end)});
        offset += token.text.size();
    }
    return pieces;
}

constexpr auto kType = static_cast<TokenKind>(200);
constexpr auto kOffKind = static_cast<TokenKind>(201);

TEST(KindOverlay, NamesAreCutOutOfPlainCodeAndTheRestKeepsItsKind) {
    const std::vector<Piece> tokens = {
        {grToken, tkKeyword, "struct "}, {grToken, tkIdent, "Point p = Make(1);"}, {grLineBreak, tkIdent, ""}};
    // "Point" at 7..12, "Make" at 17..21.
    EXPECT_EQ(Cut(tokens, {{7, 12, kType}, {17, 21, kType}}),
              (std::vector<Piece>{{grToken, tkKeyword, "struct "},
                                  {grToken, kType, "Point"},
                                  {grToken, tkIdent, " p = "},
                                  {grToken, kType, "Make"},
                                  {grToken, tkIdent, "(1);"},
                                  {grLineBreak, tkIdent, ""}}));
    EXPECT_EQ(Cut(tokens, {}), tokens) << "no ranges: every token whole";
    // Blanks alone between two names are blanks, which writers keep in the
    // colour around them (a run of nothing but blanks is one editors drop).
    EXPECT_EQ(Cut({{grToken, tkIdent, "T  value_;"}}, {{0, 1, kType}, {3, 9, kType}}),
              (std::vector<Piece>{{grToken, kType, "T"},
                                  {grToken, tkSpace, "  "},
                                  {grToken, kType, "value_"},
                                  {grToken, tkIdent, ";"}}));
}

TEST(KindOverlay, RangesOverManyTokensAndLineBreaksTakeThemAll) {
    // "a\n  int b;\n\nc": the second and third lines are off, from the start
    // of the second (2) to the start of the fourth (12).
    const std::vector<Piece> tokens = {{grToken, tkIdent, "a"},
                                       {grLineBreak, tkSpace, "  "},  // the indentation after the line feed
                                       {grToken, tkKeyword, "int "},
                                       {grToken, tkIdent, "b;"},
                                       {grLineBreak, tkIdent, ""},
                                       {grLineBreak, tkIdent, ""},
                                       {grToken, tkIdent, "c"}};
    EXPECT_EQ(Cut(tokens, {{2, 12, kOffKind}}),
              (std::vector<Piece>{{grToken, tkIdent, "a"},
                                  {grLineBreak, kOffKind, "  "},
                                  {grToken, kOffKind, "int "},
                                  {grToken, kOffKind, "b;"},
                                  {grLineBreak, kOffKind, ""},  // an empty token in a range takes its kind
                                  {grLineBreak, tkIdent, ""},
                                  {grToken, tkIdent, "c"}}));
}

TEST(KindOverlay, ALineBreakGoesWithTheFirstPieceOnly) {
    const std::vector<Piece> tokens = {{grLineBreak, tkPreproc, "#define LIMIT 3"}};
    EXPECT_EQ(Cut(tokens, {{9, 14, kType}}),  // after the line feed
              (std::vector<Piece>{{grLineBreak, tkPreproc, "#define "},
                                  {grToken, kType, "LIMIT"},
                                  {grToken, tkPreproc, " 3"}}));
    EXPECT_EQ(Cut(tokens, {{1, 6, kOffKind}, {6, 16, kType}}),
              (std::vector<Piece>{{grLineBreak, kOffKind, "#defi"}, {grToken, kType, "ne LIMIT 3"}}))
        << "ranges end to end";
}

}  // namespace
}  // namespace kestrin
