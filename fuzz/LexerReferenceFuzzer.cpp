// The lexer against the literal transcription of its state table that the
// engine's tests keep (tests/engine/ReferenceLexer.h): for any bytes, read as
// CParser reads them (carriage returns removed, tabs kept) and as a
// conversion feeds them (tabs widened too), both give the same results, kinds
// and texts, token by token, up to the end and beyond. The lexer reads
// through a source that hands out a few bytes at a time; the reference sees
// the whole input, normalized, at once.
#include "FuzzCheck.h"
#include "LexerModel.h"
#include "MemoryStreams.h"

#include "CParser.h"
#include "ReferenceLexer.h"
#include "SourceNormalizer.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace kestrin;
using namespace kestrin::fuzz;

namespace {

void Compare(const char* path, ByteSource& source, std::string_view referenceInput) {
    CParser parser(source);
    CToken token;
    testing::ReferenceLexer reference(referenceInput);
    for (std::size_t index = 0;; ++index) {
        const LexResult result = parser.GetToken(token);
        const testing::RefToken expected = reference.Next();
        FUZZ_CHECK(result == expected.result && token.kind == expected.kind && token.View() == expected.text,
                   "%s: token %zu is (%d, kind %d, %d bytes), the table gives (%d, kind %d, %zu bytes)", path, index,
                   int(result), int(token.kind), int(token.length), int(expected.result), int(expected.kind),
                   expected.text.size());
        if (result == LexResult::End) break;
    }
    FUZZ_CHECK(parser.GetToken(token) == LexResult::End && reference.Next().result == LexResult::End,
               "%s: the end did not repeat", path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    MemorySource raw(input, 1 + size % 61);
    std::string withoutCarriageReturns(input);
    std::erase(withoutCarriageReturns, '\r');
    Compare("CParser", raw, withoutCarriageReturns);

    MemorySource chunks(input, 1 + size % 53);
    SourceNormalizer normalized(chunks);
    Compare("conversion", normalized, ConversionLexerInput(input));
    return 0;
}
