// --lexer semantic from the command line: each source parsed with the compile
// options its build gives it (or those given), names in the classes of their
// meaning, a source clang cannot make sense of still converted with a
// warning, and a clear failure where libclang is missing.

#include "ConverterProcess.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrin::cli::test {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// Which branch is compiled depends on WIDE, which only the compile options define.
constexpr std::string_view kSource =
    "#include \"shape.h\"\n"
    "namespace geo {\n"
    "int Area(const Shape& shape, int scale) {\n"
    "#ifdef WIDE\n"
    "    int wide = shape.width * scale * 2;\n"
    "#else\n"
    "    int narrow = shape.width * scale;\n"
    "#endif\n"
    "    return LIMIT + Fast;\n"
    "}\n"
    "}\n";
constexpr std::string_view kHeader =
    "#define LIMIT 3\n"
    "namespace geo { struct Shape { int width; }; enum Mode { Fast }; }\n";

bool Has(const std::string& html, std::string_view cls, std::string_view text) {
    return html.find("<span class=\"" + std::string(cls) + "\">" + std::string(text) + "</span>") != std::string::npos;
}

// A compile_commands.json for the files in folder, each with its options.
std::string CompileCommands(const ScratchDir& dir, const std::vector<std::pair<std::string, std::string>>& files) {
    std::string json = "[";
    for (const auto& [file, flags] : files) {
        if (json.size() > 1) json += ",";
        json += "{\"directory\": \"" + dir.Path().string() + "\", \"command\": \"clang++ -std=c++20 " + flags + " -c " +
                file + "\", \"file\": \"" + file + "\"}";
    }
    return json + "]";
}

class Semantic : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(dir / "shape.h", kHeader);
        WriteFile(dir / "area.cpp", kSource);
    }
    ScratchDir dir;
};

TEST_F(Semantic, NamesTakeTheClassOfTheirMeaning) {
    const RunResult run = RunConverter({"--lexer", "semantic", "--format", "classes", "--fragment", dir / "area.cpp"});
    ASSERT_EQ(run.ExitCode(), 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::pair<std::string_view, std::string_view> expected[] = {
        {"kn-ns", "geo"},   {"kn-fn", "Area"},   {"kn-ty", "Shape"}, {"kn-pa", "shape"}, {"kn-pa", "scale"},
        {"kn-fi", "width"}, {"kn-va", "narrow"}, {"kn-ma", "LIMIT"}, {"kn-ec", "Fast"},
    };
    for (const auto& [cls, name] : expected)
        EXPECT_TRUE(Has(run.out, cls, name)) << cls << " " << name << "\n" << run.out;
    // Without WIDE, its branch is the one left out.
    EXPECT_NE(run.out.find("<span class=\"kn-in\">    int wide = shape.width * scale * 2;\n</span>"), std::string::npos)
        << run.out;
}

// The build's options reach clang: found beside the source, named with
// --compile-commands, or added with --clang-arg.
TEST_F(Semantic, CompileOptionsComeFromTheBuildOrTheCommandLine) {
    const std::string wideBranch = "<span class=\"kn-va\">wide</span>";
    const std::string narrowHidden = "<span class=\"kn-in\">    int narrow";
    const Args base = {"--lexer", "semantic", "--format", "classes", "--fragment"};
    const auto convert = [&](Args extra) {
        Args args = base;
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult run = RunConverter(args);
        EXPECT_EQ(run.ExitCode(), 0) << run.err;
        return run.out;
    };
    const std::string plain = convert({dir / "area.cpp"});
    EXPECT_EQ(plain.find(wideBranch), std::string::npos);

    const std::string added = convert({"--clang-arg", "-DWIDE", dir / "area.cpp"});
    EXPECT_NE(added.find(wideBranch), std::string::npos) << added;
    EXPECT_NE(added.find(narrowHidden), std::string::npos) << added;

    fs::create_directories(dir.Path() / "build");
    WriteFile(dir / "build/compile_commands.json", CompileCommands(dir, {{"area.cpp", "-DWIDE"}}));
    const std::string found = convert({dir / "area.cpp"});  // in build/ beside the source, as clangd looks
    EXPECT_NE(found.find(wideBranch), std::string::npos) << found;

    fs::rename(dir.Path() / "build", dir.Path() / "elsewhere");
    const std::string named = convert({"--compile-commands", dir / "elsewhere", dir / "area.cpp"});
    EXPECT_NE(named.find(wideBranch), std::string::npos) << named;
}

// Source clang cannot resolve still converts: unknown names keep the plain
// colour, and a warning names the file and how many names that is.
TEST_F(Semantic, SourceThatDoesNotParseStillConvertsWithAWarning) {
    WriteFile(dir / "broken.cpp", "#include \"missing.h\"\nint f(Unknown u) { return helper(u) + 1; }\n");
    const RunResult run = RunConverter(
        {"--lexer", "semantic", "--format", "classes", "--fragment", "-o", dir / "broken.html", dir / "broken.cpp"});
    ASSERT_EQ(run.ExitCode(), 0) << run.err;
    EXPECT_NE(run.err.find("kestrin-convert: warning: " + dir / "broken.cpp" + ": clang found"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("missing.h' file not found"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("names are left in their plain colour"), std::string::npos) << run.err;
    const std::string html = ReadFile(dir / "broken.html");
    EXPECT_TRUE(Has(html, "kn-fn", "f")) << html;
    EXPECT_NE(html.find("</span>helper(u) + "), std::string::npos) << html;  // unresolved: plain
}

TEST_F(Semantic, StandardInputGetsTheDefaultOptions) {
    const RunResult run =
        RunConverter({"--lexer", "semantic", "--format", "classes", "--fragment"}, StdinFrom(dir / "shape.h"));
    ASSERT_EQ(run.ExitCode(), 0) << run.err;
    EXPECT_TRUE(Has(run.out, "kn-ty", "Shape")) << run.out;
}

// Without libclang the other lexers go on, and the semantic one fails before
// any output is touched.
TEST_F(Semantic, MissingLibclangIsAClearFailure) {
    ::setenv("KESTRIN_LIBCLANG", "/nonexistent/libclang.so", 1);
    const RunResult semantic = RunConverter({"--lexer", "semantic", "-o", dir / "out.html", dir / "area.cpp"});
    const RunResult modern = RunConverter({"--lexer", "modern", dir / "area.cpp"});
    ::unsetenv("KESTRIN_LIBCLANG");
    EXPECT_EQ(semantic.ExitCode(), 1);
    EXPECT_EQ(semantic.err,
              "kestrin-convert: the semantic lexer needs libclang (libclang1-16), which could not be loaded: "
              "/nonexistent/libclang.so: cannot open shared object file: No such file or directory\n");
    EXPECT_FALSE(fs::exists(dir / "out.html"));
    EXPECT_EQ(modern.ExitCode(), 0) << modern.err;
}

TEST(SemanticUsage, ClangOptionsAreCheckedUpFront) {
    const std::pair<Args, std::string_view> cases[] = {
        {{"--clang-arg", "-DX", "a.c"}, "need the semantic lexer"},
        {{"--compile-commands", "build", "a.c"}, "need the semantic lexer"},
        {{"--lexer", "semantic", "--clang-arg", "-fplugin=evil.so", "a.c"},
         "--clang-arg '-fplugin=evil.so' is not taken"},
        {{"--lexer", "semantic", "--clang-arg", "-MF", "--clang-arg", "deps.d", "a.c"},
         "--clang-arg '-MF' is not taken"},
        {{"--lexer", "semantic", "--clang-arg"}, "option '--clang-arg' needs a compiler option"},
        {{"--lexer", "semantic", "--compile-commands=", "a.c"}, "an empty folder name"},
    };
    for (const auto& [args, message] : cases) {
        const RunResult run = RunConverter(args);
        EXPECT_EQ(run.ExitCode(), 2) << args.back();
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
}

// --out-dir without INPUT converts what the compile commands list, each
// file with its own options, on several threads.
TEST_F(Semantic, OutDirConvertsTheListedFilesEachWithItsOptions) {
    WriteFile(dir / "other.cpp", kSource);
    WriteFile(dir / "compile_commands.json", CompileCommands(dir, {{"area.cpp", "-DWIDE"}, {"other.cpp", "-DNARROW"}}));
    Redirects redirects;
    redirects.workingDirectory = dir.Path().string();
    const RunResult run =
        RunConverter({"--lexer", "semantic", "--format", "classes", "--out-dir", dir / "pages", "-j", "2"}, redirects);
    ASSERT_EQ(run.ExitCode(), 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string wide = ReadFile(dir / "pages/area.cpp.html");
    const std::string narrow = ReadFile(dir / "pages/other.cpp.html");
    EXPECT_TRUE(Has(wide, "kn-va", "wide")) << wide;
    EXPECT_TRUE(Has(narrow, "kn-va", "narrow")) << narrow;
    EXPECT_TRUE(Has(narrow, "kn-ty", "Shape")) << narrow;
    EXPECT_NE(ReadFile(dir / "pages/index.html").find("area.cpp"), std::string::npos);

    const ScratchDir empty;
    redirects.workingDirectory = empty.Path().string();
    const RunResult none = RunConverter({"--lexer", "semantic", "--out-dir", empty / "pages"}, redirects);
    EXPECT_EQ(none.ExitCode(), 1);
    EXPECT_NE(none.err.find("no compile_commands.json was found"), std::string::npos) << none.err;
}

}  // namespace
}  // namespace kestrin::cli::test
