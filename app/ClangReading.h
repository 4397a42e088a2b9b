// The window's side of a lexer that asks clang: whether this window can run
// one, and clang's reading of the text it converts, made on whichever thread
// converts (never the window's while typing).
#pragma once

#include "ConversionOptions.h"
#include "KindOverlay.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>

namespace kestrin {

// What the window tells clang beside the text.
struct ClangInput {
    // The file the text was opened from, for its compile_commands.json and
    // its quoted includes; empty for text typed or pasted.
    std::string path;
    // The settings' extra compile options, one line split as a shell splits
    // words (nothing expanded).
    QString options;
};

struct ClangReading {
    // Shared by the conversion shown and the copies made of it later.
    std::shared_ptr<const KindOverlay> overlay;
    // For the user when clang could not resolve every name; empty otherwise.
    QString warning;
};

// Whether the window was built with the semantic lexer and the loader finds
// libclang here (without loading it); found out once.
bool ClangIsAvailable();

// clang's reading of source for a conversion with options. Safe on any
// thread. Throws std::runtime_error (a sentence for the user) when the
// options cannot be used or libclang cannot be loaded.
ClangReading ReadWithClang(std::string_view source, const ClangInput& input, const ConversionOptions& options);

}  // namespace kestrin
