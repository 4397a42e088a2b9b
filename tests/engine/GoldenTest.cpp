// Each source under tests/golden/ beside the coloured code expected for it in
// each format: NAME.html (font), NAME.inline.html, and NAME.classes.html
// (with line numbers). Those in tests/golden/ itself are read by the classic
// lexer, those in tests/golden/modern/ by the modern one. Run tests/golden/regenerate.sh to rewrite the expected
// files after a deliberate change, and review the diff.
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
    std::ifstream in(path, std::ios::binary);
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
    LexerId lexer;
    bool operator<(const GoldenSource& other) const { return path < other.path; }
};

std::vector<GoldenSource> GoldenSources() {
    std::vector<GoldenSource> sources;
    const std::pair<fs::path, LexerId> folders[] = {{KESTRIN_GOLDEN_DIR, LexerId::Classic},
                                                    {fs::path(KESTRIN_GOLDEN_DIR) / "modern", LexerId::Modern}};
    for (const auto& [folder, lexer] : folders) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            const fs::path ext = entry.path().extension();
            if (ext == ".c" || ext == ".cpp") sources.push_back({entry.path(), lexer});
        }
    }
    std::sort(sources.begin(), sources.end());
    return sources;
}

TEST(Golden, EverySourceGivesItsExpectedHtml) {
    const bool regenerate = std::getenv("KESTRIN_REGENERATE_GOLDEN") != nullptr;
    const std::vector<GoldenSource> sources = GoldenSources();
    ASSERT_FALSE(sources.empty()) << "no sources in " << KESTRIN_GOLDEN_DIR;
    const fs::path actualDir = fs::temp_directory_path() / "kestrin-golden-actual";
    fs::create_directories(actualDir);
    struct Variant {
        FormatId format;
        const char* extension;
        bool lineNumbers;
    };
    const Variant variants[] = {{FormatId::Font, ".html", false},
                                {FormatId::Inline, ".inline.html", false},
                                {FormatId::Classes, ".classes.html", true},
                                {FormatId::Paste, ".paste.html", false}};
    for (const auto& [source, lexer] : sources) {
        for (const Variant& variant : variants) {
            const fs::path expectedPath = fs::path(source).replace_extension(variant.extension);
            ConversionOptions options;
            options.lexer = lexer;
            options.format = variant.format;
            options.lineNumbers = variant.lineNumbers;
            const std::string actual = ConvertToFragment(ReadFile(source), options);
            if (regenerate) {
                WriteFile(expectedPath, actual);
                continue;
            }
            ASSERT_TRUE(fs::exists(expectedPath)) << expectedPath << " is missing; run tests/golden/regenerate.sh";
            if (actual != ReadFile(expectedPath)) {
                const fs::path actualPath = actualDir / (std::string(LexerInfoOf(lexer).name) + "-" +
                                                         expectedPath.filename().string());
                WriteFile(actualPath, actual);
                ADD_FAILURE() << source.filename() << " converts differently:\n" << Diff(expectedPath, actualPath);
            }
        }
    }
}

}  // namespace
}  // namespace kestrin::testing
