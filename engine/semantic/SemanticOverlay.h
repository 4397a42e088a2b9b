// What clang said about a source, in the form the engine's semantic lexer
// takes it: kinds over byte ranges of the text as the lexers read it.
#pragma once

#include "KindOverlay.h"
#include "SourceMeanings.h"
#include "SourceNormalizer.h"

#include <string_view>

namespace kestrin::semantic {

// The names and the hidden lines of meanings, by offset, for the source raw
// read with these tabs. A name inside hidden lines goes with the lines.
KindOverlay OverlayOf(const SourceMeanings& meanings, std::string_view raw, TabExpansion tabs);

}  // namespace kestrin::semantic
