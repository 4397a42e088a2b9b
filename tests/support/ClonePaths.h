#pragma once

// Paths of the clone and build under test. kestrin_clone_paths() in
// tests/CMakeLists.txt defines the ones a program uses in a one-line source
// of its own: a compile whose input names the clone's folder cannot be reused
// from the compiler cache by a clone in another folder, and that one line
// costs nothing to compile again.
namespace kestrin::test_paths {

extern const char kConverter[];     // the build's kestrin-convert
extern const char kGoldenFolder[];  // tests/golden/
extern const char kTsFile[];        // the window's English translation source
extern const char kPython3[];       // Debian's python3 (python3-html5lib)
extern const char kHtml5Check[];    // tests/cli/check_html5.py

}  // namespace kestrin::test_paths
