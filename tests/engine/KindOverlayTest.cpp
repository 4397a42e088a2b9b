#include "KindOverlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin {
namespace {

using enum LexResult;

struct Piece {
    LexResult result;
    TokenKind kind;
    std::string text;
    friend bool operator==(const Piece&, const Piece&) = default;
};

void PrintTo(const Piece& piece, std::ostream* out) {
    *out << "{" << static_cast<int>(piece.result) << ", " << int{piece.kind} << ", \"" << piece.text << "\"}";
}

// The tokens laid end to end over one text, a line feed before each that
// comes with a line break, and each cut at the ranges.
std::vector<Piece> Cut(const std::vector<Piece>& tokens, const KindOverlay& overlay) {
    std::string text;
    for (const Piece& token : tokens) text += (token.result == LineBreak ? "\n" : "") + token.text;
    OverlayCutter cutter(overlay);
    std::vector<Piece> pieces;
    std::uint64_t offset = 0;
    for (const Piece& token : tokens) {
        if (token.result == LineBreak) ++offset;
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
        {Token, tkKeyword, "struct "}, {Token, tkIdent, "Point p = Make(1);"}, {LineBreak, tkIdent, ""}};
    // "Point" at 7..12, "Make" at 17..21.
    EXPECT_EQ(Cut(tokens, {{7, 12, kType}, {17, 21, kType}}), (std::vector<Piece>{{Token, tkKeyword, "struct "},
                                                                                  {Token, kType, "Point"},
                                                                                  {Token, tkIdent, " p = "},
                                                                                  {Token, kType, "Make"},
                                                                                  {Token, tkIdent, "(1);"},
                                                                                  {LineBreak, tkIdent, ""}}));
    EXPECT_EQ(Cut(tokens, {}), tokens) << "no ranges: every token whole";
    // Blanks alone between two names are blanks, which writers keep in the
    // colour around them (a run of nothing but blanks is one editors drop).
    EXPECT_EQ(Cut({{Token, tkIdent, "T  value_;"}}, {{0, 1, kType}, {3, 9, kType}}),
              (std::vector<Piece>{
                  {Token, kType, "T"}, {Token, tkSpace, "  "}, {Token, kType, "value_"}, {Token, tkIdent, ";"}}));
}

TEST(KindOverlay, RangesOverManyTokensAndLineBreaksTakeThemAll) {
    // "a\n  int b;\n\nc": the second and third lines are off, from the start
    // of the second (2) to the start of the fourth (12).
    const std::vector<Piece> tokens = {
        {Token, tkIdent, "a"},      {LineBreak, tkSpace, "  "},  // the indentation after the line feed
        {Token, tkKeyword, "int "}, {Token, tkIdent, "b;"},     {LineBreak, tkIdent, ""},
        {LineBreak, tkIdent, ""},   {Token, tkIdent, "c"}};
    EXPECT_EQ(Cut(tokens, {{2, 12, kOffKind}}),
              (std::vector<Piece>{{Token, tkIdent, "a"},
                                  {LineBreak, kOffKind, "  "},
                                  {Token, kOffKind, "int "},
                                  {Token, kOffKind, "b;"},
                                  {LineBreak, kOffKind, ""},  // an empty token in a range takes its kind
                                  {LineBreak, tkIdent, ""},
                                  {Token, tkIdent, "c"}}));
}

TEST(KindOverlay, ALineBreakGoesWithTheFirstPieceOnly) {
    const std::vector<Piece> tokens = {{LineBreak, tkPreproc, "#define LIMIT 3"}};
    EXPECT_EQ(
        Cut(tokens, {{9, 14, kType}}),  // after the line feed
        (std::vector<Piece>{{LineBreak, tkPreproc, "#define "}, {Token, kType, "LIMIT"}, {Token, tkPreproc, " 3"}}));
    EXPECT_EQ(Cut(tokens, {{1, 6, kOffKind}, {6, 16, kType}}),
              (std::vector<Piece>{{LineBreak, kOffKind, "#defi"}, {Token, kType, "ne LIMIT 3"}}))
        << "ranges end to end";
}

}  // namespace
}  // namespace kestrin
