// The modern lexer's token streams for the inputs where C23 and C++23 differ
// from the classic table, and what it does at line ends, at the input's end
// and across buffer boundaries.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace kestrin::testing {
namespace {

// Each parameter pairs an input with its expected token stream as Render prints it; the suites
// below only group the cases by theme.
class ModernLexerCases : public ::testing::TestWithParam<LexCase> {};

// In the expected text, a kind stands before each quoted token, LB marks a line break ahead of the
// next line's tokens, and brk marks a literal that was not closed properly.
TEST_P(ModernLexerCases, GivesTheTokenStream) {
    const LexCase& c = GetParam();
    EXPECT_EQ(Render(LexModern(c.input)), c.expected) << "input: " << Escaped(c.input);
    // Read a byte at a time, the window is refilled before every token.
    EXPECT_EQ(Render(LexModern(c.input, 1)), c.expected) << "input: " << Escaped(c.input);
}

using namespace std::string_literals;

// A sign belongs to a number only right after e, E, p or P: "0x1e+1" is one token, while "1a+2"
// gives "1a", "+" and "2". An apostrophe belongs to it only when a digit, letter or underscore
// follows, so in "1'+'" the number ends at "1" and '+' is a character literal. A leading dot needs
// a digit after it, otherwise it is a symbol.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ModernLexerCases,
    ::testing::Values(
        // libstdc++'s simd_math.h: the separator opens no character literal.
        LexCase{"DigitSeparators", "0x8000'0000'0000'0000ull;\nint",
                "num'0x8000'0000'0000'0000ull' sym';' LB kw'int' END"},
        LexCase{"LeadingDot", ".5f+x", "num'.5f' sym'+' id'x' END"},
        LexCase{"ExponentSigns", "1e+10L 1E-3 0x1p-3 0x.8P+1",
                "num'1e+10L' sp' ' num'1E-3' sp' ' num'0x1p-3' sp' ' num'0x.8P+1' END"},
        LexCase{"HexWithESignIsOneNumber", "0x1e+1", "num'0x1e+1' END"},
        LexCase{"SignAfterOtherLetterSplits", "1a+2", "num'1a' sym'+' num'2' END"},
        LexCase{"BinaryAndSuffixes", "0b1010'1010 1uz 4ULL 12_km 1.5_km",
                "num'0b1010'1010' sp' ' num'1uz' sp' ' num'4ULL' sp' ' num'12_km' sp' ' num'1.5_km' END"},
        LexCase{"SeparatorBeforeUnderscore", "1'_a", "num'1'_a' END"},
        LexCase{"ApostropheAfterNumberOpensALiteral", "1'+'", "num'1' ch''+'' END"},
        LexCase{"DotsAreSymbols", "a...b .x", "id'a' sym'...' id'b' sp' ' sym'.' id'x' END"},
        LexCase{"MemberOfANumber", "1.f.x", "num'1.f.x' END"}),
    [](const ::testing::TestParamInfo<LexCase>& info) { return std::string(info.param.name); });

// Only u8, u, U and L join the literal; any other word before the quote stays an identifier. An
// unclosed literal takes the rest of its line, semicolon included, and the next line is code
// again. After a closed literal, a suffix that starts with an underscore keeps the character kind,
// but "sv" is an identifier, unlike after a string.
INSTANTIATE_TEST_SUITE_P(
    Characters, ModernLexerCases,
    ::testing::Values(
        LexCase{"Prefixes", "u8'a' u'b' U'c' L'd'", "ch'u8'a'' sp' ' ch'u'b'' sp' ' ch'U'c'' sp' ' ch'L'd'' END"},
        LexCase{"Escapes", "'\\'' '\\\\' '\\x41'", "ch''\\\\''' sp' ' ch''\\\\\\\\'' sp' ' ch''\\\\x41'' END"},
        LexCase{"UnclosedEndsAtTheLine", "'x + 1;\nint", "brk''x + 1;' LB kw'int' END"},
        LexCase{"UnclosedAtTheEnd", "'ab", "brk''ab' END"}, LexCase{"BackslashAtTheEnd", "'a\\", "brk''a\\\\' END"},
        LexCase{"Empty", "'' x", "brk'''' sp' ' id'x' END"},
        LexCase{"UserDefinedSuffix", "'x'_ch 'y'sv", "ch''x'' ch'_ch' sp' ' ch''y'' id'sv' END"},
        LexCase{"JoinedLine", "'a\\\nb'", "ch''a\\\\' LB ch'b'' END"},
        LexCase{"NotAPrefix", "x'a' R'b'", "id'x' ch''a'' sp' ' id'R' ch''b'' END"}),
    [](const ::testing::TestParamInfo<LexCase>& info) { return std::string(info.param.name); });

// A suffix counts only as a whole word: "sv" keeps the string kind, "svx" is an identifier. A
// backslash joins lines even with blanks after it, but an escaped backslash does not, so that
// string ends broken at the line feed. When the joined line is empty the literal ends there, and
// its first piece, already handed on, keeps the string kind.
INSTANTIATE_TEST_SUITE_P(
    Strings, ModernLexerCases,
    ::testing::Values(
        LexCase{"Prefixes", "u8\"a\" u\"b\" U\"c\" L\"d\"",
                "str'u8\"a\"' sp' ' str'u\"b\"' sp' ' str'U\"c\"' sp' ' str'L\"d\"' END"},
        LexCase{"StandardAndUnderscoreSuffixes", "\"a\"sv \"b\"s \"c\"_x \"d\"min",
                "str'\"a\"' str'sv' sp' ' str'\"b\"' str's' sp' ' str'\"c\"' str'_x' sp' ' str'\"d\"' str'min' END"},
        LexCase{"MacroAfterAStringIsNoSuffix", "\"%\"PRIu64 \"a\"svx",
                "str'\"%\"' id'PRIu64' sp' ' str'\"a\"' id'svx' END"},
        LexCase{"UnclosedEndsAtTheLine", "\"abc\nx", "brk'\"abc' LB id'x' END"},
        LexCase{"JoinedLine", "\"ab\\\ncd\" x", "str'\"ab\\\\' LB str'cd\"' sp' ' id'x' END"},
        LexCase{"JoinedLineWithBlanksAfterTheBackslash", "\"ab\\  \ncd\"", "str'\"ab\\\\  ' LB str'cd\"' END"},
        LexCase{"EscapedBackslashDoesNotJoin", "\"ab\\\\\ncd", "brk'\"ab\\\\\\\\' LB id'cd' END"},
        LexCase{"JoinedLineLeftEmptyEndsTheLiteral", "\"a\\\n\nx", "str'\"a\\\\' LB LB id'x' END"},
        LexCase{"CommentMarksInside", "\"/* // \"x", "str'\"/* // \"' id'x' END"},
        LexCase{"WordBeforeAQuote", "name\"a\" int\"b\"", "id'name' str'\"a\"' sp' ' kw'int' str'\"b\"' END"}),
    [](const ::testing::TestParamInfo<LexCase>& info) { return std::string(info.param.name); });

// A delimiter may have at most 16 characters. With 17, the broken token stops after the sixteenth,
// "g" is read as code, and the last quote opens a new unclosed string. Only the full delimiter
// between ")" and the quote closes the literal, so )x" does not end one opened with "xy". One left
// open at the end of input keeps the string kind instead of becoming broken.
INSTANTIATE_TEST_SUITE_P(
    RawStrings, ModernLexerCases,
    ::testing::Values(LexCase{"Plain", "R\"(a \"quoted\" \\n)\" x", "str'R\"(a \"quoted\" \\\\n)\"' sp' ' id'x' END"},
                      LexCase{"EveryPrefix", "LR\"(a)\"u8R\"(b)\"uR\"(c)\"UR\"(d)\"",
                              "str'LR\"(a)\"' str'u8R\"(b)\"' str'uR\"(c)\"' str'UR\"(d)\"' END"},
                      LexCase{"DelimiterWithFalseEnds", "R\"xy(a)\" )x\" )xy\"", "str'R\"xy(a)\" )x\" )xy\"' END"},
                      LexCase{"DelimiterOfQuotesAndPunctuation", "R\"'\"[(a)'\"[\"", "str'R\"'\"[(a)'\"[\"' END"},
                      LexCase{"LongestDelimiter", "R\"0123456789abcdef(a)0123456789abcdef\"",
                              "str'R\"0123456789abcdef(a)0123456789abcdef\"' END"},
                      LexCase{"DelimiterTooLong", "R\"0123456789abcdefg(a)\"",
                              "brk'R\"0123456789abcdef' id'g' sym'(' id'a' sym')' brk'\"' END"},
                      LexCase{"BlankInDelimiter", "R\"a b(x)\"",
                              "brk'R\"a' sp' ' id'b' sym'(' id'x' sym')' brk'\"' END"},
                      // Lines go on in string colour; blanks at their ends are text, comments and "#" are not seen.
                      LexCase{"OverLines", "R\"--(a  \n  # b //\n\n)--\"sv;",
                              "str'R\"--(a  ' LB str'  # b //' LB LB str')--\"' str'sv' sym';' END"},
                      LexCase{"UnclosedAtTheEnd", "R\"(a\nb", "str'R\"(a' LB str'b' END"}),
    [](const ::testing::TestParamInfo<LexCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Comments, ModernLexerCases,
    ::testing::Values(LexCase{"LineComment", "a // b  c  \nd", "id'a' sp' ' com'// b  c' LB id'd' END"},
                      LexCase{"LineCommentJoined", "// a \\\nb\nc", "com'// a \\\\' LB com'b' LB id'c' END"},
                      LexCase{"LineCommentJoinedWithBlanksAfterTheBackslash", "// a\\  \n b\nc",
                              "com'// a\\\\' LB sp' ' com'b' LB id'c' END"},
                      LexCase{"LineCommentAtTheEnd", "// a", "com'// a' END"},
                      LexCase{"BlockComment", "/* a  \n  b */x", "com'/* a' LB sp'  ' com'b */' id'x' END"},
                      LexCase{"BlockCommentStarsAndSlashes", "/*/ **/ /", "com'/*/ **/' sp' ' sym'/' END"},
                      LexCase{"BlockCommentUnclosed", "/* a\n", "com'/* a' LB END"},
                      LexCase{"SlashesAsSymbols", "a/=b/c", "id'a' sym'/=' id'b' sym'/' id'c' END"}),
    [](const ::testing::TestParamInfo<LexCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Preprocessor, ModernLexerCases,
    ::testing::Values(
        LexCase{"Include", "#include <a.h>\nx", "pp'#include <a.h>' LB id'x' END"},
        LexCase{"IndentedAndBlanksDropped", "  #  define X 1  \nx", "sp'  ' pp'#  define X 1' LB id'x' END"},
        LexCase{"LineComment", "#define X 1 // one\nx", "pp'#define X 1' sp' ' com'// one' LB id'x' END"},
        LexCase{"BlockCommentOverLinesKeepsTheLine", "#if A /* x\n y */ B\nz",
                "pp'#if A' sp' ' com'/* x' LB sp' ' com'y */' sp' ' pp'B' LB id'z' END"},
        LexCase{"QuotesHideCommentMarks", "#define S \"/*\" '//'\nx",
                "pp'#define S' sp' ' pp'\"/*\"' sp' ' pp''//'' LB id'x' END"},
        LexCase{"UnclosedQuoteEndsAtTheLine", "#error 'don't\nx", "pp'#error' sp' ' pp''don'' pp't' LB id'x' END"},
        LexCase{"DigitSeparatorsAreNoQuotes", "#if X > 1'000 // c\nx",
                "pp'#if X > 1'000' sp' ' com'// c' LB id'x' END"},
        LexCase{"Joined", "#define A \\\n  B\nC", "pp'#define A \\\\' LB sp'  ' pp'B' LB id'C' END"},
        LexCase{"JoinedWithBlanksAfterTheBackslash", "#define A \\  \nB\nC",
                "pp'#define A \\\\' LB pp'B' LB id'C' END"},
        LexCase{"JoinedLineComment", "#define A // x \\\n y\nC",
                "pp'#define A' sp' ' com'// x \\\\' LB sp' ' com'y' LB id'C' END"},
        LexCase{"HashAfterCode", "x # y", "id'x' sp' ' sym'#' sp' ' id'y' END"},
        LexCase{"HashAfterAComment", "/**/ #x", "com'/**/' sp' ' pp'#x' END"},
        LexCase{"HashAfterACommentFromTheLineBefore", "/*\n*/#x", "com'/*' LB com'*/' pp'#x' END"},
        LexCase{"HashAfterCodeAndAComment", "x /**/ #y", "id'x' sp' ' com'/**/' sp' ' sym'#' id'y' END"},
        LexCase{"HashAfterVerticalTab", "\v#x", "sp'\\x0B' pp'#x' END"}, LexCase{"AtTheEnd", "#if", "pp'#if' END"}),
    [](const ::testing::TestParamInfo<LexCase>& info) { return std::string(info.param.name); });

// "$" and bytes from 0x80 up are part of words, so "int$" is not the keyword "int". Neighbouring
// symbols form one token, as in "+=" or ";}". The s suffix on the NUL case gives the string its
// full length; a plain literal would end at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Code, ModernLexerCases,
    ::testing::Values(
        LexCase{"Empty", "", "END"},
        LexCase{
            "ModernKeywords", "constexpr nullptr char8_t _Bool and co_await",
            "kw'constexpr' sp' ' kw'nullptr' sp' ' kw'char8_t' sp' ' kw'_Bool' sp' ' kw'and' sp' ' kw'co_await' END"},
        LexCase{"SpecialIdentifiersAndClassicOnlyWords", "override final import module define xalloc",
                "id'override' sp' ' id'final' sp' ' id'import' sp' ' id'module' sp' ' id'define' sp' ' id'xalloc' END"},
        LexCase{"DollarAndUtf8InWords", "int$ int\xC3\xA9 $int", "id'int$' sp' ' id'int\\xC3\\xA9' sp' ' id'$int' END"},
        LexCase{"SymbolRuns", "a+=b;}", "id'a' sym'+=' id'b' sym';}' END"},
        LexCase{"BlanksBeforeLineFeedDropped", "a \t \nb", "id'a' LB id'b' END"},
        LexCase{"TabsKeptByCParser", "a\tb", "id'a' sp'\\x09' id'b' END"},
        LexCase{"CarriageReturnsVanish", "a\r\n\"b\r\"", "id'a' LB str'\"b\"' END"},
        LexCase{"VerticalTabAndFormFeed", "a\v\fb", "id'a' sp'\\x0B' sp'\\x0C' id'b' END"},
        LexCase{"NulBytesKept", "a\0b\"\0\"/*\0*/"s, "id'a' sym'\\x00' id'b' str'\"\\x00\"' com'/*\\x00*/' END"}),
    [](const ::testing::TestParamInfo<LexCase>& info) { return std::string(info.param.name); });

// The inputs stop inside different constructs, so the end must hold whichever one was open.
TEST(ModernLexer, KeepsReturningEndAfterEnd) {
    for (const char* input : {"", "x", "/* open", "#if", "\"open", "R\"(open", "// a", "'"}) {
        const std::vector<RefToken> tokens = LexModern(input, SIZE_MAX, 3);
        // Stops the test before size() - 4 could wrap around.
        ASSERT_GE(tokens.size(), 4u);
        for (std::size_t i = tokens.size() - 4; i < tokens.size(); ++i)
            EXPECT_EQ(tokens[i].result, LexResult::End) << "input: " << input << ", call " << i;
    }
}

// Random inputs of the bytes that matter, read in random chunks, give the
// tokens of the whole input read at once, and every token is within bounds.
TEST(ModernLexer, ChunkSizeChangesNothing) {
    // The s suffix keeps the trailing NUL in the alphabet.
    const std::string alphabet = "uR8L_ab09.eEp+-#/*\"'()\\ \t\n\v<;\x80\0"s;
    // A fixed seed repeats the same inputs on every run with the same standard library.
    std::mt19937 random(20261216);
    for (int round = 0; round < 400; ++round) {
        std::string input(std::uniform_int_distribution<int>(0, 300)(random), ' ');
        for (char& c : input) c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        const std::size_t chunk = std::uniform_int_distribution<std::size_t>(1, 17)(random);
        // The lexer is compared with itself, so this finds tokens that depend on where a read
        // ends, not tokens that are wrong in both runs.
        ASSERT_EQ(Render(LexModern(input, chunk)), Render(LexModern(input))) << "input: " << Escaped(input);
    }
}

}  // namespace
}  // namespace kestrin::testing
