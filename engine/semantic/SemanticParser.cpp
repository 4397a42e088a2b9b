/*
 * Parses one source held in memory with libclang and reports its errors, its hidden lines and the
 * kinds of its names. Read runs the parse, then MeaningsOf draws the meanings from the unit; if a
 * tree root and a place for references are both given, WalkReferences and InputsOf go over the
 * same unit before it is disposed of. The index lives as long as the parser, a unit only as long
 * as one Read, so results have to be copied out of clang.
 */
#include "SemanticParser.h"

#include "InactiveLines.h"
#include "MeaningsAssembly.h"
#include "NameCollector.h"
#include "ReferenceWalk.h"
#include "SourceTokens.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

namespace kestrin::semantic {

namespace {

// Detailed preprocessing: macro definitions and expansions become cursors.
// Keep going: a missing header must not end the parse; what clang still
// resolves is coloured. Errors in headers are all that is wanted of them.
constexpr unsigned kParseOptions = CXTranslationUnit_DetailedPreprocessingRecord | CXTranslationUnit_KeepGoing |
                                   CXTranslationUnit_IgnoreNonErrorsFromIncludedFiles;
// Bounds the messages kept, not the count of errors.
constexpr std::size_t kErrorsKept = 3;

// Copies before disposing, and uses text up: the caller must not dispose of it again.
std::string Take(const ClangLibrary& clang, CXString text) {
    const char* const chars = clang.clang_getCString(text);
    std::string taken = chars != nullptr ? chars : "";
    clang.clang_disposeString(text);
    return taken;
}

std::string_view WhyNoUnit(CXErrorCode code) {
    switch (code) {
    case CXError_Crashed: return "clang crashed while parsing it";
    case CXError_InvalidArguments: return "clang refused the compile options";
    case CXError_ASTReadError: return "clang could not read a precompiled header it names";
    default: return "clang could not parse it with these compile options";
    }
}

// Offsets of what the preprocessor skipped in file. The list has to be disposed of here, after the
// copy; a null one gives no ranges.
std::vector<ByteRange> SkippedRanges(const ClangLibrary& clang, CXTranslationUnit unit, CXFile file) {
    std::vector<ByteRange> ranges;
    CXSourceRangeList* const list = clang.clang_getSkippedRanges(unit, file);
    if (list == nullptr) return ranges;
    for (unsigned i = 0; i < list->count; ++i) {
        unsigned begin = 0;
        unsigned end = 0;
        clang.clang_getFileLocation(clang.clang_getRangeStart(list->ranges[i]), nullptr, nullptr, nullptr, &begin);
        clang.clang_getFileLocation(clang.clang_getRangeEnd(list->ranges[i]), nullptr, nullptr, nullptr, &end);
        ranges.push_back({begin, end});
    }
    clang.clang_disposeSourceRangeList(list);
    return ranges;
}

// Takes errors and fatal errors and passes over anything milder. With five errors, the first three
// are kept as text and errorCount is 5.
void CollectErrors(const ClangLibrary& clang, CXTranslationUnit unit, SourceMeanings& meanings) {
    const unsigned count = clang.clang_getNumDiagnostics(unit);
    for (unsigned i = 0; i < count; ++i) {
        CXDiagnostic diagnostic = clang.clang_getDiagnostic(unit, i);
        if (clang.clang_getDiagnosticSeverity(diagnostic) >= CXDiagnostic_Error) {
            if (meanings.errors.size() < kErrorsKept)
                meanings.errors.push_back(
                    Take(clang, clang.clang_formatDiagnostic(
                                    diagnostic, CXDiagnostic_DisplaySourceLocation | CXDiagnostic_DisplayColumn)));
            ++meanings.errorCount;
        }
        // Each diagnostic fetched is disposed of, including those that were not kept.
        clang.clang_disposeDiagnostic(diagnostic);
    }
}

SourceMeanings MeaningsOf(const ClangLibrary& clang, CXTranslationUnit unit, const std::string& path,
                          std::string_view text) {
    SourceMeanings meanings;
    CollectErrors(clang, unit, meanings);
    CXFile file = clang.clang_getFile(unit, path.c_str());
    // If clang does not know the file under this path, the errors are still returned, without
    // names or hidden lines.
    if (file == nullptr) return meanings;
    std::vector<SourceToken> tokens = TokensOf(clang, unit, file, static_cast<std::uint32_t>(text.size()));
    const std::vector<ByteRange> directives = MarkDirectives(tokens, text);
    meanings.inactive = InactiveLines(SkippedRanges(clang, unit, file), directives, text);
    AssembleNames(tokens, CollectNames(clang, unit, file), text, meanings);
    return meanings;
}

// The files of unit: its source and every header it included.
std::vector<std::string> InputsOf(const ClangLibrary& clang, CXTranslationUnit unit) {
    // clang's callback is a plain function, so the lambda cannot capture; what it needs travels
    // through the data pointer in this struct.
    struct Inputs {
        const ClangLibrary& clang;
        std::vector<std::string> files;
    } inputs{clang, {}};
    clang.clang_getInclusions(
        unit,
        [](CXFile file, CXSourceLocation*, unsigned, CXClientData data) {
            // The file as the system finds it: the name clang opened may be
            // relative, or go through a symbolic link and back up ("..").
            auto& found = *static_cast<Inputs*>(data);
            std::string name = Take(found.clang, found.clang.clang_File_tryGetRealPathName(file));
            if (name.empty()) name = Take(found.clang, found.clang.clang_getFileName(file));
            found.files.push_back(std::move(name));
        },
        &inputs);
    // Sorted first because unique drops only neighbours. A header reached under two names that
    // resolve to one real path is listed once.
    std::sort(inputs.files.begin(), inputs.files.end());
    inputs.files.erase(std::unique(inputs.files.begin(), inputs.files.end()), inputs.files.end());
    return inputs.files;
}

}  // namespace

// With displayDiagnostics at 0 clang prints nothing itself; errors reach the caller through
// CollectErrors.
SemanticParser::SemanticParser(const ClangLibrary& clang)
    : clang_(clang), index_(clang.clang_createIndex(/*excludeDeclarationsFromPCH=*/0, /*displayDiagnostics=*/0)) {}

SemanticParser::~SemanticParser() { clang_.clang_disposeIndex(index_); }

SourceMeanings SemanticParser::Read(const std::string& path, std::string_view contents,
                                    std::span<const std::string> arguments, const std::string* treeRoot,
                                    UnitReferences* references) const {
    // Offsets into the source are kept in 32 bits, so larger contents are refused before clang
    // sees them.
    if (contents.size() >= std::numeric_limits<std::uint32_t>::max())
        throw ParseFailure(path + ": too large for clang (4 GiB at most)");
    // Absolute: the name clang finds the contents under must be the one
    // its file lookups resolve, whatever the current folder.
    const std::string file = std::filesystem::absolute(path).lexically_normal().string();
    std::vector<const char*> argv;
    argv.reserve(arguments.size());
    // Borrowed pointers: the strings in arguments must stay put until the parse returns.
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    // Hands clang the contents under the file's name, so it reads these bytes and not the disk.
    // The length is passed along, so contents need no closing null.
    CXUnsavedFile unsaved{file.c_str(), contents.data(), static_cast<unsigned long>(contents.size())};
    CXTranslationUnit unit = nullptr;
    const CXErrorCode code = clang_.clang_parseTranslationUnit2(
        index_, file.c_str(), argv.data(), static_cast<int>(argv.size()), &unsaved, 1, kParseOptions, &unit);
    // Owned before the code is looked at: whatever clang handed back on a
    // failure is freed too.
    const std::unique_ptr<CXTranslationUnitImpl, decltype(clang_.clang_disposeTranslationUnit)> owned(
        unit, clang_.clang_disposeTranslationUnit);
    // A success code without a unit is a failure too, and gets the general message of WhyNoUnit.
    if (code != CXError_Success || unit == nullptr) throw ParseFailure(path + ": " + std::string(WhyNoUnit(code)));
    SourceMeanings meanings = MeaningsOf(clang_, unit, file, contents);
    if (treeRoot != nullptr && references != nullptr) {
        *references = WalkReferences(clang_, unit, *treeRoot, file);
        // Set after the walk, whose result replaces the whole object and would wipe out inputs
        // filled in earlier.
        references->inputs = InputsOf(clang_, unit);
    }
    return meanings;
}

}  // namespace kestrin::semantic
