// A random header, footer and source (the fuzz input split in three) in every
// format, with a theme the input picks:
// - the FONT document is the header with each CR LF turned into LF, the
//   generator comment, the coloured code and the footer likewise, in that
//   order and nothing else;
// - in every format the code is well-formed markup of that format alone
//   (balanced, every "<", ">" and "&" a tag or escape) that carries the
//   source's text less what the lexer drops, each character that is not a
//   blank in the colour and boldness the FONT format gives it, and, where
//   asked for, one line number per line;
// - the HTML5 formats' documents are a page around exactly that block.
// The window's helpers for its editors (line ends, tabs) are checked on the way.
#include "FuzzCheck.h"
#include "LexerModel.h"
#include "StyledHtml.h"

#include "Document.h"
#include "DocumentDefaults.h"
#include "TextTransforms.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

using namespace kestrin;
using namespace kestrin::fuzz;
using kestrin::testing::FirstStyleDifference;
using kestrin::testing::ReadStyledCode;
using kestrin::testing::StyledText;

namespace {

// Each CR LF pair becomes LF, scanning left to right; a lone CR stays.
std::string CrLfToLf(std::string_view text) {
    std::string out(text);
    for (std::size_t at = out.find("\r\n"); at != std::string::npos; at = out.find("\r\n", at)) out.erase(at, 1);
    return out;
}

std::string TabsToBlanks(std::string_view text) {
    std::string out;
    for (const char c : text) out += c == '\t' ? std::string(4, ' ') : std::string(1, c);
    return out;
}

void CheckFontDocument(const std::string& source, const std::string& header, const std::string& footer,
                       const Theme& theme, const std::string& fragment) {
    ConversionOptions options;
    options.theme = &theme;
    options.header = header;
    options.footer = footer;
    const std::string document = ConvertToDocument(source, options);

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
    FUZZ_CHECK(rest == fragment, "what stands between comment and footer is not the coloured code");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const std::string header = provider.ConsumeRandomLengthString();
    const std::string footer = provider.ConsumeRandomLengthString();
    const Theme& theme = Themes()[provider.ConsumeIntegralInRange<std::size_t>(0, Themes().size() - 1)];
    const std::string source = provider.ConsumeRemainingBytesAsString();

    FUZZ_CHECK(NormalizeLineEnds(header) == CrLfToLf(header), "NormalizeLineEnds");
    FUZZ_CHECK(ExpandTabs(source) == TabsToBlanks(source), "ExpandTabs");

    ConversionOptions fontOptions;
    fontOptions.theme = &theme;
    const std::string fontFragment = ConvertToFragment(source, fontOptions);
    CheckFontDocument(source, header, footer, theme, fontFragment);

    StyledText font;
    std::string error = ReadStyledCode(fontFragment, "font", theme, font);
    FUZZ_CHECK(error.empty(), "font: %s", error.c_str());
    const std::string expectedText = ExpectedLexerText(ConversionLexerInput(source));
    FUZZ_CHECK(font.text == expectedText, "font: the code lost or changed text");

    for (const FormatInfo& format : Formats()) {
        if (format.name == "font") continue;
        for (const bool numbers : {false, true}) {
            if (numbers && !format.lineNumbers) continue;
            ConversionOptions options = fontOptions;
            options.format = &format;
            options.lineNumbers = numbers;
            const std::string fragment = ConvertToFragment(source, options);
            StyledText spans;
            error = ReadStyledCode(fragment, format.name, theme, spans);
            FUZZ_CHECK(error.empty(), "%s: %s", format.name.data(), error.c_str());
            error = FirstStyleDifference(spans, font);
            FUZZ_CHECK(error.empty(), "%s/%s: %s", format.name.data(), theme.name.data(), error.c_str());
            if (numbers) {
                const std::size_t lines =
                    static_cast<std::size_t>(std::count(spans.text.begin(), spans.text.end(), '\n') +
                                             (spans.text.empty() || spans.text.back() == '\n' ? 0 : 1));
                FUZZ_CHECK(spans.lineNumbers.size() == lines, "%s: %zu line numbers for %zu lines", format.name.data(),
                           spans.lineNumbers.size(), lines);
                for (std::size_t i = 0; i < lines; ++i)
                    FUZZ_CHECK(spans.lineNumbers[i] == i + 1, "%s: line %zu numbered %llu", format.name.data(), i + 1,
                               static_cast<unsigned long long>(spans.lineNumbers[i]));
            }
            const std::string page = ConvertToDocument(source, options);
            const std::size_t at = page.find(fragment);
            // The clipboard's HTML has no page around it: its character set and the comment.
            const bool clipboard = format.name == "paste";
            FUZZ_CHECK(page.starts_with(clipboard ? "<meta charset=\"utf-8\"><!--" : "<!DOCTYPE html>\n") &&
                           at != std::string::npos &&
                           page.substr(at + fragment.size()) == (clipboard ? "\n" : "\n</body>\n</html>\n"),
                       "%s: the page is not the block with a head and tail", format.name.data());
        }
    }
    return 0;
}
