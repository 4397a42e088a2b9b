#include "Document.h"

#include "MemoryStreams.h"

#include <stdexcept>

namespace kestrin {

namespace {

// The format's row holds the conversion for each lexer.
void Convert(ByteSource& source, OutputStream& out, const ConversionOptions& options, bool document) {
    if (const std::string problem = CheckOptions(options); !problem.empty()) throw std::invalid_argument(problem);
    const ConvertFunction convert = options.format->ConverterFor(*options.lexer);
    convert(source, out, options, document);
}

std::string ConvertInMemory(std::string_view source, const ConversionOptions& options, bool document) {
    std::string result;
    StringSink sink(result);
    OutputStream out(sink);
    MemorySource input(source);
    Convert(input, out, options, document);
    return result;
}

}  // namespace

void WriteFragment(ByteSource& source, OutputStream& out, const ConversionOptions& options) {
    Convert(source, out, options, false);
}

void WriteDocument(ByteSource& source, OutputStream& out, const ConversionOptions& options) {
    Convert(source, out, options, true);
}

std::string ConvertToFragment(std::string_view source, const ConversionOptions& options) {
    return ConvertInMemory(source, options, false);
}

std::string ConvertToDocument(std::string_view source, const ConversionOptions& options) {
    return ConvertInMemory(source, options, true);
}

}  // namespace kestrin
