#include "Document.h"

#include "ClassicLexer.h"
#include "CodeWriter.h"
#include "FontFormat.h"
#include "MemoryStreams.h"
#include "ModernLexer.h"
#include "PasteFormat.h"
#include "SourceNormalizer.h"
#include "SpanFormat.h"

#include <stdexcept>

namespace kestrin {

namespace {

// The source as the lexer reads it: carriage returns removed, tabs expanded.
template <class Lexer, class Format>
void WriteSourceCode(ByteSource& source, const ConversionOptions& options, Format& format) {
    SourceNormalizer normalized(source, TabsFor(options));
    SourceWindow window(normalized);
    const Joining joining = JoiningFor(format);
    Lexer lexer(window, &joining);
    WriteCode(lexer, format);
}

template <class Format>
void WriteSourceCode(ByteSource& source, const ConversionOptions& options, Format& format) {
    switch (options.lexer) {
    case LexerId::Classic: return WriteSourceCode<ClassicLexer>(source, options, format);
    case LexerId::Modern: return WriteSourceCode<ModernLexer>(source, options, format);
    }
}

template <class Format>
void Write(ByteSource& source, OutputStream& out, const ConversionOptions& options, bool document) {
    Format format(out, options);
    if (document) format.WriteDocumentHead();
    WriteSourceCode(source, options, format);
    if (document) format.WriteDocumentTail();
    out.Flush();
}

void Convert(ByteSource& source, OutputStream& out, const ConversionOptions& options, bool document) {
    if (const std::string problem = CheckOptions(options); !problem.empty()) throw std::invalid_argument(problem);
    switch (options.format) {
    case FormatId::Font: return Write<FontFormat>(source, out, options, document);
    case FormatId::Inline:
    case FormatId::Classes: return Write<SpanFormat>(source, out, options, document);
    case FormatId::Paste: return Write<PasteFormat>(source, out, options, document);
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
