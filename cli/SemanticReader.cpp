/*
 * Loads libclang, settles the compile options and turns what clang says of a source into the
 * overlay for its conversion. Prepare comes first, since the ClangSetup it makes is what
 * ListedFiles and the readers' constructor take. Readers share that setup, but each builds an
 * annotator of its own on it, and Read runs the source through that annotator. A missing library
 * or compile database ends in a std::runtime_error.
 */
#include "SemanticReader.h"

#include "Annotator.h"
#include "ClangArguments.h"
#include "ClangLibrary.h"
#include "CompileCommandsSearch.h"
#include "CompileFlags.h"
#include "SemanticOverlay.h"
#include "SourceNormalizer.h"

#include <filesystem>
#include <stdexcept>

namespace kestrin::cli {

namespace fs = std::filesystem;

class ClangSetup {
public:
    ClangSetup(const semantic::ClangLibrary& clang, const Options& options)
        : clang(clang), commandsFolder(Folder(options)), flags(clang, commandsFolder, options.clangArgs) {}

    const semantic::ClangLibrary& clang;
    // Must stay declared above flags: members are initialised in this order, and flags is
    // constructed from it.
    const std::optional<fs::path> commandsFolder;
    semantic::CompileFlags flags;

private:
    static std::optional<fs::path> Folder(const Options& options) {
        if (!options.compileCommands) return std::nullopt;
        return fs::path(*options.compileCommands);
    }
};

struct SemanticReader::Parser {
    semantic::Annotator annotator;
};

std::string RejectedClangArgument(std::span<const std::string> arguments) {
    std::string rejected;
    if (semantic::AreParsingArguments(arguments, &rejected)) return {};
    return "--clang-arg '" + rejected +
           "' is not taken: only options that change how the source reads reach clang (macros, include folders, "
           "the language, its standard and dialect, the target), none that writes files or loads code";
}

std::shared_ptr<ClangSetup> SemanticReader::Prepare(const Options& options) {
    std::string error;
    const semantic::ClangLibrary* const clang = semantic::ClangLibrary::Load(&error);
    if (clang == nullptr) throw std::runtime_error(error);
    if (options.compileCommands && !fs::is_regular_file(fs::path(*options.compileCommands) /
                                                        semantic::kCompileCommandsName))
        throw std::runtime_error(*options.compileCommands + ": no " + semantic::kCompileCommandsName + " in it");
    return std::make_shared<ClangSetup>(*clang, options);
}

std::vector<std::string> SemanticReader::ListedFiles(ClangSetup& setup) {
    const fs::path here = fs::current_path();
    // The lookup goes by a file's path, so a placeholder name in the current folder makes the
    // search start there.
    const auto database = setup.flags.DatabaseFor((here / "-").string());
    if (!database)
        throw std::runtime_error(std::string("no INPUT was given and no ") + semantic::kCompileCommandsName +
                                 " was found in the current folder or above it to list the files; give its folder "
                                 "with --compile-commands, or the files");
    std::vector<std::string> files;
    for (const std::string& file : database->ListedFiles()) {
        // Works on the path's text alone. From /w/app, /w/app/src/a.cpp becomes src/a.cpp, while
        // /w/lib/b.cpp gives ../lib/b.cpp, whose first part is "..", and so stays as listed. An
        // empty result means no relative path exists.
        const fs::path relative = fs::path(file).lexically_relative(here);
        const bool under = !relative.empty() && *relative.begin() != "..";
        files.push_back(under ? relative.string() : file);
    }
    if (files.empty())
        throw std::runtime_error((database->Folder() / semantic::kCompileCommandsName).string() + ": lists no files");
    return files;
}

// The annotator is built from setup_, as the parameter has been moved from by then. setup_ is
// declared before parser_, so it is ready in time and is released only after the parser is
// destroyed.
SemanticReader::SemanticReader(std::shared_ptr<ClangSetup> setup)
    : setup_(std::move(setup)), parser_(new Parser{semantic::Annotator(setup_->clang, setup_->flags)}) {}

// Defined here, where Parser is complete, because unique_ptr needs the whole type to delete it.
SemanticReader::~SemanticReader() = default;

ClangReading SemanticReader::Read(const std::string& path, std::string_view raw, const ConversionOptions& options) {
    semantic::Annotated annotated = parser_->annotator.Annotate(path, raw);
    return {semantic::OverlayOf(annotated.meanings, raw, TabsFor(options)), std::move(annotated.warning)};
}

}  // namespace kestrin::cli
