// Walks a whole translation unit once for a cross-referenced site: in every
// file under the tree's root, each name's kind (as the semantic lexer colours
// it), the names that lead to a symbol declared in the tree, and the #includes
// of the tree's headers.
#pragma once

#include "ClangLibrary.h"
#include "CrossReferences.h"

#include <string>

namespace kestrin::semantic {

// root: absolute, lexically normal, without a trailing slash. mainPath: the
// source's absolute path, whose file comes first.
UnitReferences WalkReferences(const ClangLibrary& clang, CXTranslationUnit unit, const std::string& root,
                              const std::string& mainPath);

}  // namespace kestrin::semantic
