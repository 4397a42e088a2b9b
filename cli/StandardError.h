// The converter's messages on standard error: "kestrin-convert: message".
#pragma once

#include <string_view>

namespace kestrin::cli {

// Best effort: there is nowhere left to report a failure to write the report.
void WriteToStandardError(std::string_view text);

// One whole line, "kestrin-convert: message".
void ReportError(std::string_view message);

// "kestrin-convert: warning: message": something the user should know about
// a conversion that still went through.
void ReportWarning(std::string_view message);

}  // namespace kestrin::cli
