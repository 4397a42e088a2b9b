// The rules the cursor walk needs beyond "the kind of the declaration a name
// refers to", each on a small source; the samples and the judge cover the
// plain cases.
#include "ClangLibrary.h"
#include "CompileFlags.h"
#include "SemanticParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace kestrin::semantic {
namespace {

namespace fs = std::filesystem;

class SemanticParserTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        clang_ = ClangLibrary::Load(&error);
        if (clang_ == nullptr) GTEST_SKIP() << error;
    }

    SourceMeanings Read(const std::string& source, const std::string& name = "test.cpp",
                        std::vector<std::string> arguments = {}) {
        if (arguments.empty())
            arguments = name.ends_with(".c") ? std::vector<std::string>{"-x", "c", "-std=c2x"}
                                             : std::vector<std::string>{"-x", "c++", "-std=c++2b"};
        source_ = source;
        meanings_ = SemanticParser(*clang_).Read((fs::temp_directory_path() / name).string(), source, arguments);
        return meanings_;
    }

    // The kind shown for the n-th whole-word occurrence of word, or "none".
    std::string KindOf(std::string_view word, int n = 0) const {
        std::size_t at = std::string::npos;
        for (std::size_t from = 0; n >= 0; from = at + 1) {
            at = source_.find(word, from);
            if (at == std::string::npos) return "(no such occurrence)";
            const bool starts =
                at == 0 || !(std::isalnum(static_cast<unsigned char>(source_[at - 1])) || source_[at - 1] == '_');
            const std::size_t end = at + word.size();
            const bool ends = end == source_.size() ||
                              !(std::isalnum(static_cast<unsigned char>(source_[end])) || source_[end] == '_');
            if (starts && ends) --n;
        }
        for (const NamedRange& name : meanings_.names)
            if (name.offset == at)
                return name.length == word.size() ? std::string(NameOf(name.kind)) : "(wrong length)";
        return "none";
    }

    std::string Inactive() const {
        std::string text;
        for (const ByteRange& range : meanings_.inactive)
            text += "[" + source_.substr(range.begin, range.end - range.begin) + "]";
        return text;
    }

    const ClangLibrary* clang_ = nullptr;
    std::string source_;
    SourceMeanings meanings_;
};

TEST_F(SemanticParserTest, NamesWhoseCursorIsNotPlainlyTheirs) {
    Read(R"(#define TWICE(x) ((x) + (x))
#define ZERO 0
struct Shape {
    ~Shape();
    static int count;
    union { int whole; float real; };
    int Sum() const { return TWICE(whole) + ZERO + count; }
};
Shape::~Shape() {}
int Shape::count = 0;
template <class T> void Swap(T& a, T& b);
template <class T> void Use(T& value) { Swap(value, value); }
int Pair() {
    struct { int first, second; } pair{1, 2};
    auto [left, right] = pair;
    return left + right;
}
)");
    const struct {
        std::string_view word;
        int n;
        std::string_view kind;
    } expected[] = {
        {"Shape", 1, "function"},  // after '~': the destructor
        {"Shape", 3, "function"},
        {"count", 0, "field"},  // a static data member is a data member
        {"count", 1, "field"},
        {"whole", 1, "field"},  // a member of an anonymous union, not the union's hidden variable
        {"TWICE", 1, "macro"},  // a macro's name where it is expanded
        {"ZERO", 1, "macro"},
        {"Swap", 1, "function"},  // a call left to overload resolution at instantiation
        {"left", 0, "variable"},  // structured bindings, declared and used
        {"right", 1, "variable"},
        {"value", 1, "parameter"},  // a macro's argument has its own kind
        {"x", 0, "none"},           // a macro's parameters are nothing clang resolves
    };
    for (const auto& e : expected) EXPECT_EQ(KindOf(e.word, e.n), e.kind) << e.word << " #" << e.n;
    EXPECT_EQ(meanings_.unresolved, 0u);
}

TEST_F(SemanticParserTest, CFieldsInDesignatorsAndLabels) {
    Read("struct point { int x, y; };\nstruct point p = { .y = 1 };\nint f(void) { goto out; out: return p.x; }\n",
         "test.c");
    EXPECT_EQ(KindOf("y", 1), "field");
    EXPECT_EQ(KindOf("out", 0), "none");  // a label is no kind Kestrin colours, and not unresolved either
    EXPECT_EQ(meanings_.unresolved, 0u);
}

// The lines between the directives that open and close what clang skipped;
// those two stay preprocessor lines. An #elif clang evaluated and found
// false is skipped with the branches around it.
TEST_F(SemanticParserTest, InactiveLinesAreThoseBetweenTheDirectives) {
    Read(
        "#if 0\nint a;\n#elif \\\n 0\nint b;\n#else\nint c;\n#endif\n#ifdef NOPE\r\nint d;\r\n#endif\r\n"
        "#if \\\n 0\nint e;\n#endif");
    EXPECT_EQ(Inactive(), "[int a;\n#elif \\\n 0\nint b;\n][int d;\r\n][int e;\n]");
    EXPECT_EQ(KindOf("c"), "variable");
}

TEST_F(SemanticParserTest, WhatCannotBeResolvedIsCountedAndTheRestStillColoured) {
    Read("#include \"no-such-header.h\"\n[[gnu::always_inline]] inline int Known() { return undeclared + 1; }\n");
    EXPECT_EQ(KindOf("Known"), "function");
    EXPECT_EQ(meanings_.unresolved, 1u) << "undeclared; the attribute's words are no names";
    EXPECT_EQ(meanings_.identifiers, 2u);
    EXPECT_GE(meanings_.errorCount, 2u);
    ASSERT_FALSE(meanings_.errors.empty());
    EXPECT_NE(meanings_.errors.front().find("no-such-header.h"), std::string::npos) << meanings_.errors.front();
}

TEST_F(SemanticParserTest, NothingParsedIsAFailureNamingTheFile) {
    try {
        Read("int x;\n", "nothing.cpp", {"-x", "c++", "another-input.cpp"});
        FAIL() << "no exception";
    } catch (const ParseFailure& failure) {
        EXPECT_NE(std::string(failure.what()).find("nothing.cpp"), std::string::npos) << failure.what();
    }
}

// A project's compile_commands.json is outside input: its options reach clang
// only as far as they change the reading. The build's include folder and
// macros count; its dependency file is not written, and the current folder
// stays where it was.
TEST_F(SemanticParserTest, BuildOptionsApplyWithoutTheirSideEffects) {
    const fs::path root = fs::temp_directory_path() / ("kestrin-db-" + std::to_string(std::random_device{}()));
    fs::create_directories(root / "inc");
    fs::create_directories(root / "out");
    std::ofstream(root / "inc/shapes.h") << "struct Circle { int radius; };\n";
    const std::string source = "#include \"shapes.h\"\n#ifdef FROM_BUILD\nCircle c;\n#endif\n";
    std::ofstream(root / "a.cpp") << source;
    const std::string out = (root / "out").string();
    std::ofstream(root / "compile_commands.json")
        << R"([{"directory": ")" << root.string()
        << R"(", "arguments": ["c++", "-Iinc", "-DFROM_BUILD", "-MD", "-MF", ")" << out << R"(/a.d", "-o", ")" << out
        << R"(/a.o", "-c", "a.cpp"], "file": "a.cpp"}])";
    const fs::path before = fs::current_path();

    CompileFlags flags(*clang_, std::nullopt, {});
    const ChosenFlags chosen = flags.For((root / "a.cpp").string());
    EXPECT_EQ(chosen.origin, (root / "compile_commands.json").string());
    source_ = source;
    meanings_ = SemanticParser(*clang_).Read((root / "a.cpp").string(), source, chosen.arguments);

    EXPECT_EQ(KindOf("Circle"), "type");
    EXPECT_EQ(meanings_.errorCount, 0u) << (meanings_.errors.empty() ? "" : meanings_.errors.front());
    EXPECT_FALSE(fs::exists(root / "out/a.d"));
    EXPECT_FALSE(fs::exists(root / "out/a.o"));
    EXPECT_EQ(fs::current_path(), before);
    fs::remove_all(root);
}

}  // namespace
}  // namespace kestrin::semantic
