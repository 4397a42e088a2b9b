// Reads a source file for the editor.
#pragma once

#include <QString>

namespace kestrin {

// The file's text (see DecodeSourceText). Throws an exception whose message
// names the file and the cause when it is missing or unreadable, is not a
// regular file, holds a NUL byte (a binary file) or is neither UTF-8 nor CP949.
QString ReadSourceFile(const QString& path);

}  // namespace kestrin
