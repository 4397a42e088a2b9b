// A conversion hands a stretch of plain code on as one token, read a block at
// a time; what ends a stretch (a literal, a comment, a number, a keyword, a
// line feed that drops blanks or that a preprocessor line may follow) is
// told apart by its byte. Each of them, at every place across the first
// blocks, must leave every byte in the colour its own token gives it.
#include "StyledHtml.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace kestrin::testing {
namespace {

// What the tokens the lexer makes unjoined show: each byte in its kind's style.
StyledText StylesOfTokens(const LexerInfo& lexer, const std::string& source, const Theme& theme) {
    StyledText styled;
    for (const RefToken& token : LexWith(lexer, source)) {
        if (token.result == LexResult::End) break;
        if (token.result == LexResult::LineBreak) styled.Append("\n", kKeepColor, false);
        const Style style = theme.StyleOf(token.kind);
        styled.Append(token.text, style.color, style.bold);
    }
    return styled;
}

TEST(PlainStretch, WhatEndsItKeepsItsColourAtEveryPlaceOfABlock) {
    const char* const enders[] = {
        "\"s\"",      "'c'",       "/ 2",   "/* c */ x", "// c\nx",      "  \ny",     "\n#if X\ny",
        "\n  # x\ny", "\n\v# x\n", "12+",   "x1 9",      "int y",        "sizeof(x)", "u8\"s\"",
        "L'c'",       "a.5",       ".5e-3", "$x int",    "\xC3\xA9 int", "_x",
    };
    for (const std::string_view lexerName : {"classic", "modern"}) {
        const LexerInfo& lexer = LexerNamed(lexerName);
        ConversionOptions options;
        options.lexer = &lexer;
        for (const char* const ender : enders) {
            for (std::size_t at = 0; at < 72; ++at) {
                std::string source = "a";
                while (source.size() < at + 1) source += source.size() % 3 ? "+" : " ";
                source = source + ender + " b;\n";
                StyledText got;
                ASSERT_EQ(ReadStyledCode(ConvertToFragment(source, options), "font", *options.theme, got), "");
                EXPECT_EQ(FirstStyleDifference(got, StylesOfTokens(lexer, source, *options.theme)), "")
                    << lexerName << ": " << Escaped(source);
            }
        }
    }
}

}  // namespace
}  // namespace kestrin::testing
