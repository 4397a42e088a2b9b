/*
 * Turns the arguments of kestrin-convert into an Options record and lays out the texts that help
 * and the list options print. Parsing looks each option up in one table, which says whether it
 * takes a value, and a single switch then stores the result. Only after the last argument is read
 * are the options judged together, so their order on the command line does not matter to those
 * checks. Wrong input surfaces as a UsageError carrying the message to show. The help draws its
 * names, limits and defaults from the same tables and constants that the parsing checks against.
 */
#include "CommandLine.h"

#include "LineOptions.h"
#include "NamedRows.h"

#include <algorithm>
#include <span>

namespace kestrin::cli {

namespace {

// Links a row of kOptions to its case in Apply, so a new option needs an entry in all three
// places. Two spellings may share one id, as --mark-lines and --highlight-lines do.
enum class OptionId {
    Header,
    Footer,
    Output,
    OutDir,
    CrossReference,
    Shard,
    Merge,
    Jobs,
    Fragment,
    Lexer,
    ListLexers,
    CompileCommands,
    ClangArg,
    TabWidth,
    Format,
    ListFormats,
    Theme,
    LineNumbers,
    FirstLine,
    Lines,
    MarkLines,
    Diff,
    ListThemes,
    Stylesheet,
    Help,
    Version
};

// An empty valueName is what makes an option a flag. A row with an optional value still needs a
// valueName, since without one ParseCommandLine would refuse "--name=value" as a flag given a
// value.
struct OptionSpec {
    std::string_view longName;   // without the leading "--"
    char shortName;              // '\0' when there is none
    // Put straight after "needs" in the message for a missing value, hence the article: "option
    // '--output' needs a file name".
    std::string_view valueName;  // what its value is ("a file name"); empty for a flag
    OptionId id;
    // The value may be left out, and is then only given as "--name=value".
    bool valueOptional = false;
};

// The lookups return the first row that matches, so long names, and short names other than '\0',
// must stay unique. The order of the rows has no other effect.
constexpr OptionSpec kOptions[] = {
    {"header", '\0', "a file name", OptionId::Header},
    {"footer", '\0', "a file name", OptionId::Footer},
    {"output", 'o', "a file name", OptionId::Output},
    {"out-dir", '\0', "a folder name", OptionId::OutDir},
    {"cross-reference", '\0', "", OptionId::CrossReference},
    {"shard", '\0', "a shard, I/N", OptionId::Shard},
    {"merge", '\0', "a folder name", OptionId::Merge},
    {"jobs", 'j', "a number of threads", OptionId::Jobs},
    {"fragment", '\0', "", OptionId::Fragment},
    {"lexer", '\0', "a lexer name", OptionId::Lexer},
    {"list-lexers", '\0', "", OptionId::ListLexers},
    {"compile-commands", '\0', "a folder name", OptionId::CompileCommands},
    {"clang-arg", '\0', "a compiler option", OptionId::ClangArg},
    {"tab-width", '\0', "a number of columns", OptionId::TabWidth},
    {"format", '\0', "a format name", OptionId::Format},
    {"list-formats", '\0', "", OptionId::ListFormats},
    {"theme", '\0', "a theme name", OptionId::Theme},
    {"line-numbers", '\0', "", OptionId::LineNumbers},
    {"first-line", '\0', "a line number", OptionId::FirstLine},
    {"lines", '\0', "a line or a range of lines", OptionId::Lines},
    {"mark-lines", '\0', "a list of lines", OptionId::MarkLines},
    // The name bat and Pygments (hl_lines) users reach for.
    {"highlight-lines", '\0', "a list of lines", OptionId::MarkLines},
    {"diff", '\0', "always, auto or never", OptionId::Diff, true},
    {"list-themes", '\0', "", OptionId::ListThemes},
    {"stylesheet", '\0', "", OptionId::Stylesheet},
    {"help", 'h', "", OptionId::Help},
    {"version", '\0', "", OptionId::Version},
};

// Matches the whole name only: an abbreviation such as "--out" finds nothing and is reported as
// unknown.
const OptionSpec* FindLong(std::string_view name) {
    for (const OptionSpec& spec : kOptions)
        if (spec.longName == name) return &spec;
    return nullptr;
}

// The braces matter: they build a string of two characters, "-o" for 'o'. With parentheses the '-'
// would be taken as a count, giving 45 copies of the letter.
std::string ShortName(char name) { return std::string{'-', name}; }

const OptionSpec* FindShort(char name) {
    // Rows without a short name hold '\0', so they are passed over before the comparison.
    for (const OptionSpec& spec : kOptions)
        if (spec.shortName != '\0' && spec.shortName == name) return &spec;
    return nullptr;
}

// The row called value in a table of named choices, or a usage error listing them.
template <class Row>
const Row& Choose(const Row* found, std::string_view what, const std::string& value, const std::string& names) {
    // The finders report an unknown name as null. The plural in the message is made by adding an
    // "s" to what, so what must be a noun that allows it.
    if (found == nullptr)
        throw UsageError("unknown " + std::string(what) + " '" + value + "'; the " + std::string(what) + "s are " +
                         names);
    // The row itself and not a copy: Apply keeps its address in the conversion options, so the
    // table must outlive them.
    return *found;
}

// A whole number from low to high, in digits alone; otherwise a usage error
// naming what it was to be.
int Number(const std::string& value, int low, int high, std::string_view what) {
    // At most nine digits, so the largest value is 999999999, which fits a 32-bit int and
    // std::stoi cannot throw. Signs, blanks and the empty string fail here; leading zeros pass, so
    // "007" reads as 7.
    const bool digits =
        !value.empty() && value.size() <= 9 && value.find_first_not_of("0123456789") == std::string::npos;
    // Text that is no number becomes low - 1, just outside the range, so one test below refuses
    // both bad text and bad values. With low 1, "4x" becomes 0 and is refused.
    const int number = digits ? std::stoi(value) : low - 1;
    if (number < low || number > high)
        throw UsageError("the " + std::string(what) + " must be a number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not '" + value + "'");
    return number;
}

// One of the lines-apart or diff options (LineOptions.h), a usage error if wrong.
void Read(std::string (*read)(std::string_view, ConversionOptions&), const std::string& value,
          ConversionOptions& conversion) {
    // The readers return their complaint as text, empty when the value was good; here it becomes
    // the exception the rest of the parsing uses.
    if (const std::string problem = read(value, conversion); !problem.empty()) throw UsageError(problem);
}

// "I/N": the I-th of N shards.
Options::Shard ShardOf(const std::string& value) {
    // The first slash splits the value. In "1/2/3" the part after it is "2/3", which is not all
    // digits, so it is refused.
    const std::size_t slash = value.find('/');
    // Built in one place because a missing slash and a bad number on either side are all answered
    // with the same message.
    const auto complaint = [&] {
        return UsageError("the shard must be I/N, the I-th of N shards, 1 <= I <= N <= " + std::to_string(kMaxShards) +
                          ", not '" + value + "'");
    };
    if (slash == std::string::npos) throw complaint();
    try {
        // The count is read first because it is the upper limit for the shard: "5/4" fails since 5
        // is above 4, and "0/4" since shards count from 1.
        const int count = Number(value.substr(slash + 1), 1, kMaxShards, "number of shards");
        const int shard = Number(value.substr(0, slash), 1, count, "shard");
        return {shard, count};
    } catch (const UsageError&) {
        // Number's own message speaks of one half of the value; this replaces it with one that
        // shows the whole form.
        throw complaint();
    }
}

// Stores one option, with value empty for a flag. A repeated option that holds a single value
// overwrites the earlier one, while --clang-arg collects its values in order. Only the value
// itself is checked here; what options mean together waits for CheckCombination.
void Apply(Options& options, OptionId id, std::string value) {
    ConversionOptions& conversion = options.conversion;
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // an OptionId left without one.
    switch (id) {
    case OptionId::Header: options.headerFile = std::move(value); break;
    case OptionId::Footer: options.footerFile = std::move(value); break;
    case OptionId::Output: options.output = std::move(value); break;
    case OptionId::OutDir: options.outDir = std::move(value); break;
    case OptionId::CrossReference: options.crossReference = true; break;
    case OptionId::Shard: options.shard = ShardOf(value); break;
    case OptionId::Merge: options.mergeParts = std::move(value); break;
    case OptionId::Jobs: options.jobs = Number(value, 1, kMaxJobs, "number of jobs"); break;
    case OptionId::Fragment: options.fragment = true; break;
    case OptionId::Lexer:
        conversion.lexer = &Choose(FindLexer(value), "lexer", value, LexerNames());
        // Remembered apart from the lexer itself, so that --cross-reference can tell a chosen
        // lexer from the default and replace only the default.
        options.lexerChosen = true;
        break;
    // The options that print something and exit share the one action field, so the last of them
    // wins: "--help --version" shows the version.
    case OptionId::ListLexers: options.action = Options::Action::ListLexers; break;
    case OptionId::CompileCommands: options.compileCommands = std::move(value); break;
    case OptionId::ClangArg: options.clangArgs.push_back(std::move(value)); break;
    case OptionId::TabWidth: conversion.tabWidth = Number(value, kMinTabWidth, kMaxTabWidth, "tab width"); break;
    case OptionId::Format: conversion.format = &Choose(FindFormat(value), "format", value, FormatNames()); break;
    case OptionId::ListFormats: options.action = Options::Action::ListFormats; break;
    case OptionId::Theme: conversion.theme = &Choose(FindTheme(value), "theme", value, ThemeNames()); break;
    case OptionId::LineNumbers: conversion.lineNumbers = true; break;
    case OptionId::FirstLine: Read(ReadFirstLine, value, conversion); break;
    case OptionId::Lines: Read(ReadLines, value, conversion); break;
    case OptionId::MarkLines: Read(AddMarkedLines, value, conversion); break;
    case OptionId::Diff: Read(ReadDiffInput, value, conversion); break;
    case OptionId::ListThemes: options.action = Options::Action::ListThemes; break;
    case OptionId::Stylesheet: options.action = Options::Action::Stylesheet; break;
    case OptionId::Help: options.action = Options::Action::Help; break;
    case OptionId::Version: options.action = Options::Action::Version; break;
    }
}

// One file to one output, or any number of files and folders to a folder of pages.
void CheckInputsAndOutputs(const Options& options) {
    const std::vector<std::string>& inputs = options.inputs;
    // Comes before the other tests so that a lone --shard or --merge is told about
    // --cross-reference, the nearest thing it lacks, rather than about --out-dir.
    if ((options.shard || options.mergeParts) && !options.crossReference)
        throw UsageError(std::string(options.shard ? "--shard" : "--merge") +
                         " shares out the work of --cross-reference, so it needs --cross-reference");
    if (options.shard && options.mergeParts)
        throw UsageError(
            "--shard writes one part and --merge builds the site from all of them, so they cannot go "
            "together");
    if (options.mergeParts && options.mergeParts->empty()) throw UsageError("an empty folder name was given");
    // Past this line a cross-reference run has its folder, and so has --shard or --merge, since
    // both were just tied to --cross-reference.
    if (options.crossReference && !options.outDir)
        throw UsageError("--cross-reference writes a site of linked pages, so it needs --out-dir");
    // Relies on ParseCommandLine having already swapped the default lexer for one that asks clang.
    // A lexer named with --lexer was left alone, so this is where a wrong one is refused.
    if (options.crossReference && !options.conversion.lexer->asksClang)
        throw UsageError("--cross-reference links the names clang resolves, so it needs the " + ClangLexerNames() +
                         " lexer, not " + std::string(options.conversion.lexer->name));
    // Without a folder there is one output, so one input at most. No input at all is accepted, as
    // standard input is then read.
    if (!options.outDir) {
        if (options.jobs) throw UsageError("-j sets the threads of --out-dir, so it needs --out-dir");
        if (inputs.size() > 1)
            throw UsageError("only one INPUT may be given without --out-dir, '" + inputs[1] + "' is a second");
        return;
    }
    if (options.output)
        throw UsageError("-o names one output file and --out-dir a folder of them, so they cannot go together");
    // A lexer that asks clang takes the files the compile commands list.
    if (inputs.empty() && !options.conversion.lexer->asksClang)
        throw UsageError("--out-dir needs at least one INPUT, a file or a folder (or, with the " + ClangLexerNames() +
                         " lexer, a compile_commands.json that lists them)");
    // Pages are named after the paths of their inputs, and standard input has none.
    if (std::find(inputs.begin(), inputs.end(), kStandardStream) != inputs.end())
        throw UsageError("--out-dir converts files and folders, not standard input ('-')");
}

// The options for clang go only with a lexer that asks it. Which options
// clang may be given is the semantic reader's to say, when it opens.
void CheckClangOptions(const Options& options) {
    // Refused rather than ignored, so that a user who forgot --lexer learns that the compile
    // options would have had no effect.
    if (!options.conversion.lexer->asksClang) {
        if (options.compileCommands || !options.clangArgs.empty())
            throw UsageError("--compile-commands and --clang-arg give clang its options, so they need the " +
                             ClangLexerNames() + " lexer");
        return;
    }
    if (options.compileCommands && options.compileCommands->empty()) throw UsageError("an empty folder name was given");
}

// What the options say together; the files' texts come later. What the
// conversion's options say together is the engine's to tell.
void CheckCombination(const Options& options) {
    // Help, version and the lists convert nothing, so options that clash do not stop them: "--help
    // --shard 1/2" still shows the help. Unknown options and bad values have already thrown by
    // now.
    if (options.action != Options::Action::Convert) return;
    CheckInputsAndOutputs(options);
    CheckClangOptions(options);
    if (options.fragment && (options.headerFile || options.footerFile))
        throw UsageError("--fragment writes no header or footer, so --header and --footer cannot go with it");
    // A copy, because the header and footer filled in below are only marks for CheckOptions and
    // must not reach the returned options.
    ConversionOptions combined = options.conversion;
    // Present but empty is enough for the engine to judge whether the chosen format can take a
    // header, before any file is opened.
    if (options.headerFile) combined.header.emplace();
    if (options.footerFile) combined.footer.emplace();
    if (const std::string problem = CheckOptions(combined); !problem.empty()) throw UsageError(problem);
}

}  // namespace

// Reads the arguments in one pass, then settles the lexer, checks the combination and last refuses
// empty names. It opens no files; any mistake it finds leaves as a UsageError.
Options ParseCommandLine(int argc, const char* const* argv) {
    // Skips the program's name. An argc of 0 gives an empty span, where argc - 1 would otherwise
    // turn into a huge size.
    const std::span<const char* const> args(argv + 1, argc > 0 ? static_cast<std::size_t>(argc - 1) : 0);
    Options options;
    // Once "--" has been seen, everything after it is an input, even with a leading dash. A second
    // "--" is then an input too.
    bool optionsEnded = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Takes an option's value from the rest of the argument or from the next one.
        auto valueOf = [&](const OptionSpec& spec, std::string_view shown, std::string_view attached,
                           bool hasAttached) {
            // An attached value counts even when empty: "--output=" yields an empty string, which
            // the checks at the end refuse as a file name.
            if (hasAttached) return std::string(attached);
            if (i + 1 >= args.size())
                throw UsageError("option '" + std::string(shown) + "' needs " + std::string(spec.valueName));
            // Advances the loop's own index, so the value is not read again as an input or option.
            // Whatever comes next is taken, dashes included: "-o --help" names a file "--help".
            return std::string(args[++i]);
        };

        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.starts_with("--")) {
            // Only the first '=' splits, so a value may hold more of them: "--clang-arg=-DX=1"
            // gives the value "-DX=1".
            const std::size_t equals = arg.find('=');
            // For "--tab-width=8" the '=' is at 11, so nine characters from position 2 give
            // "tab-width". Without an '=' the name runs to the end.
            const std::string_view name = arg.substr(2, equals == std::string_view::npos ? arg.npos : equals - 2);
            const OptionSpec* spec = FindLong(name);
            if (spec == nullptr) throw UsageError("unknown option '--" + std::string(name) + "'");
            const bool hasAttached = equals != std::string_view::npos;
            if (spec->valueName.empty() && hasAttached)
                throw UsageError("option '--" + std::string(name) + "' takes no value");
            std::string value;
            // An optional value is taken only from behind the '=': in "--diff a.patch" the file
            // stays an input and the value is empty. Where a value is required and no '=' was
            // found, equals + 1 wraps to 0 and the attached text is the whole argument, but
            // valueOf ignores it as hasAttached is false.
            if (spec->valueOptional)
                value = hasAttached ? std::string(arg.substr(equals + 1)) : std::string();
            else if (!spec->valueName.empty())
                value = valueOf(*spec, arg.substr(0, equals), arg.substr(equals + 1), hasAttached);
            Apply(options, spec->id, std::move(value));
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            // Short options may be grouped ("-ho") and take a value attached ("-oout.html").
            for (std::size_t k = 1; k < arg.size(); ++k) {
                const OptionSpec* spec = FindShort(arg[k]);
                if (spec == nullptr) throw UsageError("unknown option '" + ShortName(arg[k]) + "'");
                // A flag uses up one letter, and the loop goes on with the next letter of the
                // group.
                if (spec->valueName.empty()) {
                    Apply(options, spec->id, {});
                    continue;
                }
                // For "-j4" there is text after the letter, so the value is "4"; for "-j" alone
                // the next argument is taken. valueOptional is not looked at here, so an option
                // with an optional value should have no short name unless this changes.
                const bool hasAttached = k + 1 < arg.size();
                Apply(options, spec->id, valueOf(*spec, ShortName(arg[k]), arg.substr(k + 1), hasAttached));
                // The rest of the argument was the value, not more letters: "-oh" writes to a file
                // "h", while "-ho" is -h followed by -o.
                break;
            }
        } else {
            // Also reached by a lone "-", which is too short to count as an option and stands for
            // standard input.
            options.inputs.emplace_back(arg);
        }
    }

    // Done after the loop so that --lexer is honoured whether it stands before or after
    // --cross-reference.
    if (options.crossReference && !options.lexerChosen) {
        const auto clang =
            std::find_if(Lexers().begin(), Lexers().end(), [](const LexerInfo& lexer) { return lexer.asksClang; });
        // Takes the first lexer that asks clang, by its address in the table. If there were none,
        // the default would stay and CheckCombination would refuse the run.
        if (clang != Lexers().end()) options.conversion.lexer = &*clang;
    }
    // Must follow the choice of lexer above, because several of its checks ask whether the lexer
    // uses clang.
    CheckCombination(options);
    // The outer test asks whether the option was given, the inner one whether its text is empty.
    // Unlike CheckCombination, these tests run for the printing actions too.
    for (const std::optional<std::string>* file : {&options.headerFile, &options.footerFile})
        if (*file && (*file)->empty()) throw UsageError("an empty file name was given");
    for (const std::optional<std::string>* name : {&options.output, &options.outDir})
        if (*name && (*name)->empty()) throw UsageError("an empty file name was given");
    // An empty argument, such as an unset shell variable in quotes, arrives here as an input with
    // no name.
    for (const std::string& input : options.inputs)
        if (input.empty()) throw UsageError("an empty file name was given");
    return options;
}

// Ends in a newline, because HelpText puts its first sentence directly after it.
std::string_view UsageLine() {
    return "Usage: kestrin-convert [OPTION]... [-o OUTPUT] [INPUT]\n"
           "  or:  kestrin-convert [OPTION]... --out-dir DIR [-j N] INPUT...\n";
}

namespace {

// A line may reach this column but not pass it, except where a single word is too long to fit.
constexpr std::size_t kHelpWidth = 79;
// Has to be as wide as the prefixes typed by hand in HelpText, such as the one for --tab-width, or
// wrapped lines would not line up with the first.
constexpr std::string_view kDescriptionColumn = "                     ";  // where an option's text starts

// text in lines of at most kHelpWidth columns, split at blanks: the first
// line after first, the others after indent.
std::string Wrapped(std::string_view first, std::string_view text, std::string_view indent) {
    std::string lines(first);
    // Columns are counted in bytes, so the texts should be plain ASCII to wrap at the right place.
    std::size_t column = first.size();
    // True until a word follows the prefix or indent. It keeps a blank from being added there, and
    // lets an overlong word stand where it is instead of leaving an empty line before it.
    bool lineEmpty = true;
    while (!text.empty()) {
        // The last word has no blank after it; find then returns npos, which the minimum cuts down
        // to the length of the text.
        const std::size_t wordEnd = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, wordEnd);
        // Drops the word and the one blank behind it, stopping at the end for the last word, where
        // there is no blank to drop.
        text.remove_prefix(std::min(wordEnd + 1, text.size()));
        // The 1 is the blank before the word. At column 70 a word of 8 letters ends exactly at 79
        // and stays; one of 9 moves to the next line.
        if (!lineEmpty && column + 1 + word.size() > kHelpWidth) {
            lines += "\n";
            lines += indent;
            column = indent.size();
            lineEmpty = true;
        }
        if (!lineEmpty) {
            lines += ' ';
            ++column;
        }
        lines += word;
        column += word.size();
        lineEmpty = false;
    }
    // An empty text still gives a line: the prefix alone and its newline.
    return lines + "\n";
}

// One line (or more) per row of a table: "NAME: what". Rows with the same
// text share a line ("inline, classes: the <pre> block alone").
template <class Row, class Text>
std::string RowLines(std::span<const Row> rows, std::string_view indent, Text text) {
    std::string lines;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Only a view is kept, and it is used further down, so text must return something whose
        // characters outlive the call, such as a string held in the row.
        const std::string_view what = text(rows[i]);
        bool shown = false;
        // A text met in an earlier row was printed there with all its names, so this row is
        // skipped.
        for (std::size_t k = 0; k < i && !shown; ++k) shown = text(rows[k]) == what;
        if (shown) continue;
        std::string names(rows[i].name);
        // Gathers the later rows with the same text, so a group stands where its first row does.
        // Rows a, b and c with the texts x, y and x give "a, c: x" and then "b: y".
        for (std::size_t k = i + 1; k < rows.size(); ++k)
            if (text(rows[k]) == what) names += ", " + std::string(rows[k].name);
        // Continuation lines go two columns deeper than the names, so that a wrapped text does not
        // look like another row.
        lines += Wrapped(std::string(indent) + names + ": ", what, std::string(indent) + "  ");
    }
    return lines;
}

// The names of the lexers that give every tab four blanks, joined by " or ".
std::string FourBlankLexerNames() {
    // Picks the lexers for which --tab-width has no effect, so the help stays right when a lexer
    // is added to the table.
    return JoinNames(Lexers(), ", ", " or ", [](const LexerInfo& lexer) { return !lexer.TakesTabWidth(); });
}

// Name and title, one row a line, for the --list options.
template <class Row>
std::string NameList(std::span<const Row> rows) {
    std::string list;
    for (const Row& row : rows) {
        std::string name(row.name);
        // Pads to ten columns, or to two blanks after a longer name: a name of 4 letters gets 6
        // blanks, one of 9 gets 2 and pushes its title one column to the right.
        name.resize(std::max<std::size_t>(name.size() + 2, 10), ' ');
        list += name + std::string(row.title) + "\n";
    }
    return list;
}

}  // namespace

// The options are written out by hand here, apart from kOptions, so an option added to that table
// must be described here as well. Lines with fixed text are broken by hand, while those holding
// names or limits from the tables go through Wrapped or RowLines, since their length can change.
std::string HelpText() {
    const std::string option(kDescriptionColumn);
    // Rows of lexers and formats sit two columns inside the text of the option they belong to.
    const std::string choice = option + "  ";
    // Laid out as the help it writes.
    // clang-format off
    return std::string(UsageLine()) +
           "Turns C or C++ source into HTML with coloured keywords, numbers, literals,\n"
           "comments and preprocessor lines.\n"
           "\n"
           "  INPUT              the source to convert; absent or \"-\" reads standard input\n"
           "  -o, --output FILE  write the document to FILE instead of standard output;\n"
           "                     a regular file is replaced only once the document is complete\n"
           "      --out-dir DIR  convert each INPUT, and each C or C++ file in each INPUT that\n"
           "                     is a folder, into DIR/ITS PATH.html, and list them in\n"
           "                     DIR/index.html\n"
           "      --cross-reference  with --out-dir (and the semantic lexer, which it\n"
           "                     chooses): write DIR as a site where every name links to its\n"
           "                     definition: each file of the tree (the sources' common\n"
           "                     folder) at DIR/ITS PATH.html, headers included, with hover,\n"
           "                     uses and search\n"
           "      --shard I/N    with --cross-reference: parse only the I-th of N shares of\n"
           "                     the sources and write their readings into DIR as one part\n"
           "      --merge PARTS  with --cross-reference: write the site into DIR from the\n"
           "                     parts the N shards wrote into the folder PARTS\n"
           "  -j, --jobs N       with --out-dir: convert on N threads, 1 to " + std::to_string(kMaxJobs) +
           " (default: one\n"
           "                     per core)\n"
           "      --lexer NAME   how to read the source (default " +
           std::string(DefaultLexer().name) + "):\n" +
           RowLines(Lexers(), choice, [](const LexerInfo& lexer) { return lexer.description; }) +
           "      --list-lexers  list the lexers and exit\n" + "      --compile-commands DIR\n" +
           Wrapped(option,
                   "with the " + ClangLexerNames() +
                       " lexer: each source's compile options are those of "
                       "DIR/compile_commands.json (default: the one in the source's folder or the nearest folder above "
                       "it, in it or in its build/; without one, C for .c files and C++ for the others, in the newest "
                       "standard clang knows)",
                   option) +
           "      --clang-arg OPTION\n" +
           Wrapped(option,
                   "with the " + ClangLexerNames() +
                       " lexer: add OPTION to the compile options (repeatable); only "
                       "options that change how the source reads are taken: -D, -U, -I and the other include folders, "
                       "-include, -std, -x, the target and its instruction sets, and the -f options of language "
                       "dialects",
                   option) +
           Wrapped("      --tab-width N  ",
                   "with the " + TabWidthLexerNames() + " lexer: tabs reach the next multiple of N columns, " +
                       std::to_string(kMinTabWidth) + " to " + std::to_string(kMaxTabWidth) + " (default " +
                       std::to_string(kDefaultTabWidth) + "); with the " + FourBlankLexerNames() +
                       " lexer every tab is " + std::to_string(kDefaultTabWidth) + " blanks",
                   option) +
           "      --format NAME  what to write (default " + std::string(DefaultFormat().name) + "):\n" +
           RowLines(Formats(), choice, [](const FormatInfo& format) { return format.title; }) +
           "      --list-formats\n" + option + "list the formats and exit\n" +
           "      --theme NAME   the colours: " + ThemeNames() + " (default " + std::string(DefaultTheme().name) +
           ")\n"
           "      --list-themes  list the themes and exit\n"
           "      --stylesheet   print the stylesheet of --theme for the classes format and exit\n"
           "      --line-numbers\n" +
           Wrapped(option, "a number column that is not copied with the code (" + LineNumberFormatNames() + " formats)",
                   option) +
           Wrapped("      --lines N-M    ",
                   "write only lines N to M (N-: to the end; N: that line alone), coloured "
                   "as in the whole source, with their own numbers",
                   option) +
           "      --mark-lines LIST, --highlight-lines LIST\n" +
           Wrapped(option, "set the lines of LIST (as 3,7-9) on the theme's band for marked lines", option) +
           "      --diff[=WHEN]\n" +
           Wrapped(option,
                   "read the input as a unified diff (git diff, diff -u): each side's C or C++ code in its "
                   "colours, added and removed lines on their bands, signs that are seen but not copied; WHEN "
                   "is always (the default), auto (when the input looks like one) or never",
                   option) +
           Wrapped("      --first-line N ",
                   "number the source's first line N (a piece of a longer file): "
                   "--lines, --mark-lines and the number column count from it",
                   option) +
           Wrapped(
               "      --header FILE  ",
               "put FILE's text before the coloured code (" + HeaderFooterFormatNames() + " format; CR LF becomes LF)",
               option) +
           Wrapped("      --footer FILE  ",
                   "put FILE's text after the coloured code (" + HeaderFooterFormatNames() + " format)", option) +
           "      --fragment     write only the coloured code: no header, comment or footer;\n" +
           RowLines(Formats(), choice, [](const FormatInfo& format) { return format.fragment; }) +
           "  -h, --help         show this help and exit\n"
           "      --version      show the version and exit\n"
           "\n"
           "The document each format writes:\n" +
           RowLines(Formats(), "  ", [](const FormatInfo& format) { return format.document; }) +
           "\n"
           "Carriage returns are dropped. Columns for tab stops count UTF-8 characters.\n"
           "\n"
           "With --out-dir, the C and C++ files in a folder are those named .c .h .cc .cpp\n"
           ".cxx .hh .hpp .hxx or .inl (in any case); links to folders are not followed.\n"
           "ITS PATH is the path as given, with \".\" and \"NAME/..\" taken out and without\n"
           "a leading \"/\" or \"..\": /usr/include/stdio.h and ../../usr/include/stdio.h\n"
           "both become DIR/usr/include/stdio.h.html.\n"
           "A file that fails is reported and the others go on. A progress bar shows on\n"
           "standard error when it is a terminal.\n"
           "\n" +
           Wrapped("",
                   "With the " + ClangLexerNames() +
                       " lexer, each source is parsed by clang with its own "
                       "compile options; with --out-dir and no INPUT, the files that compile_commands.json lists (of "
                       "--compile-commands, else the one found from the current folder up) are converted. A source "
                       "clang cannot resolve in full still converts: a warning names it and says how many names kept "
                       "their plain colour.",
                   "") +
           "\n"
           "Exit status: 0 when the document was written, 1 when a file could not be read\n"
           "or written (with --out-dir: any of them) or libclang could not be loaded, 2 for\n"
           "a wrong command line. When the reader of standard output goes away early, the\n"
           "run ends quietly, killed by SIGPIPE as other filters are.\n";
    // clang-format on
}

// Each row is padded on its own, so the two tables line up as one list while the names have at
// most 8 letters.
std::string ThemeList() { return NameList(Themes()) + NameList(SchemeThemes()); }

std::string FormatList() { return NameList(Formats()); }

std::string LexerList() { return NameList(Lexers()); }

}  // namespace kestrin::cli
