// Tokens longer than the record's text are handed on in pieces: nothing is
// written past the buffer, no byte is lost, and where a token's kind is known
// from its start every piece carries it, so the HTML is what an unbounded
// buffer would give.
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace kestrin::testing {
namespace {

constexpr int kSizes[] = {kMaxTokenLength, kMaxTokenLength + 1, kMaxTokenLength + 2, 3 * kTokenTextSize + 5};

struct Pieces {
    std::vector<RefToken> pieces;  // the consecutive tokens that make up the long one
    std::string joined;
};

// The tokens from index first on that have one of the kinds, in a row.
Pieces Collect(const std::vector<RefToken>& tokens, std::size_t first, std::initializer_list<TokenKind> kinds) {
    Pieces result;
    for (std::size_t i = first; i < tokens.size() && tokens[i].result == LexResult::Token &&
                                std::find(kinds.begin(), kinds.end(), tokens[i].kind) != kinds.end();
         ++i) {
        result.pieces.push_back(tokens[i]);
        result.joined += tokens[i].text;
    }
    return result;
}

void ExpectFullPiecesThenRest(const Pieces& p, std::size_t total) {
    ASSERT_EQ(p.pieces.size(), (total + kMaxTokenLength - 1) / kMaxTokenLength) << "total " << total;
    for (std::size_t i = 0; i + 1 < p.pieces.size(); ++i)
        EXPECT_EQ(p.pieces[i].text.size(), static_cast<std::size_t>(kMaxTokenLength)) << "piece " << i;
}

class LongTokens : public ::testing::TestWithParam<int> {};

TEST_P(LongTokens, IdentifierPiecesAreIdentifiersAndWriteAsOneWord) {
    const std::size_t n = GetParam();
    // Ends with a keyword so that a last piece of "int" would show if it were looked up.
    const std::string word = std::string(n - 3, 'x') + "int";
    const std::string input = word + " y";
    const std::vector<RefToken> tokens = Lex(input);
    const Pieces p = Collect(tokens, 0, {tkIdent, tkKeyword});
    ExpectFullPiecesThenRest(p, n);
    EXPECT_EQ(p.joined, word);
    for (const RefToken& piece : p.pieces) EXPECT_EQ(piece.kind, tkIdent);
    EXPECT_EQ(Fragment(input), "<FONT COLOR=#000000></B>" + input + "</FONT>");
    EXPECT_EQ(Render(tokens), Render(ReferenceLexer(input).All()));
}

TEST_P(LongTokens, NumberPiecesAreNumbers) {
    const std::size_t n = GetParam();
    const std::string input = std::string(n, '7') + ";";
    const Pieces p = Collect(Lex(input), 0, {tkNumber});
    ExpectFullPiecesThenRest(p, n);
    EXPECT_EQ(p.joined, std::string(n, '7'));
    EXPECT_EQ(Fragment(input),
              "<FONT COLOR=#FF00FF></B>" + std::string(n, '7') + "</FONT><FONT COLOR=#000000>;</FONT>");
}

TEST_P(LongTokens, BlankRunsInCodeAndCommentsAreKept) {
    const std::size_t n = GetParam();
    const std::string blanks(n, ' ');
    const std::pair<std::string, std::size_t> inputs[] = {
        {"a" + blanks + "b", 1}, {"/*" + blanks + "*/", 1}, {"#x" + blanks + "y", 2}};  // input, first blank token
    for (const auto& [input, first] : inputs) {
        const std::vector<RefToken> tokens = Lex(input);
        const Pieces p = Collect(tokens, first, {tkSpace});
        ExpectFullPiecesThenRest(p, n);
        EXPECT_TRUE(p.joined == blanks) << "blanks handed on: " << p.joined.size() << " of " << n;
        EXPECT_EQ(Render(tokens), Render(ReferenceLexer(input).All()));
    }
    EXPECT_EQ(Fragment("a" + blanks + "b"), "<FONT COLOR=#000000></B>a" + blanks + "b</FONT>");
}

TEST_P(LongTokens, BlankRunReachingALineFeedDropsOnlyItsLastPiece) {
    const std::size_t n = GetParam();
    const std::string input = Concat({"a", std::string(n, ' '), "\nb"});
    // An unbounded record would drop all n blanks; the full pieces have
    // already been handed on by the time the line feed decides.
    const std::size_t kept = (n - 1) / kMaxTokenLength * kMaxTokenLength;
    EXPECT_EQ(Fragment(input), Concat({"<FONT COLOR=#000000></B>a", std::string(kept, ' '), "\nb</FONT>"}));
    EXPECT_EQ(Render(Lex(input)), Render(ReferenceLexer(input).All()));
}

TEST_P(LongTokens, ClosedStringPiecesAreStringsAndWriteAsOneLiteral) {
    const std::size_t n = GetParam();
    const std::string literal = Concat({"\"", std::string(n - 2, '<'), "\""});
    const Pieces p = Collect(Lex(literal), 0, {tkString});
    ExpectFullPiecesThenRest(p, n);
    EXPECT_EQ(p.joined, literal);
    std::string escaped;
    for (std::size_t i = 0; i < n - 2; ++i) escaped += "&lt;";
    EXPECT_EQ(Fragment(literal), Concat({"<FONT COLOR=#FF8040><B>\"", escaped, "\"</FONT>"}));
}

TEST_P(LongTokens, StringCutByALineFeedEndsWithABrokenPiece) {
    const std::size_t n = GetParam();
    const std::string literal = Concat({"\"", std::string(n - 1, 's')});
    const std::vector<RefToken> tokens = Lex(literal + "\nx");
    const Pieces p = Collect(tokens, 0, {tkString, tkBroken});
    ExpectFullPiecesThenRest(p, n);
    EXPECT_EQ(p.joined, literal);
    for (std::size_t i = 0; i + 1 < p.pieces.size(); ++i) EXPECT_EQ(p.pieces[i].kind, tkString);
    EXPECT_EQ(p.pieces.back().kind, tkBroken);
    EXPECT_EQ(tokens[p.pieces.size()].result, LexResult::LineBreak);
}

TEST_P(LongTokens, CharacterLiteralOverManyLinesKeepsEveryByte) {
    const std::size_t n = GetParam();
    std::string body;
    while (body.size() < n - 2) body += body.size() % 7 == 6 ? '\n' : 'c';
    const std::string literal = "'" + body + "'";
    for (const std::string& input : {literal, literal.substr(0, literal.size() - 1)}) {
        const bool closed = input.size() == literal.size();
        const Pieces p = Collect(Lex(input), 0, {tkChar, tkBroken});
        ExpectFullPiecesThenRest(p, input.size());
        EXPECT_EQ(p.joined, input);
        for (std::size_t i = 0; i + 1 < p.pieces.size(); ++i) EXPECT_EQ(p.pieces[i].kind, tkChar);
        EXPECT_EQ(p.pieces.back().kind, closed ? tkChar : tkBroken);
    }
    EXPECT_EQ(Fragment(literal), "<FONT COLOR=#FF0000></B>" + literal + "</FONT>");
}

TEST_P(LongTokens, CommentAndPreprocessorWordsKeepTheirKind) {
    const std::size_t n = GetParam();
    const std::string word(n, 'w');
    EXPECT_EQ(Fragment("// " + word), "<FONT COLOR=#008000></B>// " + word + "</FONT><FONT COLOR=#000000></FONT>");
    EXPECT_EQ(Fragment("/* " + word + " */"), "<FONT COLOR=#008000></B>/* " + word + " */</FONT>");
    EXPECT_EQ(Fragment("#" + word), "<FONT COLOR=#008000></B>#" + word + "</FONT><FONT COLOR=#000000></FONT>");
}

INSTANTIATE_TEST_SUITE_P(Sizes, LongTokens, ::testing::ValuesIn(kSizes));

// A conversion joins plain code after an identifier into one token of at most
// a piece's length, passing over words that cannot be keywords. Where such a
// word crosses that length, it must not be cut: its end ("int" here) would be
// read as a word of its own, a keyword. Every shift of the word against the
// cut and the blocks the code is read in.
TEST(LongPlainCode, WordAcrossTheCutStaysWhole) {
    for (std::size_t wordEnd = kMaxTokenLength - 20; wordEnd < kMaxTokenLength + 70; ++wordEnd) {
        std::string input = "a";
        while (input.size() < wordEnd - 60) input += input.size() % 2 ? "+" : " ";
        input += std::string(60, 'X') + "int ;";
        EXPECT_EQ(Fragment(input), "<FONT COLOR=#000000></B>" + input + "</FONT>") << "word end " << wordEnd;
    }
}

// A conversion hands on a run of preprocessor lines, or of line comments, as
// one token, each line opening the same text again ("#", "//", after
// blanks or not). Wherever the cut falls in the run (in a line, in the
// blanks before its opener, between the two slashes), every byte keeps its
// kind and nothing is lost; the line after the run, which opens no text,
// is code again.
TEST(LongTextRuns, LinesThatOpenTheSameTextAgainKeepTheirKindAcrossTheCut) {
    ConversionOptions options;
    options.format = &FormatNamed("classes");
    for (std::size_t first = kMaxTokenLength - 40; first <= kMaxTokenLength; ++first) {
        std::string directives = "#" + std::string(first - 2, 'x') + "\n";
        std::string comments = "//" + std::string(first - 3, 'y') + "\n";
        for (int line = 0; line < 8; ++line) {
            directives += line % 2 ? "  # if A\n" : "#define B 1\n";
            comments += line % 2 ? "  //c\n" : "// d\n";
        }
        EXPECT_EQ(ConvertToFragment(directives + comments + "  *p;\n", options),
                  "<pre class=\"kn\">\n<span class=\"kn-pp\">" + directives + "</span><span class=\"kn-co\">" +
                      comments + "  </span>*p;\n</pre>")
            << "first line " << first;
    }
}

}  // namespace
}  // namespace kestrin::testing
