// The converter's side of a lexer that asks clang: libclang loaded once, each
// source's compile options found, and each source parsed for the overlay its
// conversion hands the lexer. A build made without libclang's headers has
// none of it, and says so when such a lexer is chosen.
#pragma once

#include "CommandLine.h"
#include "KindOverlay.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::cli {

// Empty when clang may be given these --clang-arg options; otherwise a
// sentence naming the first one refused and why.
std::string RejectedClangArgument(std::span<const std::string> arguments);

// What clang said about one source, ready for its conversion.
struct ClangReading {
    KindOverlay overlay;
    // For the user, naming the file, when clang could not resolve every
    // name (errors in the source or its options); empty otherwise.
    std::string warning;
};

// libclang and the compile options, shared by every thread of a run.
class ClangSetup;

// Parses sources with clang; one per thread.
class SemanticReader {
public:
    // Throws std::runtime_error saying what is missing when libclang cannot
    // be loaded, or this converter was built without the semantic lexer.
    static std::shared_ptr<ClangSetup> Prepare(const Options& options);

    // The files the compile_commands.json of --compile-commands (else the
    // one found from the current folder up) lists, for --out-dir without
    // INPUT: relative to the current folder when they are under it. Throws
    // std::runtime_error when there is none or it cannot be read.
    static std::vector<std::string> ListedFiles(ClangSetup& setup);

    explicit SemanticReader(std::shared_ptr<ClangSetup> setup);
    ~SemanticReader();
    SemanticReader(const SemanticReader&) = delete;
    SemanticReader& operator=(const SemanticReader&) = delete;

    // path: the source's file, for its compile options, its quoted includes
    // and messages; empty for standard input. raw: its bytes as they are.
    // The overlay is for a conversion with options. Throws std::runtime_error
    // when the compile_commands.json that covers it cannot be read.
    ClangReading Read(const std::string& path, std::string_view raw, const ConversionOptions& options);

private:
    struct Parser;
    std::shared_ptr<ClangSetup> setup_;
    std::unique_ptr<Parser> parser_;
};

}  // namespace kestrin::cli
