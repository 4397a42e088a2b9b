// The one way into clang for every front end: libclang loaded once, the
// user's compile options checked, each source's compile options found, the
// source parsed, and what clang said handed back as the engine's semantic
// lexer takes it, with the warning for the user. The converter and the
// window only say how their users give options. This header needs none of
// libclang's: a build made without them links a stand-in that says so.
#pragma once

#include "CrossReferences.h"
#include "KindOverlay.h"
#include "SourceNormalizer.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::semantic {

// What a front end tells clang beside each source, and how its messages
// speak to its user.
struct ReaderOptions {
    // The folder of the compile_commands.json that gives each source its
    // options; absent: the one found above each source, if any.
    std::optional<std::filesystem::path> compileCommands;
    // Options the user added to every source's, as clang takes them.
    std::vector<std::string> extraArguments;
    // How the refusal of one of those names it: "--clang-arg", "the clang option".
    std::string optionLabel = "--clang-arg";
    // How the user gives compile options where none were found, for the warning.
    std::string optionsHint = "give its folder with --compile-commands, or options with --clang-arg";
    // What messages call a source without a file.
    std::string unnamed = "standard input";
    // The program, for a build made without libclang's headers: "kestrin-convert", "window".
    std::string program = "kestrin-convert";
};

// One of the user's options cannot reach clang; the message names it and why.
class RefusedOption : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// What clang said about one source, for its conversion.
struct SemanticReading {
    KindOverlay overlay;
    // For the user, naming the file, when clang could not resolve every name
    // (errors in the source or its options); empty otherwise.
    std::string warning;
};

// libclang and the compile options, shared by every thread of a run.
class ClangSession;

// Checks options.extraArguments (RefusedOption), loads libclang and checks
// that options.compileCommands holds a compile_commands.json (both
// std::runtime_error, a sentence for the user), in that order.
std::shared_ptr<ClangSession> OpenClang(const ReaderOptions& options);

// The files the compile_commands.json given (else the one found from base up)
// lists: relative to base when under it. Throws std::runtime_error when there
// is none or it cannot be read, or it lists none.
std::vector<std::string> ListedFiles(ClangSession& session, const std::filesystem::path& base);

// The arguments clang is given for the source at path (its compile
// command's, else the language's defaults, and the user's). Throws as
// SemanticReader::Read does when the compile_commands.json cannot be read.
std::vector<std::string> ArgumentsFor(ClangSession& session, const std::string& path);

// The version libclang gives of itself ("Debian clang version 16.0.6 ...").
std::string ClangVersion(ClangSession& session);

// The file OpenClang loads (a name for the loader, or a path); nullopt in a
// build made without libclang's headers.
std::optional<std::string> LibclangFile();

// Parses sources with clang; one per thread, as clang's index is.
class SemanticReader {
public:
    explicit SemanticReader(std::shared_ptr<ClangSession> session);
    ~SemanticReader();
    SemanticReader(const SemanticReader&) = delete;
    SemanticReader& operator=(const SemanticReader&) = delete;

    // path: the source's file, for its compile options, its quoted includes
    // and messages; empty for one without a file. raw: its bytes as they
    // are; tabs: how the conversion widens them, which the overlay's offsets
    // follow. Throws std::runtime_error when the compile_commands.json that
    // covers it cannot be read.
    SemanticReading Read(const std::string& path, std::string_view raw, TabExpansion tabs) const;

    // The same reading of a source, with what a cross-referenced site needs of
    // every file of its unit under treeRoot (absolute, lexically normal).
    SemanticReading Read(const std::string& path, std::string_view raw, TabExpansion tabs, const std::string& treeRoot,
                         UnitReferences& references) const;

private:
    struct Parser;
    std::shared_ptr<ClangSession> session_;
    std::unique_ptr<Parser> parser_;
};

}  // namespace kestrin::semantic
