// One large source converted on several threads, with the bytes one
// conversion (Document.h) writes.
//
// The source, with its carriage returns and tabs dealt with, is cut into
// parts at line starts. Each part is converted on a thread of its own as if
// it started the input: the lexer in its start state, the style in force not
// known. The parts go out in order, and each is checked against where the one
// before it ended:
//  - the lexer: when a token, a comment or a preprocessor line ran on past
//    the part's end, the part is converted again, in order and streaming, on
//    over the parts after it up to a line start where the lexer is back in
//    its start state;
//  - the style: the part's first tag was written whole and is cut to what the
//    style before it calls for.
// Memory stays bounded: a few parts in flight and their output.
#pragma once

#include "ByteStreams.h"
#include "ConversionOptions.h"
#include "OutputStream.h"

#include <cstddef>

namespace kestrin {

// Large enough that starting a part costs little, small enough that a few
// parts and their output stay well within memory.
inline constexpr std::size_t kPartBytes = 64 * 1024;

// Writes the fragment or the document of the source on threads threads (1
// converts as WriteFragment and WriteDocument do), then flushes out. Throws
// what those throw.
void WriteInParallel(ByteSource& source, OutputStream& out, const ConversionOptions& options, unsigned threads,
                     bool document, std::size_t partBytes = kPartBytes);

}  // namespace kestrin
