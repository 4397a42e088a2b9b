#include "TestSupport.h"

#include "Formats.h"
#include "Lexers.h"

#include <gtest/gtest.h>

#include <random>

namespace kestrin::testing {
namespace {

class LexerCases : public ::testing::TestWithParam<LexCase> {};

TEST_P(LexerCases, GivesTheTokenStream) {
    const LexCase& c = GetParam();
    EXPECT_EQ(Render(Lex(c.input)), c.expected) << "input: " << Escaped(c.input);
    // The literal transcription of the state table agrees.
    EXPECT_EQ(Render(ReferenceLexer(c.input).All()), c.expected) << "input: " << Escaped(c.input);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Lexer, LexerCases,
    ::testing::Values(
        LexCase{"Empty", "", "END"}, LexCase{"KeywordAndIdentifier", "int main", "kw'int' sp' ' id'main' END"},
        LexCase{"BlanksBeforeLineFeedDropped", "a  \nb", "id'a' LB id'b' END"},
        LexCase{"SlashWithBlanks", "a / b", "id'a' sp' ' sym'/' sp' ' id'b' END"},
        LexCase{"SlashWithout", "a/b", "id'a' sym'/' id'b' END"},
        LexCase{"BlockComment", "/* x  y */", "com'/*' sp' ' com'x' sp'  ' com'y' sp' ' com'*/' END"},
        LexCase{"BlockCommentOverLines", "/* a\nb */", "com'/*' sp' ' com'a' LB com'b' sp' ' com'*/' END"},
        LexCase{"TwoStarsAndSlash", "/* **/", "com'/*' sp' ' com'*' com'*/' END"},
        LexCase{"BlockCommentNeverClosed", "/* a", "com'/*' sp' ' com'a' LB:brk END"},
        LexCase{"LineCommentWithoutLineFeed", "// a", "com'//' sp' ' com'a' brk'' END"},
        LexCase{"LineCommentEndsAtLineFeed", "// a\\\nb", "com'//' sp' ' com'a' com'\\\\' LB id'b' END"},
        LexCase{"Include", "#include <stdio.h>", "pp'#' pp'include' sp' ' pp'<' pp'stdio' pp'.' pp'h' pp'>' id'' END"},
        LexCase{"IndentedHash", "  #  define X 1", "sp'  ' pp'#' sp'  ' pp'define' sp' ' pp'X' sp' ' pp'1' id'' END"},
        LexCase{"HashInsideLine", "x # y", "id'x' sp' ' sym'#' sp' ' id'y' END"},
        LexCase{"HashAfterComment", "/**/#x", "com'/*' com'*/' sym'#' id'x' END"},
        LexCase{"HashAfterVerticalTab", "\v#x", "sp'\\x0B' pp'#' pp'x' id'' END"},
        LexCase{"ContinuedPreprocessorLine", "#define A \\\n  B",
                "pp'#' pp'define' sp' ' pp'A' sp' ' pp'\\\\' LB sp'  ' pp'B' id'' END"},
        LexCase{"BlankAfterBackslashEndsLine", "#define A \\ \n  B",
                "pp'#' pp'define' sp' ' pp'A' sp' ' pp'\\\\' LB sp'  ' id'B' END"},
        LexCase{"PreprocessorAtEnd", "#if", "pp'#' pp'if' id'' END"},
        LexCase{"QuotesAndSlashesInPreprocessorLine", "#x \"a\" //",
                "pp'#' pp'x' sp' ' pp'\"' pp'a' pp'\"' sp' ' pp'/' pp'/' id'' END"},
        LexCase{"StringWithEscapedQuote", "\"a\\\"b\" x", "str'\"a\\\\\"b\"' sp' ' id'x' END"},
        LexCase{"StringCutByLineFeed", "\"abc\nd", "brk'\"abc' LB id'd' END"},
        LexCase{"StringBackslashLineFeed", "\"ab\\\nc", "str'\"ab\\\\' LB id'c' END"},
        LexCase{"StringEndsWithBackslash", "\"ab\\", "brk'\"ab\\\\' END"},
        LexCase{"CharEscapedApostrophe", "'\\''", "ch''\\\\''' END"},
        LexCase{"CharRunsOverLineFeed", "'ab\nc'", "ch''ab\\nc'' END"},
        LexCase{"CharBackslashLineFeed", "'a\\\nb", "ch''a\\\\' LB id'b' END"},
        LexCase{"CharEndsWithBackslash", "'ab\\", "brk''ab\\\\' END"}, LexCase{"CharCutByEnd", "'ab", "brk''ab' END"},
        LexCase{"KoreanInCode", "\xB0\xA1", "sym'\\xB0' sym'\\xA1' END"},
        LexCase{"KoreanTrailLetter",
                "\xB0"
                "Abc",
                "sym'\\xB0' id'Abc' END"},
        LexCase{"KoreanInString", "\"\xB0\xA1\"", "str'\"\\xB0\\xA1\"' END"},
        LexCase{"KoreanInComment", "// \xB0\xA1", "com'//' sp' ' com'\\xB0' com'\\xA1' brk'' END"},
        LexCase{"Numbers", "0x1F 1.5e-3 12abc", "num'0x1F' sp' ' num'1.5e-3' sp' ' num'12abc' END"},
        LexCase{"PlusExponentSplits", "1e+5", "num'1e' sym'+' num'5' END"},
        LexCase{"LeadingDot", ".5", "sym'.' num'5' END"},
        LexCase{"VerticalTabAndFormFeed", "a\v\fb", "id'a' sp'\\x0B' sp'\\x0C' id'b' END"},
        LexCase{"FormFeedInsideBlankRun", "  \f  \n", "sp'  ' sp'\\x0C' LB END"},
        LexCase{"FormFeedInComment", "/*\f*/", "com'/*' com'\\x0C' com'*/' END"},
        LexCase{"NulBytesKept", "a\0b\"\0\""s, "id'a' sym'\\x00' id'b' str'\"\\x00\"' END"},
        LexCase{"KeywordsFromBothLists", "volatile xalloc define Int",
                "kw'volatile' sp' ' kw'xalloc' sp' ' kw'define' sp' ' id'Int' END"}),
    [](const ::testing::TestParamInfo<LexCase>& info) { return std::string(info.param.name); });

// Carriage returns are gone before a lexer reads: a file with CR LF line
// ends, or with stray carriage returns, gives the tokens of the same file
// without them and converts exactly as it does, with either lexer and in
// every format. So a backslash before CR LF carries a preprocessor line on,
// and "1e" CR "-5" is one number.
TEST(Lexer, CarriageReturnsAreGoneBeforeItReads) {
    const LexCase cases[] = {
        {"CarriageReturnsVanish", "a\r\nb", "id'a' LB id'b' END"},
        {"InsideAString", "\"a\r\nb", "brk'\"a' LB id'b' END"},
        {"BackslashBeforeCrLf", "#define A \\\r\n  B",
         "pp'#' pp'define' sp' ' pp'A' sp' ' pp'\\\\' LB sp'  ' pp'B' id'' END"},
        {"BeforeAMinus", "1e\r-5", "num'1e-5' END"},
        {"AloneAndDoubled", "a\rb\r\r\n/*\r*/", "id'ab' LB com'/*' com'*/' END"},
    };
    for (const LexCase& c : cases) {
        const std::string without = WithoutCarriageReturns(c.input);
        EXPECT_EQ(Render(Lex(c.input)), c.expected) << c.name;
        EXPECT_EQ(Render(ReferenceLexer(without).All()), c.expected) << c.name;
        for (const LexerInfo& lexer : Lexers()) {
            for (const FormatInfo& format : Formats()) {
                ConversionOptions options;
                options.lexer = &lexer;
                options.format = &format;
                EXPECT_EQ(ConvertToDocument(c.input, options), ConvertToDocument(without, options))
                    << c.name << ", " << lexer.name << ", " << format.name;
            }
        }
    }
}

TEST(Lexer, KeepsReturningEndAfterEnd) {
    for (const char* input : {"", "x", "/* open", "#if", "\"open"}) {
        const std::vector<RefToken> tokens = Lex(input, SIZE_MAX, 3);
        ASSERT_GE(tokens.size(), 4u);
        for (std::size_t i = tokens.size() - 4; i < tokens.size(); ++i)
            EXPECT_EQ(tokens[i].result, LexResult::End) << "input: " << input << ", call " << i;
    }
}

// Inputs that put the lexer's look-backs ("#" at a line start, "-" after an
// exponent, a backslash before a line feed) and its push-backs on every
// possible buffer boundary.
TEST(Lexer, AgreesWithTheStateTableAcrossBufferBoundaries) {
    const std::string tricky =
        "  #define X(a) \\\n   a##b /* c */\n#if 1e-5\r\n \t#x\n x # y\n\"s\\\"\\\n'c\n\\'d'"
        "1E-2e-3 /* ** / */ // q \\\n#\n\v#z\f\r#w\n";
    const std::string expected = Render(ReferenceLexer(WithoutCarriageReturns(tricky)).All());
    for (const std::size_t chunk : {1u, 2u, 3u, 5u, 64u * 1024u}) {
        EXPECT_EQ(Render(Lex(tricky, chunk)), expected) << "chunk " << chunk;
    }
}

// The window moves its bytes to the front only when it runs out of room, a
// few times in some 370 KB; long blank runs put a "#" far from the word before
// it on its line, and a backslash and its line feed far apart.
TEST(Lexer, AgreesWithTheStateTableWhereTheWindowMoves) {
    std::string input;
    for (int i = 0; i < 40; ++i) {
        input += "x" + std::string(9000 + 37 * i, ' ') + "# y\n";
        input += "#define z \\" + std::string(100 + i, ' ') + "\n  #\n";
    }
    const std::string expected = Render(ReferenceLexer(input).All());
    for (const std::size_t chunk : {1u, 7u, 64u * 1024u})
        EXPECT_EQ(Render(Lex(input, chunk)), expected) << "chunk " << chunk;
}

TEST(Lexer, AgreesWithTheStateTableOnRandomInput) {
    // Bytes that mean something to some state, plus a few that mean nothing
    // (and carriage returns, which the lexer never sees).
    const std::string alphabet = "ab_Ee09.-+#/*\"'\\ \t\n\r\v\f<>&;\x80\xB0\0"s;
    std::mt19937 random(20261215);
    for (int round = 0; round < 400; ++round) {
        std::string input(std::uniform_int_distribution<int>(0, 300)(random), ' ');
        for (char& c : input) c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        const std::size_t chunk = std::uniform_int_distribution<std::size_t>(1, 17)(random);
        ASSERT_EQ(Render(Lex(input, chunk)), Render(ReferenceLexer(WithoutCarriageReturns(input)).All()))
            << "input: " << Escaped(input) << " chunk " << chunk;
    }
}

}  // namespace
}  // namespace kestrin::testing
