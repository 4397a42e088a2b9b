// The converter's command line: what to read, where to write, and how.
#pragma once

#include "ConversionOptions.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::cli {

// "-" names standard input as INPUT and standard output as OUTPUT.
inline constexpr std::string_view kStandardStream = "-";

// The most threads -j may ask for.
inline constexpr int kMaxJobs = 256;
// The most shards --shard may share a tree out into.
inline constexpr int kMaxShards = 100000;

struct Options {
    enum class Action { Convert, Help, Version, ListThemes, ListFormats, ListLexers, Stylesheet };

    Action action = Action::Convert;
    // The sources in the order given; none is standard input. More than one,
    // or a folder, only with outDir.
    std::vector<std::string> inputs;
    std::optional<std::string> output;  // absent: standard output
    // Every input converted into pages under this folder, with an index.
    std::optional<std::string> outDir;
    // With outDir: a site of linked pages, read by the lexer that asks clang
    // (chosen when --lexer names none; another one named is refused).
    bool crossReference = false;
    bool lexerChosen = false;  // --lexer was given
    // With crossReference, for a tree shared out over processes or machines:
    // parse only the shard-th of count shares of the sources and write their
    // readings, as one part, into outDir; or build the site from the parts
    // in the folder mergeParts.
    struct Shard {
        int shard;
        int count;
    };
    std::optional<Shard> shard;
    std::optional<std::string> mergeParts;
    std::optional<int> jobs;  // threads for outDir; absent: one per core
    std::optional<std::string> headerFile;
    std::optional<std::string> footerFile;
    bool fragment = false;
    // For a lexer that asks clang: the folder of the compile_commands.json
    // that gives each source its compile options (absent: looked for in the
    // source's folder and those above it), and options added to them.
    std::optional<std::string> compileCommands;
    std::vector<std::string> clangArgs;
    // Lexer, format, theme and line numbers; the header and footer texts are
    // read from the files above when the conversion starts.
    ConversionOptions conversion;
};

// A command line that cannot be run; the message says what is wrong with it.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name. Throws UsageError.
Options ParseCommandLine(int argc, const char* const* argv);

// The synopsis line, ending with a line feed.
std::string_view UsageLine();

// The whole --help text, ending with a line feed.
std::string HelpText();

// One line per theme, format or lexer, name and title, for --list-themes,
// --list-formats and --list-lexers.
std::string ThemeList();
std::string FormatList();
std::string LexerList();

}  // namespace kestrin::cli
