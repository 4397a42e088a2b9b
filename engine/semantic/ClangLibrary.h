// libclang, loaded when the semantic lexer is first asked for, so that the
// converter and the window start and run their other lexers on a machine
// without it. Only the C API functions Kestrin calls are looked up.
#pragma once

#include <clang-c/CXCompilationDatabase.h>
#include <clang-c/Index.h>

#include <string>

namespace kestrin::semantic {

struct ClangLibrary {
// NOLINTNEXTLINE(bugprone-macro-parentheses): name is a declarator and a qualified name, neither takes parentheses
#define KESTRIN_CLANG_FUNCTION(name) decltype(&::name) name = nullptr;
#include "ClangFunctions.inc"
#undef KESTRIN_CLANG_FUNCTION

    // The library loaded once per process, or nullptr with *error saying
    // which file could not be loaded and why, in a sentence for the user.
    // Safe to call from any thread.
    static const ClangLibrary* Load(std::string* error);

    // The file Load opens: $KESTRIN_LIBCLANG when set, else the libclang
    // this build was made against.
    static std::string FileName();
};

}  // namespace kestrin::semantic
