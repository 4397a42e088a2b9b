#include "Document.h"

#include "CParser.h"
#include "DocumentDefaults.h"
#include "MemoryStreams.h"
#include "SourceNormalizer.h"

namespace kestrin {

std::string NormalizeLineEnds(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        result += text[i];
    }
    return result;
}

std::string ExpandTabs(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c == '\t')
            result += "    ";
        else
            result += c;
    }
    return result;
}

void WriteTokens(ByteSource& source, HtmlWriter& writer, OutputStream& out) {
    SourceNormalizer normalized(source);
    InputStream input(normalized);
    CParser parser(input);
    CToken token;
    writer.ResetStyle();
    for (;;) {
        const GetResult result = parser.GetToken(token);
        if (result == grEnd) break;
        if (result == grLineBreak) writer.WriteLineBreak(out);
        // The token that comes with a line break is empty but may still change the colour.
        writer.WriteToken(out, token);
    }
}

void WriteDocument(ByteSource& source, std::string_view header, std::string_view footer,
                   HtmlWriter& writer, OutputStream& out) {
    out.Write(NormalizeLineEnds(header));
    out.Write(kGeneratorComment);
    WriteTokens(source, writer, out);
    out.Write(NormalizeLineEnds(footer));
    out.Flush();
}

std::string ConvertToDocument(std::string_view source, std::string_view header, std::string_view footer) {
    std::string document;
    StringSink sink(document);
    OutputStream out(sink);
    MemorySource input(source);
    HtmlWriter writer;
    WriteDocument(input, header, footer, writer, out);
    return document;
}

std::string ConvertToFragment(std::string_view source) {
    std::string fragment;
    StringSink sink(fragment);
    OutputStream out(sink);
    MemorySource input(source);
    HtmlWriter writer;
    WriteTokens(input, writer, out);
    out.Flush();
    return fragment;
}

}  // namespace kestrin
