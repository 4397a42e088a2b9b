// The window built without libclang's headers: lexers that ask clang are not
// offered.
#include "ClangReading.h"

#include <stdexcept>

namespace kestrin {

bool ClangIsAvailable() { return false; }

ClangReading ReadWithClang(std::string_view, const ClangInput&, const ConversionOptions& options) {
    throw std::runtime_error("the " + std::string(options.lexer->name) +
                             " lexer needs libclang, and this window was built without it");
}

}  // namespace kestrin
