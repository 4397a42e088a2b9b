// Each source under tests/golden/ beside the coloured code expected for it in
// each format: NAME.html for the default format (font), NAME.FORMAT.html for
// the others (NAME.inline.html, NAME.classes.html). Those in tests/golden/
// itself are read by the default lexer (classic), those in
// tests/golden/LEXER/ by the others (modern/). Run tests/golden/regenerate.sh
// to rewrite the expected files after a deliberate change, and review the diff.
#include "GoldenFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kestrin::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    const std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A unified diff of the two files, for the failure message.
std::string Diff(const fs::path& expected, const fs::path& actual) {
    const std::string command = "diff -u '" + expected.string() + "' '" + actual.string() + "' 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
        pclose(pipe);
    }
    return output;
}

struct GoldenSource {
    fs::path path;
    const LexerInfo* lexer;
    bool operator<(const GoldenSource& other) const { return path < other.path; }
};

// Every lexer has a folder of sources: the default one the golden folder
// itself. A lexer that asks clang is left to the semantic tests, which judge
// its pages against clang's own reading of the source.
std::vector<GoldenSource> GoldenSources() {
    std::vector<GoldenSource> sources;
    for (const LexerInfo& lexer : Lexers()) {
        if (lexer.asksClang) continue;
        const fs::path folder = &lexer == &DefaultLexer() ? GoldenFolder() : GoldenFolder() / lexer.name;
        const std::size_t before = sources.size();
        if (fs::is_directory(folder))
            for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
                const fs::path ext = entry.path().extension();
                if (ext == ".c" || ext == ".cpp") sources.push_back({entry.path(), &lexer});
            }
        EXPECT_NE(sources.size(), before) << "no golden sources for the " << lexer.name << " lexer in " << folder;
    }
    std::sort(sources.begin(), sources.end());
    return sources;
}

// What a format's expected files hold: its fragment, with line numbers where
// it has them; inline's show the span markup without, beside classes' with.
fs::path ExpectedPath(const fs::path& source, const FormatInfo& format) {
    const std::string extension = &format == &DefaultFormat() ? ".html" : "." + std::string(format.name) + ".html";
    return fs::path(source).replace_extension(extension);
}

bool NumbersShown(const FormatInfo& format) { return format.lineNumbers && format.name != "inline"; }

TEST(Golden, EverySourceGivesItsExpectedHtml) {
    const bool regenerate = std::getenv("KESTRIN_REGENERATE_GOLDEN") != nullptr;
    const std::vector<GoldenSource> sources = GoldenSources();
    const fs::path actualDir = fs::temp_directory_path() / "kestrin-golden-actual";
    fs::create_directories(actualDir);
    for (const auto& [source, lexer] : sources) {
        for (const FormatInfo& format : Formats()) {
            const fs::path expectedPath = ExpectedPath(source, format);
            ConversionOptions options;
            options.lexer = lexer;
            options.format = &format;
            options.lineNumbers = NumbersShown(format);
            const std::string actual = ConvertToFragment(ReadFile(source), options);
            if (regenerate) {
                WriteFile(expectedPath, actual);
                continue;
            }
            ASSERT_TRUE(fs::exists(expectedPath)) << expectedPath << " is missing; run tests/golden/regenerate.sh";
            if (actual != ReadFile(expectedPath)) {
                const fs::path actualPath =
                    actualDir / (std::string(lexer->name) + "-" + expectedPath.filename().string());
                WriteFile(actualPath, actual);
                ADD_FAILURE() << source.filename() << " converts differently:\n" << Diff(expectedPath, actualPath);
            }
        }
    }
}

// Lines apart: marked lines, a range starting inside a comment and inside a
// raw string, numbers from elsewhere; each in every format, from
// tests/golden/lines/, written to CASE.html (font) and CASE.FORMAT.html.
struct LinesCase {
    std::string_view name;
    std::string_view lexer;
    void (*set)(ConversionOptions& options);
    std::string_view source = "contexts.cpp";
};

constexpr LinesCase kLinesCases[] = {
    {"marked", "classic",
     [](ConversionOptions& o) {
         o.marked = {{3, 3}, {7, 9}};
     }},
    {"range-in-comment", "classic",
     [](ConversionOptions& o) {
         o.lines = LineSpan{4, 8};
         o.marked = {{5, 5}};
     }},
    {"range-in-raw-string", "modern",
     [](ConversionOptions& o) {
         o.lines = LineSpan{7, 10};
     }},
    {"first-line", "modern",
     [](ConversionOptions& o) {
         o.firstLine = 100;
         o.lines = LineSpan{110, kToTheEnd};
         o.marked = {{111, 111}};
     }},
    // From the hunks alone: the first starts inside a comment it closes.
    {"diff", "modern", [](ConversionOptions& o) { o.diff = DiffInput::kDiff; }, "change.diff"},
};

TEST(Golden, LinesApartGiveTheirExpectedHtml) {
    const bool regenerate = std::getenv("KESTRIN_REGENERATE_GOLDEN") != nullptr;
    const fs::path folder = GoldenFolder() / "lines";
    for (const LinesCase& lines : kLinesCases) {
        const std::string source = ReadFile(folder / std::string(lines.source));
        ASSERT_FALSE(source.empty()) << lines.source;
        for (const FormatInfo& format : Formats()) {
            ConversionOptions options;
            options.lexer = FindLexer(lines.lexer);
            options.format = &format;
            options.lineNumbers = format.lineNumbers;
            lines.set(options);
            const fs::path expectedPath = ExpectedPath(folder / std::string(lines.name), format);
            const std::string actual = ConvertToFragment(source, options);
            if (regenerate) {
                WriteFile(expectedPath, actual);
                continue;
            }
            ASSERT_TRUE(fs::exists(expectedPath)) << expectedPath << " is missing; run tests/golden/regenerate.sh";
            EXPECT_EQ(actual, ReadFile(expectedPath)) << lines.name << " in " << format.name;
        }
    }
}

}  // namespace
}  // namespace kestrin::testing
