#include "Document.h"

#include "CParser.h"
#include "FontFormat.h"
#include "InputStream.h"
#include "MemoryStreams.h"
#include "SourceNormalizer.h"
#include "SpanFormat.h"

#include <stdexcept>

namespace kestrin {

namespace {

template <class Format>
void WriteCode(ByteSource& source, Format& format) {
    static constexpr char kLineFeed = '\n';
    SourceNormalizer normalized(source);
    InputStream input(normalized);
    CParser parser(input);
    CToken token;
    format.Begin();
    for (;;) {
        const GetResult result = parser.GetToken(token);
        if (result == grEnd) break;
        if (result == grLineBreak) format.WriteLineBreak(&kLineFeed);
        // The token that comes with a line break is empty but may still change the colour.
        format.WriteToken(token.kind, token.text, static_cast<std::size_t>(token.length));
        format.Flush();  // the next call reuses the record
    }
    format.Finish();
}

template <class Format>
void Write(ByteSource& source, OutputStream& out, const ConversionOptions& options, bool document) {
    Format format(out, options);
    if (document) format.WriteDocumentHead();
    WriteCode(source, format);
    if (document) format.WriteDocumentTail();
    out.Flush();
}

void Convert(ByteSource& source, OutputStream& out, const ConversionOptions& options, bool document) {
    if (const std::string problem = CheckOptions(options); !problem.empty()) throw std::invalid_argument(problem);
    switch (options.format) {
    case FormatId::Font: return Write<FontFormat>(source, out, options, document);
    case FormatId::Inline:
    case FormatId::Classes: return Write<SpanFormat>(source, out, options, document);
    }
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
