/*
 * Turns the constant kGoldenFolder into the path that GoldenFolder returns.
 */
#include "GoldenFolder.h"

#include "ClonePaths.h"

namespace kestrin::testing {

std::filesystem::path GoldenFolder() { return test_paths::kGoldenFolder; }

}  // namespace kestrin::testing
