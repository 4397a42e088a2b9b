// The converter's command line: what to read, where to write, and how.
#pragma once

#include "ConversionOptions.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrin::cli {

// "-" names standard input as INPUT and standard output as OUTPUT.
inline constexpr std::string_view kStandardStream = "-";

struct Options {
    enum class Action { Convert, Help, Version, ListThemes, Stylesheet };

    Action action = Action::Convert;
    std::string input{kStandardStream};
    std::string output{kStandardStream};
    std::optional<std::string> headerFile;
    std::optional<std::string> footerFile;
    bool fragment = false;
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

// One line per theme, name and title, for --list-themes.
std::string ThemeList();

}  // namespace kestrin::cli
