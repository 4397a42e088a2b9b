// Ranges, marks, numbers from elsewhere and diffs reach the engine as given,
// and a diff's sides are coloured as the files the converter finds for them:
// in the folder it runs in, never outside it.

#include "ConverterProcess.h"
#include "ScratchDir.h"

#include "DiffSides.h"
#include "Document.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestrin::cli::test {
namespace {

const std::string kSource =
    "/* a comment\n"
    "   over lines */\n"
    "int a = 1;\n"
    "char *s = \"x\";\n"
    "int b = 2;\n";

// A change to the middle of a comment whose ends lie outside its hunk: only
// the whole file shows the hunk's lines as a comment's.
const std::string kCommented = "int before;\n/* the list:\n   one\n   two\n   three\n*/\nint after;\n";
const std::string kCommentedDiff =
    "--- a/c.c\n"
    "+++ b/c.c\n"
    "@@ -3,2 +3,2 @@\n"
    "-   uno\n"
    "+   one\n"
    "    two\n";

// The files a test gives the engine, as the converter should find them.
class Files : public DiffFileSource {
public:
    explicit Files(std::map<std::string, std::string> files) : files_(std::move(files)) {}
    std::optional<std::string> Read(const std::string& path, const std::string& object) const override {
        const auto found = files_.find(path);
        if (!object.empty() || found == files_.end()) return std::nullopt;
        return found->second;
    }

private:
    std::map<std::string, std::string> files_;
};

ConversionOptions Options(const std::function<void(ConversionOptions&)>& set) {
    ConversionOptions options;
    options.title = "in.c";
    set(options);
    return options;
}

TEST(LinesAndDiffs, OptionsReachTheEngine) {
    const ScratchDir dir;
    WriteFile(dir / "in.c", kSource);
    struct Case {
        std::vector<std::string> args;
        std::function<void(ConversionOptions&)> set;
    };
    const Case cases[] = {
        {{"--lines", "2-4"},
         [](ConversionOptions& o) {
             o.lines = LineSpan{2, 4};
         }},
        {{"--lines=3-", "--format=inline", "--line-numbers"},
         [](ConversionOptions& o) {
             o.lines = LineSpan{3, kToTheEnd};
             o.format = FindFormat("inline");
             o.lineNumbers = true;
         }},
        {{"--mark-lines", "1, 4-5", "--mark-lines", "2", "--format", "paste"},
         [](ConversionOptions& o) {
             o.marked = {{1, 2}, {4, 5}};
             o.format = FindFormat("paste");
         }},
        {{"--first-line", "40", "--lines", "41-42", "--highlight-lines", "42", "--format=classes", "--line-numbers"},
         [](ConversionOptions& o) {
             o.firstLine = 40;
             o.lines = LineSpan{41, 42};
             o.marked = {{42, 42}};
             o.format = FindFormat("classes");
             o.lineNumbers = true;
         }},
        {{"--format=classes", "--theme=auto"},
         [](ConversionOptions& o) {
             o.format = FindFormat("classes");
             o.theme = FindTheme("auto");
         }},
        // A source that is no diff converts as before with --diff=auto.
        {{"--diff=auto"}, [](ConversionOptions&) {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back(dir / "in.c");
        const RunResult run = RunConverter(args);
        ASSERT_EQ(run.ExitCode(), 0) << run.err;
        EXPECT_EQ(run.out, ConvertToDocument(kSource, Options(c.set))) << args.front();
    }
}

// The file next to the diff, under the folder the converter runs in, gives
// the colours; one that disagrees with the hunks, one outside the folder or
// behind a link gives none, and the hunks are lexed alone.
TEST(LinesAndDiffs, DiffSidesComeFromTheFilesInTheFolder) {
    const ScratchDir dir;
    std::filesystem::create_directory(dir / "work");
    WriteFile(dir / "work/c.c", kCommented);
    WriteFile(dir / "work/wrong.c", "int x;\n");
    WriteFile(dir / "outside.c", kCommented);
    ::symlink((dir / "outside.c").c_str(), (dir / "work/linked.c").c_str());
    const auto diffNaming = [](const std::string& path) {
        std::string diff = kCommentedDiff;
        for (std::size_t at = 0; (at = diff.find("c.c", at)) != std::string::npos; at += path.size())
            diff.replace(at, 3, path);
        return diff;
    };
    const Files whole(std::map<std::string, std::string>{{"c.c", kCommented}});
    struct Case {
        std::string path;
        const DiffFileSource* files;  // what the engine must have been given
    };
    const Case cases[] = {{"c.c", &whole}, {"wrong.c", nullptr}, {"../outside.c", nullptr}, {"linked.c", nullptr}};
    for (const Case& c : cases) {
        const std::string diff = diffNaming(c.path);
        WriteFile(dir / "work/change.diff", diff);
        Redirects redirects;
        redirects.workingDirectory = dir / "work";
        const RunResult run = RunConverter({"--diff", "--fragment", "--format=classes", "change.diff"}, redirects);
        ASSERT_EQ(run.ExitCode(), 0) << run.err;
        ConversionOptions options;
        options.format = FindFormat("classes");
        options.diff = DiffInput::kDiff;
        const Files renamed(std::map<std::string, std::string>{{c.path, kCommented}});
        options.diffFiles = c.files != nullptr ? &renamed : nullptr;
        EXPECT_EQ(run.out, ConvertToFragment(diff, options)) << c.path;
    }
    // The hunks alone do not show the comment: without the file the lines differ.
    ConversionOptions hunksOnly;
    hunksOnly.diff = DiffInput::kDiff;
    ConversionOptions withFile = hunksOnly;
    withFile.diffFiles = &whole;
    EXPECT_NE(ConvertToFragment(kCommentedDiff, hunksOnly), ConvertToFragment(kCommentedDiff, withFile));
}

}  // namespace
}  // namespace kestrin::cli::test
