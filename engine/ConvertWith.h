// A conversion for each pairing of lexer and writer: the token loop of
// TokenLoop.h with both types known, so a token costs no call through a
// pointer. A format's row holds its writer's conversion with every lexer of
// LexerRows.h (kConverters), and a conversion calls the one it needs once.
#pragma once

#include "CalledLexer.h"
#include "ConversionOptions.h"
#include "DiffConversion.h"
#include "Formats.h"
#include "Joining.h"
#include "LexerMaking.h"
#include "LexerRows.h"
#include "LineByLine.h"
#include "OutputStream.h"
#include "SourceNormalizer.h"
#include "SourceWindow.h"
#include "TokenLoop.h"

namespace kestrin {

// Lines one at a time (LineByLine.h): a loop of its own, so that the
// conversion of a whole source keeps its own as it was.
template <class Lexer, class Writer>
[[gnu::noinline]] void WriteLinesApart(Lexer& lexer, Writer& writer, const ConversionOptions& options) {
    LineByLine<Writer> lines(writer, options);
    WriteLinesCode(lexer, lines);
}

// The writer is made from the output and the options; the lexer reads the
// source normalized (carriage returns removed, tabs widened as its row says).
template <class Lexer, class Writer>
void ConvertWith(ByteSource& source, OutputStream& out, const ConversionOptions& options, bool document) {
    if (options.diff == DiffInput::kDiff) return ConvertDiff<Lexer, Writer>(source, out, options, document);
    Writer writer(out, options);
    if (document) writer.WriteDocumentHead();
    SourceNormalizer normalized(source, TabsFor(options));
    SourceWindow window(normalized);
    const Joining joining = JoiningFor(writer);
    Lexer lexer = MakeLexer<Lexer>(window, joining, options);
    if (options.LinesApart())
        WriteLinesApart(lexer, writer, options);
    else
        WriteCode(lexer, writer);
    if (document) writer.WriteDocumentTail();
    out.Flush();
}

template <class Writer>
struct ConvertersOf {
    template <class... Lexer>
    struct ByLexer {
        static constexpr ConvertFunction kTable[] = {&ConvertWith<Lexer, Writer>...};
    };
};

// Writer's conversion with each lexer, by the lexer's index.
template <class Writer>
inline constexpr const ConvertFunction* kConverters =
    ForEachLexer<ConvertersOf<Writer>::template ByLexer>::Type::kTable;

}  // namespace kestrin
