/*
 * Looks for libclang and turns a source, its path and the user's option line into a reading. The
 * options are split first, then clang is opened and reads, and its result is repacked for the
 * window. Failures leave as exceptions, so the caller must catch them.
 */
#include "ClangReading.h"

#include "ArgumentText.h"
#include "LibrarySearch.h"
#include "SemanticReader.h"

#include <optional>
#include <stdexcept>
#include <vector>

namespace kestrin {

// Looked for, not loaded: the first conversion that asks clang loads it, on
// its own thread, and says why when it cannot.
bool ClangIsAvailable() {
    // The answer is kept for the life of the process, so a libclang installed meanwhile is not
    // noticed until a restart.
    static const bool found = [] {
        const std::optional<std::string> file = semantic::LibclangFile();
        return file && LoaderFinds(*file);
    }();
    return found;
}

ClangReading ReadWithClang(std::string_view source, const ClangInput& input, const ConversionOptions& options) {
    semantic::ReaderOptions reader;
    reader.optionLabel = "the clang option";
    reader.optionsHint = "add options in the settings' clang options field";
    reader.unnamed = "the source";
    reader.program = "window";
    std::string error;
    std::optional<std::vector<std::string>> arguments = semantic::SplitArguments(input.options.toStdString(), &error);
    // An option line that cannot be split ends the call before clang is opened.
    if (!arguments) throw std::runtime_error(error);
    reader.extraArguments = std::move(*arguments);
    semantic::SemanticReading read =
        semantic::SemanticReader(semantic::OpenClang(reader)).Read(input.path, source, TabsFor(options));
    ClangReading reading;
    // Shared ownership lets the overlay outlive this reading, as options point to it by raw
    // pointer.
    reading.overlay = std::make_shared<const KindOverlay>(std::move(read.overlay));
    reading.warning = QString::fromStdString(read.warning);
    return reading;
}

}  // namespace kestrin
