// A conversion: the coloured code alone (a fragment) or the whole document
// (the format's head, the generator comment, the code, the format's tail).
#pragma once

#include "ByteStreams.h"
#include "ConversionOptions.h"
#include "OutputStream.h"

#include <string>
#include <string_view>

namespace kestrin {

// Read the source to its end (carriage returns removed, tabs expanded) and
// write its coloured code, or the whole document, then flush out. Throw
// std::invalid_argument with CheckOptions' sentence when the options do not
// go together, and what source and out throw.
void WriteFragment(ByteSource& source, OutputStream& out, const ConversionOptions& options = {});
void WriteDocument(ByteSource& source, OutputStream& out, const ConversionOptions& options = {});

// The same for a source held in memory.
std::string ConvertToFragment(std::string_view source, const ConversionOptions& options = {});
std::string ConvertToDocument(std::string_view source, const ConversionOptions& options = {});

}  // namespace kestrin
