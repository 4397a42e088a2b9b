// What the semantic lexer learns from clang about one source: the kind of
// each name it resolved and the code an #if leaves out, as byte ranges of
// the file exactly as clang read it (carriage returns and tabs included).
#pragma once

#include "NameKind.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrin::semantic {

struct NamedRange {
    std::uint32_t offset;  // clang's locations are 32-bit; so are these
    std::uint32_t length;
    NameKind kind;
};

struct ByteRange {
    std::uint32_t begin;
    std::uint32_t end;
};

struct SourceMeanings {
    std::vector<NamedRange> names;  // by offset, none overlapping
    // Whole lines that an #if, #ifdef or #elif leaves out, from the start of
    // the first to the start of the line of the directive that ends them;
    // by offset, none overlapping.
    std::vector<ByteRange> inactive;
    // Identifiers in compiled code outside preprocessor lines: how many
    // there are, and how many of them clang did not resolve.
    std::size_t identifiers = 0;
    std::size_t unresolved = 0;
    // clang's errors, formatted with file, line and column, the first few.
    std::vector<std::string> errors;
    std::size_t errorCount = 0;
};

}  // namespace kestrin::semantic
