// The window's one conversion: a copy of the source, read by clang first when
// the lexer asks it, converted in memory into the whole document. It runs on
// whichever thread converts (never the window's) and can be stopped.
#pragma once

#include "ClangReading.h"
#include "ConversionInput.h"
#include "ConversionOptions.h"

#include <QString>

#include <atomic>
#include <memory>
#include <string>

namespace kestrin {

struct ConversionRequest {
    QString source;
    ConversionOptions options;
    ClangInput clang;  // for a lexer that asks clang
};

struct ConversionResult {
    ConversionInput input;  // what was converted, with clang's reading
    std::string document;   // the document's bytes, for the result file
    QString text;           // the same for the HTML source view
    QString error;          // why there is no document; empty when there is
    QString warning;        // clang could not resolve every name; empty when it could
    bool stopped = false;   // stopped before its end: nothing in it is wanted
};

// Once stop is set, the conversion stops within a piece of the source (or
// as clang's parse ends: a parse cannot be cut short) and gives nothing.
ConversionResult ConvertUnlessStopped(const ConversionRequest& request,
                                      const std::shared_ptr<const std::atomic<bool>>& stop);

}  // namespace kestrin
