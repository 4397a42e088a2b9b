// kestrin-convert --out-dir: every input, and every C or C++ file under the
// inputs that are folders, converted into a page under one folder on a pool
// of threads, then the index of them all.
#pragma once

#include "CommandLine.h"

namespace kestrin::cli {

// Each file that fails is reported on standard error (the file and the
// cause) as it fails, and the others go on; the index notes it too. Returns
// false when anything failed, the index included. Throws std::system_error
// (or std::runtime_error) when nothing can be converted: the output folder
// cannot be made, a header or footer cannot be read.
bool ConvertTree(const Options& options);

}  // namespace kestrin::cli
