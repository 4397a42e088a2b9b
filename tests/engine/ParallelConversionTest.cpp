// A source converted in parts on several threads must come out byte for
// byte as one conversion writes it, whatever the parts cut through: comments,
// literals and preprocessor lines over part ends, lines longer than a part,
// styles in force across them.
#include "Document.h"
#include "MemoryStreams.h"
#include "ParallelConversion.h"
#include "Theme.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrin::testing {
namespace {

// The result must equal what OneConversion returns for the same source, options and document flag.
// The number of threads and the part size may change only how the work is divided, never the
// bytes.
std::string InParallel(std::string_view source, const ConversionOptions& options, unsigned threads, bool document,
                       std::size_t partBytes) {
    // Text passes from out through sink into result, so they are declared in that order and
    // destroyed in the reverse one.
    std::string result;
    StringSink sink(result);
    OutputStream out(sink);
    MemorySource input(source, 7);  // short reads, as from a pipe
    WriteInParallel(input, out, options, threads, document, partBytes);
    return result;
}

// The expected text: the same flag that WriteInParallel takes picks the whole document or the bare
// fragment here.
std::string OneConversion(std::string_view source, const ConversionOptions& options, bool document) {
    return document ? ConvertToDocument(source, options) : ConvertToFragment(source, options);
}

// Every format, lexer and theme choice that changes what a part's first tags are.
std::vector<ConversionOptions> OptionSets() {
    // Gives ten sets: two for Font, one a lexer, and four each for Inline and Classes, where line
    // numbers double the two lexers.
    std::vector<ConversionOptions> sets;
    for (const FormatId format : {FormatId::Font, FormatId::Inline, FormatId::Classes})
        for (const LexerId lexer : {LexerId::Classic, LexerId::Modern})
            for (const bool numbers : {false, true}) {
                if (numbers && format == FormatId::Font) continue;  // the FONT format has none
                ConversionOptions options;
                options.format = format;
                options.lexer = lexer;
                options.lineNumbers = numbers;
                sets.push_back(options);
            }
    return sets;
}

// Pieces of C and C++ that open and close what runs over lines.
std::string RandomSource(std::mt19937& random, std::size_t pieces) {
    // Openers and closers are drawn independently, so many comments and literals stay open to the
    // end or close without having been opened. The line feed is listed three times to make line
    // ends frequent, and the run of 70 letters can be longer than a whole part.
    static const std::vector<std::string> kPieces = {
        "/*", "*/", "//", "\"", "'", "\\\n", "#define X ", "#", "\n", "\n", "\n", "  ", "\t", "R\"x(", ")x\"",
        "int ", "return", "0x1p-3", "a", "<&>", "\r\n", "  \n", "u8'", "while", ";", "{", "}", std::string(70, 'w'),
        std::string(20, ' ')};
    std::string source;
    for (std::size_t i = 0; i < pieces; ++i)
        source += kPieces[std::uniform_int_distribution<std::size_t>(0, kPieces.size() - 1)(random)];
    return source;
}

TEST(ParallelConversion, WritesTheBytesOfOneConversionOnRandomSources) {
    // A fixed seed repeats the same rounds on each run, but only with the same standard library,
    // since uniform_int_distribution may draw other numbers in another one. The message of a
    // failed round therefore names its part size and options.
    std::mt19937 random(20261215);
    for (int round = 0; round < 60; ++round) {
        // Zero pieces are allowed, so an empty source can be among the rounds.
        const std::string source = RandomSource(random, std::uniform_int_distribution<std::size_t>(0, 400)(random));
        const std::size_t partBytes = std::uniform_int_distribution<std::size_t>(1, 200)(random);
        const unsigned threads = std::uniform_int_distribution<unsigned>(2, 4)(random);
        // Documents and fragments take turns, which halves the conversions a round needs; each
        // round still goes through all option sets.
        const bool document = round % 2 == 0;
        for (const ConversionOptions& options : OptionSets())
            ASSERT_EQ(InParallel(source, options, threads, document, partBytes),
                      OneConversion(source, options, document))
                << "round " << round << ", parts of " << partBytes << " bytes, format "
                << static_cast<int>(options.format) << ", lexer " << static_cast<int>(options.lexer)
                << (options.lineNumbers ? ", numbered" : "");
    }
}

TEST(ParallelConversion, HandlesWhatRunsOverManyParts) {
    // The long cases exceed the largest part size of 1000 bytes, so even then a comment, line or
    // raw string covers several parts and some parts lie wholly inside it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"nothing", ""},
        {"no line feed at the end", "int a;\nreturn b"},
        {"a comment over every part", "int a;\n/*" + std::string(5000, 'x') + "\n" + std::string(3000, 'y') + "*/\nint b;\n"},
        {"a line longer than a part", "int a = " + std::string(6000, '1') + ";\nint b;\n"},
        {"continued preprocessor lines", "#define A \\\n  1 \\\n  2\nint a;\n#if B\n#endif\n"},
        {"only line feeds", std::string(3000, '\n')},
        {"a raw string over lines", "auto s = R\"x(\n" + std::string(2000, 'r') + "\n)x\";\nint a;\n"},
        {"keywords on every line", [] {
             // Each line is 32 bytes, 12800 in all, and holds a keyword, a string, a character, a
             // number and a comment, so that styles change many times in every stretch of the
             // text.
             std::string s;
             for (int i = 0; i < 400; ++i) s += "\treturn \"s\" + 'c' + 12; // note\n";
             return s;
         }()},
    };
    ConversionOptions dark;
    dark.theme = FindTheme("dark");
    // Stops the test here if the theme is not found, before any conversion is given a null theme.
    ASSERT_NE(dark.theme, nullptr);
    std::vector<ConversionOptions> sets = OptionSets();
    sets.push_back(dark);
    for (const auto& [name, source] : cases)
        for (const std::size_t partBytes : {1u, 64u, 1000u})
            for (const ConversionOptions& options : sets)
                for (const bool document : {false, true})
                    ASSERT_EQ(InParallel(source, options, 2, document, partBytes),
                              OneConversion(source, options, document))
                        << name << ", parts of " << partBytes << " bytes, format "
                        << static_cast<int>(options.format) << ", lexer " << static_cast<int>(options.lexer);
}

// A source that fails after a while, as a file on a failing disk does.
class FailingSource : public ByteSource {
public:
    std::size_t Read(char* buffer, std::size_t capacity) override {
        // The failure comes only after 10000 bytes have been handed out, far more than the 64 byte
        // parts of the test, so conversion can be under way when it arrives. The limit is tested
        // before reading, so the failing call delivers nothing.
        if (given_ >= 10000) throw std::runtime_error("source.c: Input/output error");
        // At most 100 bytes a call, whatever the caller has room for, so that the limit is reached
        // over at least a hundred reads.
        const std::size_t size = std::min<std::size_t>(capacity, 100);
        std::fill_n(buffer, size, '\n');
        given_ += size;
        return size;
    }

private:
    std::size_t given_ = 0;
};

TEST(ParallelConversion, ReportsAFailedReadAndStopsItsThreads) {
    FailingSource source;
    std::string result;
    StringSink sink(result);
    OutputStream out(sink);
    try {
        // The exception has to surface in the calling thread with its type and message unchanged.
        // Returning normally would pass a cut-off result as complete, which the FAIL below
        // catches.
        WriteInParallel(source, out, {}, 2, true, 64);
        FAIL() << "a failed read was not reported";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "source.c: Input/output error");
    }
}

}  // namespace
}  // namespace kestrin::testing
