// A source converted in parts on two threads must give the bytes of one
// conversion, with parts as small as the input asks (down to one byte in
// short inputs), so that part ends fall inside every kind of token, comment, literal and
// preprocessor line, for every format, lexer and line-number choice.
#include "FuzzCheck.h"

#include "Document.h"
#include "MemoryStreams.h"
#include "ParallelConversion.h"
#include "Theme.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

using namespace kestrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    ConversionOptions options;
    options.format = provider.PickValueInArray({FormatId::Font, FormatId::Inline, FormatId::Classes});
    options.lexer = provider.PickValueInArray({LexerId::Classic, LexerId::Modern});
    options.lineNumbers = options.format != FormatId::Font && provider.ConsumeBool();
    options.theme = &Themes()[provider.ConsumeIntegralInRange<std::size_t>(0, Themes().size() - 1)];
    // At most about fifty parts: each costs its own buffers.
    const std::size_t fewest = size / 50 + 1;
    const std::size_t partBytes = provider.ConsumeIntegralInRange<std::size_t>(fewest, fewest + 300);
    const bool document = provider.ConsumeBool();
    const std::string source = provider.ConsumeRemainingBytesAsString();

    std::string inParts;
    StringSink sink(inParts);
    OutputStream out(sink);
    MemorySource input(source);
    WriteInParallel(input, out, options, 2, document, partBytes);
    const std::string whole = document ? ConvertToDocument(source, options) : ConvertToFragment(source, options);
    FUZZ_CHECK(inParts == whole, "parts of %zu bytes: %zu bytes written, one conversion writes %zu", partBytes,
               inParts.size(), whole.size());
    return 0;
}
