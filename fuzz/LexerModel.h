// An account of what the lexer hands on, written without the lexer, for
// checking that a conversion loses nothing. It follows only the contexts that
// decide whether a run of blanks and tabs is dropped: code, preprocessor
// lines and comments, where a run that reaches a line feed is dropped, and the
// two kinds of literal, where blanks are text. Token boundaries and kinds play
// no part in it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrin::fuzz {

// The longest token text. A longer blank run is handed on in pieces of this
// size, and only the last piece of a run that reaches a line feed is dropped.
inline constexpr std::size_t kModelPieceLength = 4095;

// What the lexer's tokens and line breaks add up to for input as the lexer
// reads it (without carriage returns): the input less the last piece of
// every dropped run, plus the line feed reported when the input ends inside
// a block comment.
std::string ExpectedLexerText(std::string_view input);

// What a conversion feeds the lexer: every carriage return removed and every
// tab widened to four blanks.
std::string ConversionLexerInput(std::string_view source);

}  // namespace kestrin::fuzz
