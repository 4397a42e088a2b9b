/*
 * Opens libclang with the reader's options and reads sources into overlays of token kinds, with a
 * warning where the annotator gives one. OpenClang checks the options and makes a ClangSession,
 * which SemanticReader objects hold by shared pointer. Each reader has its own Annotator, working
 * on the session's library and flags; its meanings pass through OverlayOf. ListedFiles and
 * ArgumentsFor answer from the session's flags alone.
 */
#include "SemanticReader.h"

#include "Annotator.h"
#include "ClangArguments.h"
#include "ClangLibrary.h"
#include "CompileCommandsSearch.h"
#include "CompileFlags.h"
#include "SemanticOverlay.h"

namespace kestrin::semantic {

namespace fs = std::filesystem;

// Keeps its own copy of the options but only a reference to the library, which must outlive it.
class ClangSession {
public:
    ClangSession(const ClangLibrary& clang, const ReaderOptions& options)
        : clang(clang), options(options), flags(clang, options.compileCommands, options.extraArguments) {}

    const ClangLibrary& clang;
    const ReaderOptions options;
    CompileFlags flags;
};

struct SemanticReader::Parser {
    Annotator annotator;
};

// Extra arguments are checked before the library is loaded, so a refused option is reported even
// where libclang is absent.
std::shared_ptr<ClangSession> OpenClang(const ReaderOptions& options) {
    std::string rejected;
    if (!AreParsingArguments(options.extraArguments, &rejected))
        throw RefusedOption(options.optionLabel + " '" + rejected +
                            "' is not taken: only options that change how the source reads reach clang (macros, "
                            "include folders, the language, its standard and dialect, the target), none that writes "
                            "files or loads code");
    std::string error;
    const ClangLibrary* const clang = ClangLibrary::Load(&error);
    if (clang == nullptr) throw std::runtime_error(error);
    if (options.compileCommands && !fs::is_regular_file(*options.compileCommands / kCompileCommandsName))
        throw std::runtime_error(options.compileCommands->string() + ": no " + kCompileCommandsName + " in it");
    return std::make_shared<ClangSession>(*clang, options);
}

std::vector<std::string> ListedFiles(ClangSession& session, const fs::path& base) {
    // The "-" only stands for some file in base, so that the search for a database starts in that
    // folder.
    const auto database = session.flags.DatabaseFor((base / "-").string());
    if (!database)
        throw std::runtime_error(std::string("no INPUT was given and no ") + kCompileCommandsName +
                                 " was found in the current folder or above it to list the files; give its folder "
                                 "with --compile-commands, or the files");
    std::vector<std::string> files;
    for (const std::string& file : database->ListedFiles()) {
        const fs::path relative = fs::path(file).lexically_relative(base);
        // With base /w/app, /w/app/src/a.cpp becomes src/a.cpp, while /w/lib/b.cpp would be
        // ../lib/b.cpp and keeps its listed path. An empty result means no relative path could be
        // formed.
        const bool under = !relative.empty() && *relative.begin() != "..";
        files.push_back(under ? relative.string() : file);
    }
    if (files.empty())
        throw std::runtime_error((database->Folder() / kCompileCommandsName).string() + ": lists no files");
    return files;
}

std::vector<std::string> ArgumentsFor(ClangSession& session, const std::string& path) {
    return session.flags.For(path).arguments;
}

std::string ClangVersion(ClangSession& session) {
    const ClangLibrary& clang = session.clang;
    const CXString version = clang.clang_getClangVersion();
    const char* spelled = clang.clang_getCString(version);
    // Copied before the string is disposed of.
    std::string text = spelled != nullptr ? spelled : "";
    clang.clang_disposeString(version);
    return text;
}

std::optional<std::string> LibclangFile() { return ClangLibrary::FileName(); }

// The parser is built from session_, not from the parameter, which has been moved from by then;
// session_ must therefore be initialized first.
SemanticReader::SemanticReader(std::shared_ptr<ClangSession> session)
    : session_(std::move(session)), parser_(new Parser{Annotator(session_->clang, session_->flags)}) {
    parser_->annotator.SetOptionsHint(session_->options.optionsHint);
}

// Defaulted here, where Parser is a complete type and can be deleted.
SemanticReader::~SemanticReader() = default;

SemanticReading SemanticReader::Read(const std::string& path, std::string_view raw, TabExpansion tabs) const {
    Annotated annotated = parser_->annotator.Annotate(path, raw, session_->options.unnamed);
    return {OverlayOf(annotated.meanings, raw, tabs), std::move(annotated.warning)};
}

SemanticReading SemanticReader::Read(const std::string& path, std::string_view raw, TabExpansion tabs,
                                     const std::string& treeRoot, UnitReferences& references) const {
    Annotated annotated = parser_->annotator.Annotate(path, raw, session_->options.unnamed, &treeRoot);
    // Replaces whatever the caller had in references; the overlay is built from meanings, which
    // this move leaves alone.
    references = std::move(annotated.references);
    return {OverlayOf(annotated.meanings, raw, tabs), std::move(annotated.warning)};
}

}  // namespace kestrin::semantic
