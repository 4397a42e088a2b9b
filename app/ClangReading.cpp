#include "ClangReading.h"

#include "Annotator.h"
#include "ArgumentText.h"
#include "ClangArguments.h"
#include "ClangLibrary.h"
#include "CompileFlags.h"
#include "LibrarySearch.h"
#include "SemanticOverlay.h"
#include "SourceNormalizer.h"

#include <optional>
#include <stdexcept>
#include <vector>

namespace kestrin {

namespace {

// The options as clang takes them; throws with the sentence for the user.
std::vector<std::string> ClangArguments(const QString& options) {
    std::string error;
    std::optional<std::vector<std::string>> arguments = semantic::SplitArguments(options.toStdString(), &error);
    if (!arguments) throw std::runtime_error(error);
    std::string rejected;
    if (!semantic::AreParsingArguments(*arguments, &rejected))
        throw std::runtime_error("the clang option '" + rejected +
                                 "' is not taken: only options that change how the source reads reach clang (macros, "
                                 "include folders, the language, its standard and dialect, the target), none that "
                                 "writes files or loads code");
    return *arguments;
}

}  // namespace

// Looked for, not loaded: the first conversion that asks clang loads it, on
// its own thread, and says why when it cannot.
bool ClangIsAvailable() {
    static const bool found = LoaderFinds(semantic::ClangLibrary::FileName());
    return found;
}

ClangReading ReadWithClang(std::string_view source, const ClangInput& input, const ConversionOptions& options) {
    std::string error;
    const semantic::ClangLibrary* const clang = semantic::ClangLibrary::Load(&error);
    if (clang == nullptr) throw std::runtime_error(error);
    semantic::CompileFlags flags(*clang, std::nullopt, ClangArguments(input.options));
    semantic::Annotator annotator(*clang, flags);
    annotator.SetOptionsHint("add options in the settings' clang options field");
    const semantic::Annotated annotated = annotator.Annotate(input.path, source, "the source");
    ClangReading reading;
    reading.overlay =
        std::make_shared<const KindOverlay>(semantic::OverlayOf(annotated.meanings, source, TabsFor(options)));
    reading.warning = QString::fromStdString(annotated.warning);
    return reading;
}

}  // namespace kestrin
