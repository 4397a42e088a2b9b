#include "CommandLine.h"

#include <span>

namespace kestrin::cli {

namespace {

enum class OptionId { Header, Footer, Output, Fragment, Help, Version };

struct OptionSpec {
    std::string_view longName;  // without the leading "--"
    char shortName;             // '\0' when there is none
    bool takesValue;
    OptionId id;
};

constexpr OptionSpec kOptions[] = {
    {"header", '\0', true, OptionId::Header},
    {"footer", '\0', true, OptionId::Footer},
    {"output", 'o', true, OptionId::Output},
    {"fragment", '\0', false, OptionId::Fragment},
    {"help", 'h', false, OptionId::Help},
    {"version", '\0', false, OptionId::Version},
};

const OptionSpec* FindLong(std::string_view name) {
    for (const OptionSpec& spec : kOptions)
        if (spec.longName == name) return &spec;
    return nullptr;
}

std::string ShortName(char name) { return std::string{'-', name}; }

const OptionSpec* FindShort(char name) {
    for (const OptionSpec& spec : kOptions)
        if (spec.shortName != '\0' && spec.shortName == name) return &spec;
    return nullptr;
}

void Apply(Options& options, OptionId id, std::string value) {
    switch (id) {
        case OptionId::Header: options.headerFile = std::move(value); break;
        case OptionId::Footer: options.footerFile = std::move(value); break;
        case OptionId::Output: options.output = std::move(value); break;
        case OptionId::Fragment: options.fragment = true; break;
        case OptionId::Help: options.action = Options::Action::Help; break;
        case OptionId::Version: options.action = Options::Action::Version; break;
    }
}

}  // namespace

Options ParseCommandLine(int argc, const char* const* argv) {
    const std::span<const char* const> args(argv + 1, argc > 0 ? static_cast<std::size_t>(argc - 1) : 0);
    Options options;
    bool inputSeen = false;
    bool optionsEnded = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Takes an option's value from the rest of the argument or from the next one.
        auto valueOf = [&](std::string_view shown, std::string_view attached, bool hasAttached) {
            if (hasAttached) return std::string(attached);
            if (i + 1 >= args.size()) throw UsageError("option '" + std::string(shown) + "' needs a file name");
            return std::string(args[++i]);
        };

        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.starts_with("--")) {
            const std::size_t equals = arg.find('=');
            const std::string_view name = arg.substr(2, equals == std::string_view::npos ? arg.npos : equals - 2);
            const OptionSpec* spec = FindLong(name);
            if (spec == nullptr) throw UsageError("unknown option '--" + std::string(name) + "'");
            const bool hasAttached = equals != std::string_view::npos;
            if (!spec->takesValue && hasAttached)
                throw UsageError("option '--" + std::string(name) + "' takes no value");
            std::string value;
            if (spec->takesValue) value = valueOf(arg.substr(0, equals), arg.substr(equals + 1), hasAttached);
            Apply(options, spec->id, std::move(value));
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            // Short options may be grouped ("-ho") and take a value attached ("-oout.html").
            for (std::size_t k = 1; k < arg.size(); ++k) {
                const OptionSpec* spec = FindShort(arg[k]);
                if (spec == nullptr) throw UsageError("unknown option '" + ShortName(arg[k]) + "'");
                if (!spec->takesValue) {
                    Apply(options, spec->id, {});
                    continue;
                }
                const bool hasAttached = k + 1 < arg.size();
                Apply(options, spec->id, valueOf(ShortName(arg[k]), arg.substr(k + 1), hasAttached));
                break;
            }
        } else {
            if (inputSeen) throw UsageError("only one INPUT may be given, '" + std::string(arg) + "' is a second");
            options.input = std::string(arg);
            inputSeen = true;
        }
    }

    if (options.action == Options::Action::Convert && options.fragment &&
        (options.headerFile || options.footerFile))
        throw UsageError("--fragment writes no header or footer, so --header and --footer cannot go with it");
    for (const std::optional<std::string>* file : {&options.headerFile, &options.footerFile})
        if (*file && (*file)->empty()) throw UsageError("an empty file name was given");
    if (options.input.empty() || options.output.empty()) throw UsageError("an empty file name was given");
    return options;
}

std::string_view UsageLine() {
    return "Usage: kestrin-convert [--header FILE] [--footer FILE] [--fragment] [-o OUTPUT] [INPUT]\n";
}

std::string_view HelpText() {
    return "Usage: kestrin-convert [--header FILE] [--footer FILE] [--fragment] [-o OUTPUT] [INPUT]\n"
           "Turns C or C++ source into HTML with coloured keywords, numbers, literals,\n"
           "comments and preprocessor lines.\n"
           "\n"
           "  INPUT              the source to convert; absent or \"-\" reads standard input\n"
           "  -o, --output FILE  write the document to FILE instead of standard output;\n"
           "                     a regular file is replaced only once the document is complete\n"
           "      --header FILE  put FILE's text before the coloured code (CR LF becomes LF)\n"
           "      --footer FILE  put FILE's text after the coloured code (CR LF becomes LF)\n"
           "      --fragment     write only the coloured code: no header, comment or footer\n"
           "  -h, --help         show this help and exit\n"
           "      --version      show the version and exit\n"
           "\n"
           "Without --header and --footer the code is wrapped in a one-cell table around\n"
           "a <pre> block. Tabs become four blanks and carriage returns are dropped.\n"
           "\n"
           "Exit status: 0 when the document was written, 1 when a file could not be read\n"
           "or written, 2 for a wrong command line. When the reader of standard output\n"
           "goes away early, the run ends quietly, killed by SIGPIPE as other filters are.\n";
}

}  // namespace kestrin::cli
