// The diff judge: every code line of a diff, as the converter writes it, must
// show each byte in the colour and weight that byte has in the conversion of
// its side's whole file (a line both sides share: the new side's), with the
// sign and on the band its kind says.
//
//   diff_judge [--lexer NAME]... [--format NAME]... [--theme NAME] [--hunks-only] [--every N] FOLDER...
//
// A folder holds diffs (*.diff, as git show writes them with --full-index)
// and objects/<id>, the content of every object their "index" lines name
// (tests/lines/make-diff-table.py makes such a folder from a repository's
// history). The converter gets the objects as a front end gives them, so
// it can lex each side whole; with --hunks-only it gets nothing and lexes
// the hunks alone, and the judge counts the lines it then gets wrong instead
// of failing on them. The diffs are read here by a parser of the judge's
// own, not the engine's. It prints what it compared; the exit status is 1
// when a line differs (but with --hunks-only), 2 on a wrong command line.
#include "ConversionOptions.h"
#include "DiffConversion.h"
#include "Document.h"
#include "StyledHtml.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace kestrin;
using testing::StyledText;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The objects of a folder, as git would give them.
class ObjectFolder : public DiffFileSource {
public:
    explicit ObjectFolder(fs::path folder) : folder_(std::move(folder)) {}
    std::optional<std::string> Read(const std::string&, const std::string& object) const override {
        if (object.empty() || !fs::exists(folder_ / object)) return std::nullopt;
        return ReadFile(folder_ / object);
    }

private:
    fs::path folder_;
};

// A code line of a diff as the judge reads it.
struct CodeLine {
    std::size_t index;  // its line in the diff
    char sign;
    std::string object;     // of its side's content
    std::uint64_t number;   // on its side
    std::string oldObject;  // a context line's other side
    std::uint64_t oldNumber;
    bool cOrCpp;
};

bool IsSource(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* known : {"c", "h", "cc", "cpp", "cxx", "hh", "hpp", "hxx", "inl"})
        if (ext == known) return true;
    return false;
}

// The code lines of a diff, by the hunk headers' counts.
std::vector<CodeLine> CodeLines(const std::string& diff, std::size_t& lineCount) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < diff.size();) {
        const std::size_t end = std::min(diff.find('\n', at), diff.size());
        lines.push_back(diff.substr(at, end - at));
        at = end + 1;
    }
    lineCount = lines.size();
    std::vector<CodeLine> code;
    std::string oldObject, newObject, path;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.starts_with("index ")) {
            const std::size_t dots = line.find("..");
            oldObject = line.substr(6, dots - 6);
            newObject = line.substr(dots + 2, line.find(' ', dots) - dots - 2);
        } else if (line.starts_with("--- ") || (line.starts_with("+++ ") && line != "+++ /dev/null")) {
            path = line.substr(4);
        } else if (line.starts_with("@@ -")) {
            unsigned long long oldFirst = 0, oldCount = 1, newFirst = 0, newCount = 1;
            const char* p = line.c_str() + 4;
            oldFirst = std::strtoull(p, const_cast<char**>(&p), 10);
            if (*p == ',') oldCount = std::strtoull(p + 1, const_cast<char**>(&p), 10);
            newFirst = std::strtoull(p + 2, const_cast<char**>(&p), 10);
            if (*p == ',') newCount = std::strtoull(p + 1, const_cast<char**>(&p), 10);
            std::uint64_t oldNumber = oldFirst, newNumber = newFirst;
            while ((oldCount > 0 || newCount > 0) && ++i < lines.size()) {
                const char sign = lines[i].empty() ? ' ' : lines[i][0];
                const bool source = IsSource(path);
                if (sign == ' ') {
                    code.push_back({i, sign, newObject, newNumber++, oldObject, oldNumber++, source});
                    --oldCount, --newCount;
                } else if (sign == '-') {
                    code.push_back({i, sign, oldObject, oldNumber++, "", 0, source});
                    --oldCount;
                } else if (sign == '+') {
                    code.push_back({i, sign, newObject, newNumber++, "", 0, source});
                    --newCount;
                }
            }
        }
    }
    return code;
}

struct Tally {
    std::uint64_t diffs = 0, lines = 0, right = 0, sidesDiffer = 0, faults = 0;
};

// A conversion's reading, split into lines (each with its line feed).
struct ReadLines {
    StyledText styled;
    std::vector<std::size_t> starts;  // and one past the end

    std::string Text(std::size_t line) const {
        return styled.text.substr(starts[line], starts[line + 1] - starts[line]);
    }
    StyledText Line(std::size_t line, std::size_t skip = 0) const {
        StyledText part;
        const std::size_t begin = std::min(starts[line] + skip, starts[line + 1]), end = starts[line + 1];
        part.Append(styled.text.substr(begin, end - begin), 0, false);
        part.color.assign(styled.color.begin() + begin, styled.color.begin() + end);
        part.bold.assign(styled.bold.begin() + begin, styled.bold.begin() + end);
        part.band.assign(styled.band.begin() + begin, styled.band.begin() + end);
        // A last line without its line feed reads as one with it.
        if (part.text.empty() || part.text.back() != '\n') part.Append("\n", 0, false);
        return part;
    }
};

std::optional<ReadLines> Read(const std::string& html, const ConversionOptions& options, std::string& problem) {
    ReadLines read;
    problem = testing::ReadStyledCode(html, options.format->name, *options.theme, read.styled);
    if (!problem.empty()) return std::nullopt;
    read.starts.push_back(0);
    for (std::size_t i = 0; i < read.styled.text.size(); ++i)
        if (read.styled.text[i] == '\n') read.starts.push_back(i + 1);
    if (read.starts.back() != read.styled.text.size()) read.starts.push_back(read.styled.text.size());
    return read;
}

class Judge {
public:
    Judge(const fs::path& folder, bool hunksOnly, bool verbose)
        : objects_(folder / "objects"), hunksOnly_(hunksOnly), verbose_(verbose) {}

    void JudgeDiff(const fs::path& path, ConversionOptions options, Tally& tally) {
        const std::string diff = ReadFile(path);
        const std::string where = path.filename().string() + " --lexer " + std::string(options.lexer->name) +
                                  " --format " + std::string(options.format->name);
        std::size_t lineCount = 0;
        const std::vector<CodeLine> code = CodeLines(diff, lineCount);
        options.diff = DiffInput::kDiff;
        options.diffFiles = hunksOnly_ ? nullptr : &objects_;
        std::string problem;
        std::optional<ReadLines> shown;
        try {
            shown = Read(ConvertToFragment(diff, options), options, problem);
        } catch (const std::exception& error) {
            problem = error.what();
        }
        ++tally.diffs;
        if (!shown) return Fault(tally, where + ": " + problem);
        if (shown->starts.size() - 1 != lineCount)
            return Fault(tally, where + ": " + std::to_string(shown->starts.size() - 1) + " lines for the diff's " +
                                    std::to_string(lineCount));
        const bool signsAsText = options.format->name == "paste";
        std::string signs;
        for (const CodeLine& line : code) {
            if (!line.cOrCpp) continue;
            signs += line.sign;
            ++tally.lines;
            const std::optional<ReadLines>* whole = Whole(line.object, options);
            if (whole == nullptr || !*whole || line.number >= (**whole).starts.size()) {
                Fault(tally, where + ": no whole file for line " + std::to_string(line.index + 1));
                continue;
            }
            const StyledText got = shown->Line(line.index, signsAsText ? 1 : 0);
            const StyledText expected = (**whole).Line(line.number - 1);
            const LineBand band = line.sign == '+'   ? LineBand::kAdded
                                  : line.sign == '-' ? LineBand::kRemoved
                                                     : LineBand::kNone;
            std::string difference = testing::FirstStyleDifference(got, expected);
            for (std::size_t i = 0; difference.empty() && i < got.band.size(); ++i)
                if (got.text[i] != '\n' && got.band[i] != band) difference = "a byte off its band";
            if (signsAsText && shown->Text(line.index).substr(0, 1) != std::string(1, line.sign))
                difference = "its sign is not the first character";
            if (difference.empty()) {
                ++tally.right;
            } else if (hunksOnly_) {
                if (verbose_) std::cout << "  " << where << ": line " << line.index + 1 << ": " << difference << "\n";
            } else {
                Fault(tally, where + ": line " + std::to_string(line.index + 1) + ": " + difference);
            }
            if (line.sign == ' ') CountSidesDiffering(line, options, tally);
        }
        if (!signsAsText && shown->styled.signs != signs)
            Fault(tally, where + ": the signs read '" + shown->styled.signs.substr(0, 40) + "'");
    }

private:
    void Fault(Tally& tally, const std::string& what) {
        if (++tally.faults <= 20) std::cout << "  " << what << "\n";
    }

    // A context line whose two sides show it differently (a comment opened
    // or closed by the change): told, not judged.
    void CountSidesDiffering(const CodeLine& line, const ConversionOptions& options, Tally& tally) {
        const std::optional<ReadLines>* old = Whole(line.oldObject, options);
        const std::optional<ReadLines>* now = Whole(line.object, options);
        if (old == nullptr || now == nullptr || !*old || !*now) return;
        if (!testing::FirstStyleDifference((**old).Line(line.oldNumber - 1), (**now).Line(line.number - 1)).empty())
            ++tally.sidesDiffer;
    }

    // The whole file's conversion, made once per object, lexer and format.
    const std::optional<ReadLines>* Whole(const std::string& object, const ConversionOptions& options) {
        const std::string key =
            object + " " + std::string(options.lexer->name) + " " + std::string(options.format->name);
        const auto found = wholes_.find(key);
        if (found != wholes_.end()) return &found->second;
        const std::optional<std::string> content = objects_.Read("", object);
        if (!content) return nullptr;
        ConversionOptions whole;
        whole.lexer = options.lexer;
        whole.format = options.format;
        whole.theme = options.theme;
        std::string problem;
        return &(wholes_[key] = Read(ConvertToFragment(*content, whole), whole, problem));
    }

    ObjectFolder objects_;
    bool hunksOnly_, verbose_;
    std::map<std::string, std::optional<ReadLines>> wholes_;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<const LexerInfo*> lexers;
    std::vector<const FormatInfo*> formats;
    const Theme* theme = &DefaultTheme();
    bool hunksOnly = false, verbose = false;
    std::vector<fs::path> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool valued = i + 1 < argc;
        if (arg == "--lexer" && valued && FindLexer(argv[i + 1]))
            lexers.push_back(FindLexer(argv[++i]));
        else if (arg == "--format" && valued && FindFormat(argv[i + 1]))
            formats.push_back(FindFormat(argv[++i]));
        else if (arg == "--theme" && valued && FindTheme(argv[i + 1]))
            theme = FindTheme(argv[++i]);
        else if (arg == "--hunks-only")
            hunksOnly = true;
        else if (arg == "--verbose")
            verbose = true;
        else if (!arg.starts_with("--") && fs::is_directory(arg))
            folders.emplace_back(arg);
        else {
            std::cerr << "usage: diff_judge [--lexer NAME]... [--format NAME]... [--theme NAME] [--hunks-only] "
                         "[--verbose] FOLDER...\n";
            return 2;
        }
    }
    if (lexers.empty())
        for (const LexerInfo& lexer : Lexers())
            if (!lexer.asksClang) lexers.push_back(&lexer);
    if (formats.empty())
        for (const FormatInfo& format : Formats()) formats.push_back(&format);
    Tally tally;
    for (const fs::path& folder : folders) {
        std::vector<fs::path> diffs;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".diff") diffs.push_back(entry.path());
        std::sort(diffs.begin(), diffs.end());
        Judge judge(folder, hunksOnly, verbose);
        for (const fs::path& diff : diffs)
            for (const LexerInfo* lexer : lexers)
                for (const FormatInfo* format : formats) {
                    ConversionOptions options;
                    options.lexer = lexer;
                    options.format = format;
                    options.theme = theme;
                    judge.JudgeDiff(diff, options, tally);
                }
    }
    std::cout << tally.diffs << " conversions of diffs (" << lexers.size() << " lexers, " << formats.size()
              << " formats" << (hunksOnly ? ", hunks alone" : ", whole files") << "): " << tally.right << " of "
              << tally.lines << " code lines in the colours of their side's whole file; " << tally.sidesDiffer
              << " context lines the two sides colour differently (judged by the new side); " << tally.faults
              << " faults\n";
    return tally.faults == 0 && tally.lines > 0 && (hunksOnly || tally.right == tally.lines) ? 0 : 1;
}
