// An account of what the modern lexer hands on, written without the lexer,
// for checking that a conversion loses nothing. It follows only what decides
// whether a run of blanks and tabs is dropped: whether the run stands in a
// literal (string, character, raw string; blanks are text there) or outside
// one (code, comments, preprocessor lines; a run that reaches a line feed is
// dropped), and so where literals, comments and preprocessor lines begin and
// end. Token boundaries and kinds play no part in it.
#pragma once

#include <string>
#include <string_view>

namespace kestrin::fuzz {

// What the modern lexer's tokens and line breaks add up to for input as the
// lexer reads it (no carriage returns): the input less the last piece of
// every dropped run (a run longer than 4095 bytes is handed on in pieces
// before the line feed decides).
std::string ExpectedModernText(std::string_view input);

// What a conversion feeds the modern lexer: every carriage return removed and
// every tab widened to the next multiple of tabWidth columns, a column being
// a byte that does not continue a UTF-8 sequence.
std::string ModernConversionInput(std::string_view source, int tabWidth);

}  // namespace kestrin::fuzz
