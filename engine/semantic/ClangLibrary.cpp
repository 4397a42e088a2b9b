#include "ClangLibrary.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>

namespace kestrin::semantic {

namespace {

struct Loaded {
    ClangLibrary library;
    bool ok = false;
    std::string error;
};

// Every function or none: a libclang too old to have one of them is refused
// as a whole rather than failing in the middle of a conversion.
bool LookUp(void* handle, ClangLibrary& library, std::string& missing) {
#define KESTRIN_CLANG_FUNCTION(name)                                            \
    library.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name)); \
    if (library.name == nullptr) {                                              \
        missing = #name;                                                        \
        return false;                                                           \
    }
#include "ClangFunctions.inc"
#undef KESTRIN_CLANG_FUNCTION
    return true;
}

Loaded LoadOnce() {
    Loaded loaded;
    const std::string file = ClangLibrary::FileName();
    // Kept open for the life of the process: libclang keeps threads and
    // static state that must not be unmapped under them.
    void* const handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* const why = ::dlerror();
        loaded.error = "the semantic lexer needs libclang (" KESTRIN_LIBCLANG_PACKAGE "), which could not be loaded: " +
                       std::string(why != nullptr ? why : file);
        return loaded;
    }
    std::string missing;
    if (!LookUp(handle, loaded.library, missing)) {
        loaded.error =
            file + ": not the libclang the semantic lexer needs (" KESTRIN_LIBCLANG_PACKAGE "): it has no " + missing;
        return loaded;
    }
    loaded.ok = true;
    return loaded;
}

}  // namespace

std::string ClangLibrary::FileName() {
    const char* const chosen = std::getenv("KESTRIN_LIBCLANG");
    return chosen != nullptr && *chosen != '\0' ? chosen : KESTRIN_LIBCLANG_FILE;
}

const ClangLibrary* ClangLibrary::Load(std::string* error) {
    static const Loaded loaded = LoadOnce();
    if (!loaded.ok && error != nullptr) *error = loaded.error;
    return loaded.ok ? &loaded.library : nullptr;
}

}  // namespace kestrin::semantic
