// The range judge: a range of lines must show every byte in the colour and
// weight the same byte has in the conversion of the whole source, whatever
// line the range starts on (inside a comment, a string, a raw string), and
// its numbers must be the source's own.
//
//   range_judge [--lexer NAME]... [--format NAME]... [--theme NAME] [--every N] [--cut] FILE...
//
// For every start line of each file (every Nth with --every), in each lexer
// and format asked for (all but those that ask clang, by default), it
// converts a range of a length that varies with the start line (some to the
// end), with line numbers where the format has them and the range's second
// line marked, reads both conversions back (tests/support/StyledHtml.h), and
// compares the range with the same lines of the whole: the text byte for
// byte, the colour and weight of every byte that is not blank, the numbers,
// and which bytes stand on the marked band. It prints what it compared and
// every difference it found; the exit status is 1 when there is one.
// --cut judges what a tool that knows no context does instead: the range's
// lines cut out and converted alone. It must fail on a source whose lines
// depend on what comes before them, or the judge sees nothing.
#include "ConversionOptions.h"
#include "Document.h"
#include "StyledHtml.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace kestrin;
using testing::StyledText;

struct Tally {
    std::uint64_t ranges = 0;
    std::uint64_t bytes = 0;
    std::uint64_t faults = 0;
};

// Where each line of a whole conversion's text starts, and one past the end.
std::vector<std::size_t> LineStarts(const std::string& text) {
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') starts.push_back(i + 1);
    if (starts.back() != text.size()) starts.push_back(text.size());
    return starts;
}

// The length of the range that starts on line: one to 24 lines, or to the
// end for every fifth start.
std::uint64_t RangeLength(std::uint64_t line) { return line % 5 == 0 ? kToTheEnd : 1 + (line * 7) % 24; }

void Fault(Tally& tally, const std::string& what) {
    if (++tally.faults <= 20) std::cout << "  " << what << "\n";
}

// The lines of source from first to last (kToTheEnd: to the end).
std::string CutLines(const std::string& source, std::uint64_t first, std::uint64_t last) {
    std::size_t begin = 0;
    for (std::uint64_t line = 1; line < first && begin != std::string::npos; ++line)
        begin = source.find('\n', begin) == std::string::npos ? std::string::npos : source.find('\n', begin) + 1;
    if (begin == std::string::npos) return {};
    std::size_t end = begin;
    for (std::uint64_t line = first; line <= last && end < source.size(); ++line) {
        const std::size_t lineFeed = source.find('\n', end);
        end = lineFeed == std::string::npos ? source.size() : lineFeed + 1;
    }
    return source.substr(begin, end - begin);
}

void JudgeFile(const std::string& path, const std::string& source, ConversionOptions options, Tally& tally,
               std::uint64_t every, bool cut) {
    const std::string where =
        path + " --lexer " + std::string(options.lexer->name) + " --format " + std::string(options.format->name);
    StyledText whole;
    if (const std::string problem =
            testing::ReadStyledCode(ConvertToFragment(source, options), options.format->name, *options.theme, whole);
        !problem.empty())
        return Fault(tally, where + ": the whole conversion does not read back: " + problem);
    const std::vector<std::size_t> starts = LineStarts(whole.text);
    const std::uint64_t lines = starts.size() - 1;
    options.lineNumbers = options.format->lineNumbers;
    for (std::uint64_t first = 1; first <= lines; first += every) {
        const std::uint64_t length = RangeLength(first);
        const std::uint64_t last = length == kToTheEnd ? lines : std::min(lines, first + length - 1);
        options.lines = LineSpan{first, length == kToTheEnd ? kToTheEnd : first + length - 1};
        options.marked = first < last ? LineSpans{{first + 1, first + 1}} : LineSpans{};
        const std::string range = where + " --lines " + FormatLineSpan(*options.lines);
        StyledText part;
        ConversionOptions asked = options;
        if (cut) {
            asked.firstLine = first;
            asked.lines.reset();
        }
        std::string converted;
        try {
            converted = cut ? ConvertToFragment(CutLines(source, first, options.lines->last), asked)
                            : ConvertToFragment(source, asked);
        } catch (const std::exception& error) {
            Fault(tally, range + ": " + error.what());
            continue;
        }
        if (const std::string problem = testing::ReadStyledCode(converted, options.format->name, *options.theme, part);
            !problem.empty()) {
            Fault(tally, range + ": does not read back: " + problem);
            continue;
        }
        ++tally.ranges;
        const std::size_t begin = starts[first - 1], end = starts[last];
        StyledText expected;
        expected.Append(whole.text.substr(begin, end - begin), 0, false);
        expected.color.assign(whole.color.begin() + begin, whole.color.begin() + end);
        expected.bold.assign(whole.bold.begin() + begin, whole.bold.begin() + end);
        if (const std::string difference = testing::FirstStyleDifference(part, expected); !difference.empty()) {
            Fault(tally, range + ": " + difference);
            continue;
        }
        tally.bytes += part.text.size();
        if (options.lineNumbers) {
            std::vector<std::uint64_t> numbers;
            for (std::uint64_t line = first; line <= last; ++line) numbers.push_back(line);
            if (part.lineNumbers != numbers)
                Fault(tally, range + ": numbered " + std::to_string(part.lineNumbers.size()) + " lines from " +
                                 (part.lineNumbers.empty() ? "none" : std::to_string(part.lineNumbers.front())));
        }
        // The marked line's bytes stand on the band, and no others (line
        // feeds, which some formats write between runs, aside).
        const std::size_t markBegin = first < last ? starts[first] - begin : 0;
        const std::size_t markEnd = first < last ? starts[first + 1] - begin : 0;
        for (std::size_t i = 0; i < part.band.size(); ++i) {
            if (part.text[i] == '\n') continue;
            const bool marked = i >= markBegin && i < markEnd;
            if ((part.band[i] == LineBand::kMarked) != marked) {
                Fault(tally,
                      range + ": byte " + std::to_string(i) + (marked ? " is off" : " is on") + " the marked band");
                break;
            }
        }
    }
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "range_judge: cannot read " << path << "\n";
        std::exit(2);
    }
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<const LexerInfo*> lexers;
    std::vector<const FormatInfo*> formats;
    const Theme* theme = &DefaultTheme();
    std::uint64_t every = 1;
    bool cut = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool valued = i + 1 < argc;
        if (arg == "--lexer" && valued && FindLexer(argv[i + 1]))
            lexers.push_back(FindLexer(argv[++i]));
        else if (arg == "--format" && valued && FindFormat(argv[i + 1]))
            formats.push_back(FindFormat(argv[++i]));
        else if (arg == "--theme" && valued && FindTheme(argv[i + 1]))
            theme = FindTheme(argv[++i]);
        else if (arg == "--every" && valued && std::atoi(argv[i + 1]) > 0)
            every = static_cast<std::uint64_t>(std::atoi(argv[++i]));
        else if (arg == "--cut")
            cut = true;
        else if (!arg.starts_with("--"))
            files.push_back(arg);
        else {
            std::cerr << "usage: range_judge [--lexer NAME]... [--format NAME]... [--theme NAME] [--every N] [--cut] "
                         "FILE...\n";
            return 2;
        }
    }
    if (lexers.empty())
        for (const LexerInfo& lexer : Lexers())
            if (!lexer.asksClang) lexers.push_back(&lexer);
    if (formats.empty())
        for (const FormatInfo& format : Formats()) formats.push_back(&format);
    Tally tally;
    for (const std::string& file : files) {
        const std::string source = ReadFile(file);
        for (const LexerInfo* lexer : lexers)
            for (const FormatInfo* format : formats) {
                ConversionOptions options;
                options.lexer = lexer;
                options.format = format;
                options.theme = theme;
                JudgeFile(file, source, options, tally, every, cut);
            }
    }
    std::cout << files.size() << " files, " << lexers.size() << " lexers, " << formats.size()
              << " formats: " << tally.ranges << " ranges, " << tally.bytes
              << " bytes in the colours of the whole conversion; " << tally.faults << " differences\n";
    return tally.faults == 0 && tally.ranges > 0 ? 0 : 1;
}
