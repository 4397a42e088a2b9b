// The lexers a conversion can use, by name, and what each makes of the source
// besides its tokens. The rows, each with its class, are in LexerRows.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kestrin {

// What a lexer is given for a tab: the conversion widens tabs before the
// lexer reads the source.
enum class TabRule : std::uint8_t {
    FourBlanks,  // exactly four blanks, wherever the tab stands
    TabStops,    // blanks up to the next multiple of the tab width (--tab-width)
};

struct LexerInfo {
    std::string_view name;         // as given to --lexer and kept in the settings
    std::string_view title;        // for lists shown to people
    std::string_view description;  // one line for --help
    TabRule tabs;
    // Colours names by what clang says they are: the converter and the window
    // parse the source with clang first and hand the lexer the result
    // (ConversionOptions::overlay).
    bool asksClang = false;
    // Knows raw strings: a piece of a source cut out of it may start inside one.
    bool rawStrings = false;
    std::size_t index = 0;  // its place in Lexers(): which of a format's conversions it takes

    // Whether the tab width can be chosen.
    bool TakesTabWidth() const { return tabs == TabRule::TabStops; }
};

// Every lexer, the default first.
std::span<const LexerInfo> Lexers();
const LexerInfo& DefaultLexer();
// nullptr when there is no lexer of that name.
const LexerInfo* FindLexer(std::string_view name);
// The names joined by ", ", for messages that list the valid ones.
std::string LexerNames();
// The names of the lexers that take a tab width, joined by ", " and " or ".
std::string TabWidthLexerNames();
// The names of the lexers that ask clang, joined by ", " and " or ".
std::string ClangLexerNames();
// The names of those that do not.
std::string NonClangLexerNames();

}  // namespace kestrin
