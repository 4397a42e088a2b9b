// The lexer driven as a conversion drives it, over any bytes, and the writer's
// output read back. Through CParser (carriage returns removed, tabs kept) and
// through the conversion's path (tabs widened too), both reading sources that
// hand out a few bytes at a time:
// - every call gives a result code, a text of at most 4095 bytes with a NUL
//   after it and a kind the lexer makes; the input's end leads to
//   LexResult::End, which then repeats; an empty token or line break comes only where the lexer says;
// - a word is a keyword exactly when it stands in one of the two lists;
// - the HTML holds no "<", ">" or "&" outside the writer's tags and escapes;
// - every byte is written in the colour and boldness of its token's kind;
// - nothing is lost: the text read back is what LexerModel expects.
// The engine's own token loop (WriteTokens) must write the same HTML, and the
// normaliser must hand on the same bytes whatever size of buffer it fills.
#include "FuzzCheck.h"
#include "LexerModel.h"
#include "StyleExpectation.h"
#include "StyledHtml.h"

#include "CParser.h"
#include "Document.h"
#include "FontFormat.h"
#include "Keywords.h"
#include "MemoryStreams.h"
#include "OutputStream.h"
#include "SourceNormalizer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>

using namespace kestrin;
using namespace kestrin::fuzz;
using kestrin::testing::StyledText;

namespace {

// The two lists as one set, built once: a word costs a hash and at most a few
// comparisons, not one per keyword.
bool InKeywordLists(std::string_view word) {
    static const std::unordered_set<std::string_view> keywords = [] {
        std::unordered_set<std::string_view> words(C_KEYWORDS.begin(), C_KEYWORDS.end());
        words.insert(CPP_KEYWORDS.begin(), CPP_KEYWORDS.end());
        return words;
    }();
    return keywords.contains(word);
}

bool IsWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Pulls every token from source and writes it the way the conversion does;
// checks each call. Returns the HTML and fills expected from the tokens.
std::string ConvertTokens(ByteSource& source, std::size_t inputSize, Expectation& expected) {
    static constexpr char kLineFeed = '\n';
    CParser parser(source);
    CToken token;
    std::string html;
    StringSink sink(html);
    OutputStream out(sink);
    const ConversionOptions options;
    FontFormat format(out, options);

    // Every call consumes a byte, except the one empty token before LexResult::End.
    const std::size_t maxCalls = inputSize + 2;
    bool lastWasEmpty = false;     // the last call gave an empty token (LexResult::Token)
    bool lastWasLongWord = false;  // the last call gave a word as long as the buffer
    // No NUL left from an earlier token may pass for this one's: the whole
    // text starts without one, and what a call wrote (its text and NUL) is
    // overwritten again before the next call.
    std::memset(token.text, 0x55, sizeof token.text);
    std::size_t written = 0;
    for (std::size_t calls = 0;; ++calls) {
        FUZZ_CHECK(calls <= maxCalls, "more than %zu calls for %zu bytes", maxCalls, inputSize);
        std::memset(token.text, 0x55, written);
        const LexResult result = parser.GetToken(token);
        FUZZ_CHECK(result == LexResult::Token || result == LexResult::LineBreak || result == LexResult::End,
                   "result %d", int(result));
        FUZZ_CHECK(token.length >= 0 && token.length <= 4095, "token length %d", int(token.length));
        FUZZ_CHECK(token.text[token.length] == '\0', "no NUL after a token of %d bytes", int(token.length));
        written = static_cast<std::size_t>(token.length) + 1;
        FUZZ_CHECK(token.kind <= tkBroken && token.kind != 3, "kind %d", int(token.kind));
        FUZZ_CHECK(!lastWasEmpty || result == LexResult::End, "an empty token not followed by LexResult::End");

        if (result == LexResult::End) {
            FUZZ_CHECK(token.length == 0 && token.kind == tkIdent, "the end with a %d-byte token of kind %d",
                       int(token.length), int(token.kind));
            for (int again = 0; again < 3; ++again)
                FUZZ_CHECK(parser.GetToken(token) == LexResult::End && token.length == 0, "the end did not repeat");
            break;
        }
        if (result == LexResult::LineBreak) {
            FUZZ_CHECK(token.length == 0 && (token.kind == tkSpace || token.kind == tkBroken),
                       "line break with a %d-byte token of kind %d", int(token.length), int(token.kind));
            format.WriteLineBreak(&kLineFeed);
            expected.Add("\n", tkSpace);
        }

        const std::string_view text = token.View();
        if (token.kind == tkIdent || token.kind == tkKeyword) {
            const bool continuesWord = lastWasLongWord && !text.empty() && IsWordCharacter(text[0]);
            const bool keyword = !continuesWord && InKeywordLists(text);
            FUZZ_CHECK((token.kind == tkKeyword) == keyword, "'%s' has kind %d", token.text, int(token.kind));
        }
        lastWasLongWord = token.kind == tkIdent && token.length == 4095;
        lastWasEmpty = result == LexResult::Token && token.length == 0;

        format.WriteToken(token.kind, token.text, static_cast<std::size_t>(token.length));
        format.Flush();  // the next call reuses the record
        expected.Add(text, token.kind);
    }
    format.Finish();
    out.Flush();
    return html;
}

// Converts input through source and checks the HTML against the tokens and
// against the model's text. Returns the HTML.
std::string CheckConversion(const char* path, ByteSource& source, std::string_view lexerInput) {
    Expectation expectation;
    expectation.text.Reserve(lexerInput.size() + 1);  // the tokens' text, and a line break at the end
    const std::string html = ConvertTokens(source, lexerInput.size(), expectation);
    const StyledText& expected = expectation.text;

    StyledText written;
    written.Reserve(expected.text.size());
    const std::string error = kestrin::testing::ReadStyledCode(html, "font", DefaultTheme(), written);
    FUZZ_CHECK(error.empty(), "%s: %s", path, error.c_str());
    FUZZ_CHECK(written.text == expected.text, "%s: the HTML's text is not the tokens' text", path);
    const std::string model = ExpectedLexerText(lexerInput);
    FUZZ_CHECK(written.text == model, "%s: text lost or changed: %zu bytes back, %zu expected; %s", path,
               written.text.size(), model.size(), FirstDifference(written.text, model).c_str());
    CheckSameStyles(path, written, expected);
    return html;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string conversionInput = ConversionLexerInput(input);

    // CParser: carriage returns removed, tabs kept.
    std::string withoutCarriageReturns(input);
    std::erase(withoutCarriageReturns, '\r');
    MemorySource raw(input, 1 + size % 61);
    CheckConversion("CParser", raw, withoutCarriageReturns);

    // The conversion's path.
    MemorySource chunks(input, 1 + size % 53);
    SourceNormalizer normalized(chunks);
    const std::string html = CheckConversion("conversion", normalized, conversionInput);

    // The engine's own loop over the whole source at once writes the same.
    FUZZ_CHECK(ConvertToFragment(input) == html, "the engine's conversion differs from the token loop");

    // The normaliser, read through buffers of changing small sizes.
    MemorySource again(input, 1 + size % 47);
    SourceNormalizer normalizer(again);
    std::string read;
    char buffer[32];
    for (std::size_t k = 0;; ++k) {
        const std::size_t capacity = 1 + (k * 7 + size) % sizeof buffer;
        const std::size_t got = normalizer.Read(buffer, capacity);
        FUZZ_CHECK(got <= capacity, "the normaliser filled %zu bytes of %zu", got, capacity);
        if (got == 0) break;
        read.append(buffer, got);
        FUZZ_CHECK(read.size() <= conversionInput.size(), "the normaliser hands on too much");
    }
    FUZZ_CHECK(read == conversionInput, "the normaliser read %zu bytes, %zu expected", read.size(),
               conversionInput.size());
    return 0;
}
