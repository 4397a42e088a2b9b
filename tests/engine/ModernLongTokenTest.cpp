// The modern lexer's tokens longer than a record: handed on in pieces of at
// most kMaxTokenLength bytes, each of the kind of the token it is cut from,
// with nothing lost, wherever the cut falls (in an escape, in a raw string's
// closing delimiter, in a digit separator).
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace kestrin::testing {
namespace {

constexpr std::size_t kModernSizes[] = {kMaxTokenLength - 1, kMaxTokenLength, kMaxTokenLength + 1,
                                        3 * kTokenTextSize + 5};

// The text the tokens add up to (a line feed for each line break), checking
// that no token is over the limit.
std::string Joined(const std::vector<RefToken>& tokens) {
    std::string text;
    for (const RefToken& t : tokens) {
        EXPECT_LE(t.text.size(), static_cast<std::size_t>(kMaxTokenLength));
        if (t.result == LexResult::LineBreak) text += '\n';
        text += t.text;
    }
    return text;
}

// The kinds of the tokens, consecutive repeats merged: "str LB str".
std::string KindRuns(const std::vector<RefToken>& tokens) {
    std::string runs;
    std::string last;
    for (const RefToken& t : tokens) {
        const std::string kind = t.result == LexResult::LineBreak ? "LB"
                                 : t.result == LexResult::End     ? "END"
                                                                  : KindName(t.kind);
        if (kind == last && kind != "LB") continue;
        if (!runs.empty()) runs += ' ';
        runs += kind;
        last = kind;
    }
    return runs;
}

struct Long {
    std::string input;
    std::string kinds;  // KindRuns of its tokens
};

class ModernLongTokens : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ModernLongTokens, ComeInPiecesOfTheirKindWithNothingLost) {
    const std::size_t n = GetParam();
    const std::string x(n, 'x');
    std::string separated = "1";
    while (separated.size() < n) separated += "'1";
    std::string lines;  // raw string lines with false ends
    while (lines.size() < n) lines += lines.size() % 50 == 0 ? ")d\"\n" : "r";
    std::string rawKinds = "str";
    for (const char c : lines)
        if (c == '\n') rawKinds += " LB str";
    rawKinds += " sym END";
    const Long cases[] = {
        // A word cut into pieces is no keyword, even when its last piece is "int".
        {x + "int;", "id sym END"},
        {std::string(n, '7') + ";", "num sym END"},
        {separated + ";", "num sym END"},
        {"\"" + std::string(n, '<') + "\";", "str sym END"},
        {"\"" + x + "\"_" + x + ";", "str sym END"},
        // Unclosed: the last piece is broken.
        {"'" + x + "\nz", std::string(1 + n > kMaxTokenLength ? "ch " : "") + "brk LB id END"},
        {"R\"dd(" + lines + ")dd\";", rawKinds},
        {"// " + x + "\nz", "com LB id END"},
        {"/* " + x + " */z", "com id END"},
        {"#define " + x + "\nz", "pp LB id END"},
        {"a" + std::string(n, ' ') + "b", "id sp id END"},
    };
    for (const Long& c : cases) {
        const std::vector<RefToken> tokens = LexModern(c.input);
        EXPECT_EQ(Joined(tokens), c.input) << Escaped(c.input.substr(0, 40));
        EXPECT_EQ(KindRuns(tokens), c.kinds) << Escaped(c.input.substr(0, 40));
    }
}

// Only the last piece of a blank run that reaches a line feed is dropped, as
// in the classic lexer; a blank run in a comment the same.
TEST_P(ModernLongTokens, BlankRunReachingALineFeedDropsOnlyItsLastPiece) {
    const std::size_t n = GetParam();
    const std::size_t kept = (n - 1) / kMaxTokenLength * kMaxTokenLength;
    for (const std::string& before : {std::string("a"), std::string("// a"), std::string("#a")}) {
        const std::string input = before + std::string(n, ' ') + "\nb";
        EXPECT_EQ(Joined(LexModern(input)), before + std::string(kept, ' ') + "\nb") << before;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ModernLongTokens, ::testing::ValuesIn(kModernSizes));

// Every place a cut can fall near the limit: before a closing quote, inside
// an escape, inside ")delimiter\"", between a digit separator and its digit.
TEST(ModernLongTokens, CutsNeverSplitWhatBelongsTogether) {
    for (std::size_t pad = kMaxTokenLength - 24; pad <= kMaxTokenLength + 2; ++pad) {
        const std::string filler(pad, 'a');
        const std::string inputs[] = {
            "\"" + filler + "\\\"b\";",
            "'" + filler + "\\''",
            "R\"0123456789abcdef(" + filler + ")0123456789abcdef\"_s;",
            "1" + std::string(pad, '2') + "'3'4;",
            "/*" + filler + "*/;",
        };
        for (const std::string& input : inputs) {
            const std::vector<RefToken> tokens = LexModern(input);
            EXPECT_EQ(Joined(tokens), input) << "pad " << pad << ": " << Escaped(input.substr(0, 24));
            const std::string kinds = KindRuns(tokens);
            EXPECT_TRUE(kinds == "str sym END" || kinds == "ch END" || kinds == "num sym END" || kinds == "com sym END")
                << "pad " << pad << ": " << Escaped(input.substr(0, 24)) << " gives " << kinds;
        }
    }
}

// A backslash joins a line to the next when only blanks stand between it and
// the line feed, as many as fit in a record with it.
TEST(ModernLongTokens, BlanksAfterAJoiningBackslash) {
    const std::string joined = "\"a\\" + std::string(kMaxTokenLength - 1, ' ') + "\nb\"";
    EXPECT_EQ(KindRuns(LexModern(joined)), "str LB str END");
    const std::string tooMany = "\"a\\" + std::string(kMaxTokenLength, ' ') + "\nb\"";
    EXPECT_EQ(KindRuns(LexModern(tooMany)), "str brk LB id brk END");
    EXPECT_EQ(Joined(LexModern(tooMany)), tooMany);
}

}  // namespace
}  // namespace kestrin::testing
