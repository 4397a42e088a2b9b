// The converter's command line from any argument list (the fuzz input split
// at NUL bytes): reading it either gives options or throws UsageError with a
// message, nothing else; the options it gives are ones the converter can run
// (no empty file name, no header or footer with --fragment, a format, theme
// and line numbers that go together); and writing them
// back as a plain command line reads back the same options.
#include "FuzzCheck.h"

#include "CommandLine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace kestrin::cli;

namespace {

// The pointers in argv lead into the strings of words, which must stay unchanged until the parser
// returns.
Options Parse(const std::vector<std::string>& words) {
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    // Ends the array with a null pointer as main's argv does; the count passed on leaves it out.
    argv.push_back(nullptr);
    return ParseCommandLine(static_cast<int>(words.size()), argv.data());
}

// The options as the longest, plainest command line: each option apart from
// its value, and the input after "--" so that no leading "-" is misread.
std::vector<std::string> Spell(const Options& options) {
    // The first word stands where a program's own name does, as in the list the fuzz input is
    // split into.
    std::vector<std::string> words{"kestrin-convert"};
    // The action holds a single value, so at most one of these words is written; Convert adds
    // none.
    if (options.action == Options::Action::Help) words.push_back("--help");
    if (options.action == Options::Action::Version) words.push_back("--version");
    if (options.action == Options::Action::ListThemes) words.push_back("--list-themes");
    if (options.action == Options::Action::ListFormats) words.push_back("--list-formats");
    if (options.action == Options::Action::ListLexers) words.push_back("--list-lexers");
    if (options.action == Options::Action::Stylesheet) words.push_back("--stylesheet");
    const kestrin::ConversionOptions& conversion = options.conversion;
    // Lexer, tab width, format and theme are written even when they are the defaults. Their
    // pointers are followed unchecked, so parsed options must have all three set.
    words.insert(words.end(), {"--lexer", std::string(conversion.lexer->name)});
    words.insert(words.end(), {"--tab-width", std::to_string(conversion.tabWidth)});
    words.insert(words.end(), {"--format", std::string(conversion.format->name)});
    words.insert(words.end(), {"--theme", std::string(conversion.theme->name)});
    if (conversion.lineNumbers) words.push_back("--line-numbers");
    if (options.headerFile) words.insert(words.end(), {"--header", *options.headerFile});
    if (options.footerFile) words.insert(words.end(), {"--footer", *options.footerFile});
    if (options.fragment) words.push_back("--fragment");
    if (options.output) words.insert(words.end(), {"--output", *options.output});
    if (options.outDir) words.insert(words.end(), {"--out-dir", *options.outDir});
    if (options.jobs) words.insert(words.end(), {"--jobs", std::to_string(*options.jobs)});
    if (options.compileCommands) words.insert(words.end(), {"--compile-commands", *options.compileCommands});
    for (const std::string& argument : options.clangArgs) words.insert(words.end(), {"--clang-arg", argument});
    words.push_back("--");
    words.insert(words.end(), options.inputs.begin(), options.inputs.end());
    return words;
}

// Lexer, format and theme are compared by address, which works as long as both parses pick entries
// of the same tables. A field added to Options needs a place here and in Spell, or the round trip
// will not notice its loss.
bool Same(const Options& a, const Options& b) {
    return a.action == b.action && a.inputs == b.inputs && a.output == b.output && a.outDir == b.outDir &&
           a.jobs == b.jobs && a.compileCommands == b.compileCommands && a.clangArgs == b.clangArgs &&
           a.headerFile == b.headerFile && a.footerFile == b.footerFile && a.fragment == b.fragment &&
           a.conversion.lexer == b.conversion.lexer && a.conversion.tabWidth == b.conversion.tabWidth &&
           a.conversion.format == b.conversion.format && a.conversion.theme == b.conversion.theme &&
           a.conversion.lineNumbers == b.conversion.lineNumbers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words{"kestrin-convert"};
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The "<=" keeps the empty word after a final NUL: "a", NUL gives "a" and "". For "a", NUL,
    // "b" the first word ends at 1, the next starts at 2 and ends at 3, and start becomes 4, past
    // the size. Empty input gives one empty argument. The limit of 64 counts the program name, so
    // at most 63 arguments are taken and the rest of the input is ignored.
    for (std::size_t start = 0; start <= input.size() && words.size() < 64;) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        words.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }

    Options options;
    // Only UsageError is caught. Any other exception leaves the function and ends the run as a
    // failure, which is how "nothing else" is enforced.
    try {
        options = Parse(words);
    } catch (const UsageError& error) {
        FUZZ_CHECK(std::string_view(error.what()).size() > 0, "a usage error without a message");
        return 0;
    }

    for (const std::string& input : options.inputs) FUZZ_CHECK(!input.empty(), "an empty input name");
    FUZZ_CHECK(!options.output || !options.output->empty(), "an empty output name");
    FUZZ_CHECK(!options.outDir || !options.outDir->empty(), "an empty output folder name");
    // An absent number of jobs passes; one that was given must lie between 1 and kMaxJobs.
    FUZZ_CHECK(!options.jobs || (*options.jobs >= 1 && *options.jobs <= kMaxJobs), "a number of jobs out of range");
    FUZZ_CHECK(!options.headerFile || !options.headerFile->empty(), "an empty header name");
    FUZZ_CHECK(!options.footerFile || !options.footerFile->empty(), "an empty footer name");
    FUZZ_CHECK(
        options.action != Options::Action::Convert || !options.fragment || (!options.headerFile && !options.footerFile),
        "--fragment taken with a header or footer");
    // How inputs, outputs and formats combine matters only when something is converted, so the
    // other actions skip these checks.
    if (options.action == Options::Action::Convert) {
        if (options.outDir) {
            FUZZ_CHECK(!options.output, "-o taken with --out-dir");
            // A lexer that asks clang takes its files from the compile commands.
            FUZZ_CHECK(!options.inputs.empty() || options.conversion.lexer->asksClang,
                       "--out-dir taken without an input");
            for (const std::string& input : options.inputs)
                FUZZ_CHECK(input != kStandardStream, "standard input taken with --out-dir");
        } else {
            FUZZ_CHECK(!options.jobs, "-j taken without --out-dir");
            FUZZ_CHECK(options.inputs.size() <= 1, "several inputs taken without --out-dir");
        }
        // Works on a copy, so that the options compared after the round trip stay as parsed. The
        // header and footer get empty values in place of the files' contents: CheckOptions sees
        // that they are present, and no file is opened.
        kestrin::ConversionOptions combined = options.conversion;
        if (options.headerFile) combined.header.emplace();
        if (options.footerFile) combined.footer.emplace();
        FUZZ_CHECK(kestrin::CheckOptions(combined).empty(), "options taken that do not go together: %s",
                   kestrin::CheckOptions(combined).c_str());
    }

    // The second half is the round trip: what was accepted once must be accepted again in its
    // plain spelling, so here a UsageError is a failure and not a normal end.
    Options again;
    try {
        again = Parse(Spell(options));
    } catch (const UsageError& error) {
        FUZZ_CHECK(false, "the options written back are refused: %s", error.what());
    }
    // Compares the parsed options and not the words, since the input may have spelled them in
    // another way or order.
    FUZZ_CHECK(Same(options, again), "the options written back read differently");
    return 0;
}
