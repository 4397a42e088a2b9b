// The whole document from a random header, footer and source (the fuzz input
// split in three): it is the header with each CR LF turned into LF, the
// generator comment, the source's coloured tokens and the footer likewise, in
// that order and nothing else; the tokens between are well-formed text for a
// "pre" element and carry the source's text less what the lexer drops. The
// window's helpers for its editors (line ends, tabs) are checked on the way.
#include "FuzzCheck.h"
#include "HtmlFragment.h"
#include "LexerModel.h"

#include "Document.h"
#include "DocumentDefaults.h"
#include "HtmlWriter.h"
#include "MemoryStreams.h"
#include "OutputStream.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>

using namespace kestrin;
using namespace kestrin::fuzz;

namespace {

// Each CR LF pair becomes LF, scanning left to right; a lone CR stays.
std::string CrLfToLf(std::string_view text) {
    std::string out(text);
    for (std::size_t at = out.find("\r\n"); at != std::string::npos; at = out.find("\r\n", at))
        out.erase(at, 1);
    return out;
}

std::string TabsToBlanks(std::string_view text) {
    std::string out;
    for (const char c : text) out += c == '\t' ? std::string(4, ' ') : std::string(1, c);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const std::string header = provider.ConsumeRandomLengthString();
    const std::string footer = provider.ConsumeRandomLengthString();
    const std::string source = provider.ConsumeRemainingBytesAsString();

    FUZZ_CHECK(NormalizeLineEnds(header) == CrLfToLf(header), "NormalizeLineEnds");
    FUZZ_CHECK(ExpandTabs(source) == TabsToBlanks(source), "ExpandTabs");

    const std::string document = ConvertToDocument(source, header, footer);

    std::string_view rest = document;
    const std::string expectedHeader = CrLfToLf(header);
    FUZZ_CHECK(rest.starts_with(expectedHeader), "the document does not start with the header");
    rest.remove_prefix(expectedHeader.size());

    constexpr std::string_view kCommentStart = "<!-- generate by Kestrin (Orvane's Code To HTML) ";
    FUZZ_CHECK(kGeneratorComment.starts_with(kCommentStart) && kGeneratorComment.ends_with(" -->") &&
                   kGeneratorComment.find('\n') == std::string_view::npos &&
                   kGeneratorComment.substr(4, kGeneratorComment.size() - 7).find("--") == std::string_view::npos,
               "the generator comment is no single-line HTML comment");
    FUZZ_CHECK(rest.starts_with(kGeneratorComment), "the generator comment does not follow the header");
    rest.remove_prefix(kGeneratorComment.size());

    const std::string expectedFooter = CrLfToLf(footer);
    FUZZ_CHECK(rest.ends_with(expectedFooter), "the document does not end with the footer");
    rest.remove_suffix(expectedFooter.size());

    // What is left is the tokens, exactly as the engine writes them alone.
    std::string tokens;
    {
        StringSink sink(tokens);
        OutputStream out(sink);
        MemorySource input(source);
        HtmlWriter writer;
        writer.FCurrentColor = 0x0000FF;  // a used writer: WriteTokens must reset it
        writer.FCurrentBold = 1;
        WriteTokens(input, writer, out);
        out.Flush();
    }
    FUZZ_CHECK(rest == tokens, "what stands between comment and footer is not the source's tokens");

    StyledText written;
    const std::string error = ReadFragment(rest, written);
    FUZZ_CHECK(error.empty(), "tokens: %s", error.c_str());
    FUZZ_CHECK(written.text == ExpectedLexerText(ConversionLexerInput(source)), "the tokens lost or changed text");
    return 0;
}
