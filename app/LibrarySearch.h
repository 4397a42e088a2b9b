// Whether the dynamic loader would find a shared library, without loading
// it: loading a large one (libclang and the LLVM under it) takes a good part
// of a second, too long for a window's start to pay for a lexer it may never use.
#pragma once

#include <string>

namespace kestrin {

// file as dlopen() takes it: a path (with a slash) must exist; a bare name is
// looked for where the loader looks: $LD_LIBRARY_PATH, the folders of
// /etc/ld.so.conf and the files it includes, then /lib and /usr/lib (and
// their lib64 twins).
bool LoaderFinds(const std::string& file);

}  // namespace kestrin
