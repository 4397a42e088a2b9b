// Saving the result document where the user chose.
#pragma once

#include <string>
#include <string_view>

namespace kestrin {

// Writes bytes to path the way kestrin-convert -o writes its output: beside
// the file under a temporary name, renamed over it only once complete, so a
// failed save leaves an existing file as it was. A link is followed and
// kept; the new file keeps the old one's permissions. Anything but a regular
// file (or a name where there is none yet) is refused before anything is
// written: a device or a pipe could hang the window. Throws
// std::system_error or std::runtime_error "PATH: reason".
void SaveDocumentFile(const std::string& path, std::string_view bytes);

}  // namespace kestrin
