#pragma once

#include <filesystem>

namespace kestrin::testing {

// tests/golden/ of the clone under test.
std::filesystem::path GoldenFolder();

}  // namespace kestrin::testing
