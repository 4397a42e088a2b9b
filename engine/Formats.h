// The output formats a conversion can write, by name, each with its writer.
// A new format is its writer class (it takes each token's kind and text, and
// each line break, and writes the markup; see FontFormat.h and SpanFormat.h),
// or for one more kind of span markup its builder (SpanMarkup.h), and its row
// in Formats.cpp. The lexers and the other formats stay as they are.
#pragma once

#include "Lexers.h"

#include <span>
#include <string>
#include <string_view>

namespace kestrin {

class ByteSource;
class OutputStream;
struct ConversionOptions;
struct SpanMarkup;

// A conversion in one format with one lexer, its token loop fused: the
// coloured code, or with document the whole document, then a flush.
using ConvertFunction = void (*)(ByteSource& source, OutputStream& out, const ConversionOptions& options,
                                 bool document);

struct FormatInfo {
    std::string_view name;              // as given to --format and kept in the settings
    std::string_view title;             // for lists shown to people
    std::string_view document;          // what its document is, for --help
    std::string_view fragment;          // what it writes with --fragment, for --help
    bool lineNumbers;                   // can show line numbers
    bool headerFooter;                  // its document is wrapped in the user's header and footer
    bool stylesheet;                    // its page carries a stylesheet (which can follow the reader's dark setting)
    const ConvertFunction* converters;  // its conversion with each lexer, by the lexer's index
    // The markup of a span format (SpanFormat.h) for the options' theme.
    SpanMarkup (*spanMarkup)(const ConversionOptions& options) = nullptr;

    ConvertFunction ConverterFor(const LexerInfo& lexer) const { return converters[lexer.index]; }
};

// Every format, the default first.
std::span<const FormatInfo> Formats();
const FormatInfo& DefaultFormat();
// nullptr when there is no format of that name.
const FormatInfo* FindFormat(std::string_view name);
// The names joined by ", ", for messages that list the valid ones.
std::string FormatNames();
// The names of the formats that can show line numbers, joined by ", " and " and ".
std::string LineNumberFormatNames();
// The same for the formats that take a header and footer.
std::string HeaderFooterFormatNames();
// The same for the formats that carry a stylesheet.
std::string StylesheetFormatNames();

}  // namespace kestrin
