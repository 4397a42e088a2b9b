// On its own, the one compile that names the clone's folder: the compiler
// cache can reuse every other test compile from a clone in another folder.
#include "GoldenFolder.h"

namespace kestrin::testing {

std::filesystem::path GoldenFolder() { return KESTRIN_GOLDEN_DIR; }

}  // namespace kestrin::testing
