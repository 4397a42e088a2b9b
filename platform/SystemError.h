// The one way Kestrin reports a failed system call: an exception whose
// message reads "NAME: reason", like the engine's file streams.
#pragma once

#include <cerrno>
#include <string>
#include <system_error>

namespace kestrin {

[[noreturn]] inline void ThrowSystemError(int error, const std::string& name) {
    throw std::system_error(error, std::generic_category(), name);
}

[[noreturn]] inline void ThrowErrno(const std::string& name) { ThrowSystemError(errno, name); }

}  // namespace kestrin
