// clang's tokens of the main file, and which of them stand on preprocessor
// lines, as byte offsets of the file.
#pragma once

#include "ClangLibrary.h"
#include "SourceMeanings.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrin::semantic {

struct SourceToken {
    std::uint32_t offset;
    std::uint32_t length;
    CXTokenKind kind;
    bool onDirectiveLine = false;  // from the '#' to the end of its (joined) line
};

// Every token of the file, comments included, in order.
std::vector<SourceToken> TokensOf(const ClangLibrary& clang, CXTranslationUnit unit, CXFile file, std::uint32_t size);

// Marks the tokens of each preprocessor line and returns the lines' byte
// ranges, from the '#' to the line feed that ends them (a backslash before
// a line feed or a comment across one continues the line).
std::vector<ByteRange> MarkDirectives(std::vector<SourceToken>& tokens, std::string_view text);

// The index of the token that starts at offset, or tokens.size().
std::size_t TokenAt(const std::vector<SourceToken>& tokens, std::uint32_t offset);

}  // namespace kestrin::semantic
