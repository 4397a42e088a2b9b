// One run of the converter: source in, document (or fragment) out.
#pragma once

#include "CommandLine.h"

namespace kestrin::cli {

// Opens and checks every input before the output is touched, then streams the
// conversion. Throws std::system_error "NAME: reason" (or std::runtime_error)
// on any failure, leaving a replaced output file as it was.
void Convert(const Options& options);

// The conversion options with the header and footer texts read from their
// files. Throws std::system_error "NAME: reason".
ConversionOptions ReadConversionOptions(const Options& options);

}  // namespace kestrin::cli
