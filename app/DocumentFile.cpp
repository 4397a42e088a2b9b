/*
 * Resolves the path, refuses a special target, then writes through a temporary file that takes the
 * target's place.
 */
#include "DocumentFile.h"

#include "FdStreams.h"
#include "OutputPath.h"
#include "ReplacingFile.h"
#include "SystemError.h"

#include <cerrno>
#include <stdexcept>
#include <sys/stat.h>

namespace kestrin {

void SaveDocumentFile(const std::string& path, std::string_view bytes) {
    const OutputPath target = ResolveOutputPath(path, path);
    if (target.kind == OutputPath::Kind::Special) {
        if (S_ISDIR(target.status.st_mode)) ThrowSystemError(EISDIR, path);
        throw std::runtime_error(path + ": not a regular file; a document is saved to a file");
    }
    // A name with no file yet has no status to hand over, hence the null.
    ReplacingFile file(target.path, path, target.kind == OutputPath::Kind::Regular ? &target.status : nullptr,
                       ".kestrin.");
    FdSink(file.Fd(), path).Write(bytes.data(), bytes.size());
    // An exception from the write skips this step.
    file.Commit();
}

}  // namespace kestrin
