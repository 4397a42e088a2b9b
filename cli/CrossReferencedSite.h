// kestrin-convert --cross-reference: a source tree as a static site in which
// every name clang resolves links to its definition.
#pragma once

#include "CommandLine.h"

namespace kestrin::cli {

// Parses every source (the INPUTs, or what the compile_commands.json lists)
// on -j threads, then writes a page for each file of the tree under the
// sources' common folder, the index, and the site's style, script and data
// into --out-dir. Each source or page that fails is reported with its cause
// and the others go on; returns false when any did. Throws when nothing can
// be done (libclang missing, the output folder cannot be made).
bool WriteCrossReferencedSite(const Options& options);

}  // namespace kestrin::cli
