// Reading a unified diff, and the sides its lines are coloured in.
#include "DiffSides.h"
#include "UnifiedDiff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestrin {
namespace {

using Kind = DiffLine::Kind;

// What git show writes: a commit's head, a change, a mode change alone, a
// new file, a quoted name, a line without its line feed, and CR LF ends.
constexpr std::string_view kShow =
    "commit 0123abcd\n"
    "\n"
    "    A message\n"
    "\n"
    "diff --git a/x.c b/x.c\n"
    "index 1a2b3c..4d5e6f 100644\n"
    "--- a/x.c\n"
    "+++ b/x.c\n"
    "@@ -2,3 +2,3 @@ int f()\n"
    " a;\r\n"
    "-b;\n"
    "+c;\n"
    "\n"  // a blank context line whose blank was taken off
    "diff --git a/run.sh b/run.sh\n"
    "old mode 100644\n"
    "new mode 100755\n"
    "diff --git a/new.h b/new.h\n"
    "new file mode 100644\n"
    "index 0000000..abcdef1\n"
    "--- /dev/null\n"
    "+++ \"b/n\\303\\251w.h\"\n"
    "@@ -0,0 +1 @@\n"
    "+int x;\n"
    "\\ No newline at end of file\n";

TEST(UnifiedDiff, ReadsWhatGitShowWrites) {
    UnifiedDiff diff;
    // An empty string means the diff was read. The assertion stops the test otherwise, because the
    // checks below index into the lines.
    ASSERT_EQ(ReadUnifiedDiff(kShow, diff), "");
    std::vector<Kind> kinds;
    kinds.reserve(diff.lines.size());
    for (const DiffLine& line : diff.lines) kinds.push_back(line.kind);
    const std::vector<Kind> expected = {Kind::kOther,      Kind::kOther,      Kind::kOther,      Kind::kOther,
                                        Kind::kFileHeader, Kind::kFileHeader, Kind::kFileHeader, Kind::kFileHeader,
                                        Kind::kHunkHeader, Kind::kContext,    Kind::kRemoved,    Kind::kAdded,
                                        Kind::kContext,    Kind::kFileHeader, Kind::kFileHeader, Kind::kFileHeader,
                                        Kind::kFileHeader, Kind::kFileHeader, Kind::kFileHeader, Kind::kFileHeader,
                                        Kind::kFileHeader, Kind::kHunkHeader, Kind::kAdded,      Kind::kOther};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(diff.lines[9].text, "a;");  // sign and carriage return off
    EXPECT_EQ(diff.lines[12].text, "");
    EXPECT_EQ((std::vector<std::uint64_t>{diff.lines[9].oldNumber, diff.lines[10].oldNumber, diff.lines[12].oldNumber}),
              (std::vector<std::uint64_t>{2, 3, 4}));
    EXPECT_EQ((std::vector<std::uint64_t>{diff.lines[9].newNumber, diff.lines[11].newNumber, diff.lines[12].newNumber}),
              (std::vector<std::uint64_t>{2, 3, 4}));
    // One for each "diff --git" line, including the mode change, which has no hunks.
    ASSERT_EQ(diff.files.size(), 3u);
    EXPECT_EQ(diff.files[0].oldPath, "x.c");
    // The right half of "1a2b3c..4d5e6f" on the index line, without the file mode that follows.
    EXPECT_EQ(diff.files[0].newObject, "4d5e6f");
    EXPECT_TRUE(diff.files[1].hunks.empty());
    // /dev/null stands for no file on that side, so the path is empty.
    EXPECT_EQ(diff.files[2].oldPath, "");
    // The quotes and the "b/" are taken off, and the octal escapes \303\251 become the bytes c3
    // a9.
    EXPECT_EQ(diff.files[2].newPath, "n\xc3\xa9w.h");
    // "+1" without a count means a single line, numbered 1.
    EXPECT_EQ(diff.lines[22].newNumber, 1u);
}

TEST(UnifiedDiff, SaysWhatIsWrongAndWhere) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"int main() { return 0; }\n",
         "not a unified diff: no hunk (a line like \"@@ -1,4 +1,5 @@\" after \"---\" and \"+++\" lines) was found"},
        {"--- a/x.c\n+++ b/x.c\n@@ -1,2 +1,2 @@\n a\n",
         "line 5: the hunk that starts on line 3 ends with 1 of its old and 1 of its new lines missing"},
        {"--- a/x.c\n+++ b/x.c\n@@ -1,2 +1,2 @@\n a\n+b\n+c\n",
         "line 6: '+c' does not belong to the hunk that starts on line 3 (it needs 1 more old and 0 more new lines)"},
        {"--- a/x.c\n+++ b/x.c\n@@ -1,2 +1,1 @@\n a\n@@ -5 +4 @@\n",
         "line 5: the hunk that starts on line 3 ends with 1 of its old and 0 of its new lines missing"},
    };
    for (const auto& [text, problem] : cases) {
        UnifiedDiff diff;
        EXPECT_EQ(ReadUnifiedDiff(text, diff), problem) << text;
    }
}

// File names followed by dates are enough without any git lines, and a commit message may come
// first. Code lines that begin with -- or +++ are not, nor is an @@ line without ranges.
TEST(UnifiedDiff, IsToldFromASource) {
    EXPECT_TRUE(LooksLikeUnifiedDiff("--- old.c\t2024-01-01\n+++ new.c\t2024-01-02\n@@ -1 +1 @@\n-a\n+b\n"));
    EXPECT_TRUE(LooksLikeUnifiedDiff(kShow));
    EXPECT_FALSE(LooksLikeUnifiedDiff("int a; /* --- */\n--x;\n+++y;\n"));
    EXPECT_FALSE(LooksLikeUnifiedDiff("--- a\n+++ b\n@@ not a hunk @@\n"));
}

// Stands in for the disk and git's objects with a map, so a test decides exactly which versions of
// a file can be found.
class Files : public DiffFileSource {
public:
    explicit Files(std::map<std::string, std::string> files) : files_(std::move(files)) {}
    // With an object given, only the key "object " plus its name is looked up, and the path is
    // ignored. With an empty object the path is the key. A missing key gives nullopt.
    std::optional<std::string> Read(const std::string& path, const std::string& object) const override {
        const auto found = files_.find(object.empty() ? path : "object " + object);
        return found == files_.end() ? std::nullopt : std::optional(found->second);
    }

private:
    std::map<std::string, std::string> files_;
};

// A change in the middle of a file, and the file before and after it.
constexpr std::string_view kOld = "one\ntwo\nthree\nfour\nfive\nsix\nseven\n";
constexpr std::string_view kNew = "one\ntwo\nthree\n4\nfive\nsix\nseven\neight\n";
// Lines one, two and six appear in neither hunk, so the full sides can only be built with a file
// from outside the diff.
constexpr std::string_view kChange =
    "diff --git a/f.c b/f.c\n"
    "index aaaa..bbbb 100644\n"
    "--- a/f.c\n"
    "+++ b/f.c\n"
    "@@ -3,3 +3,3 @@\n"
    " three\n"
    "-four\n"
    "+4\n"
    " five\n"
    "@@ -7 +7,2 @@\n"
    " seven\n"
    "+eight\n";

TEST(DiffSides, AWholeFileThatAgreesGivesBothSides) {
    UnifiedDiff diff;
    ASSERT_EQ(ReadUnifiedDiff(kChange, diff), "");
    // The new file, on disk or as git's object; the old side is rebuilt from it.
    for (const Files& files : {Files({{"f.c", std::string(kNew)}}), Files({{"object bbbb", std::string(kNew)}}),
                               Files({{"object aaaa", std::string(kOld)}})}) {
        const FileSides sides = SidesOf(diff, diff.files[0], &files, false);
        ASSERT_TRUE(sides.whole);
        // A whole file gives one text per side, not one per hunk.
        ASSERT_EQ(sides.oldSide.size(), 1u);
        ASSERT_EQ(sides.newSide.size(), 1u);
        EXPECT_EQ(sides.oldSide[0].text, kOld);
        EXPECT_EQ(sides.newSide[0].text, kNew);
    }
    // A file that does not hold the diff's lines where it says is not taken.
    const Files stale({{"f.c", "one\ntwo\nthree\nfour\n"}, {"object bbbb", "one\n"}});
    EXPECT_FALSE(SidesOf(diff, diff.files[0], &stale, false).whole);
}

// Each hunk alone, started where its lines say it starts: the opener put
// before them, and the text line where the side's lines begin.
TEST(DiffSides, AHunkAloneStartsWhereItsLinesSay) {
    struct Case {
        const char* name;
        // Lines are separated by line feeds, with none after the last. The loop below adds the
        // signs and the final line feed.
        std::vector<std::string> hunks;  // the new side's lines of each hunk
        bool rawStrings;
        // One for each hunk. Empty means the hunk is taken to start in plain code.
        std::vector<std::string> openers;
    };
    const Case cases[] = {
        {"CommentClosed", {"text of a comment\n*/ int x;"}, false, {"/*\n"}},
        {"CommentLinesOnly", {"** one\n** two"}, false, {"/*\n"}},
        {"CodeThatStartsWithAStar", {"*p = 0;\n* q;"}, false, {""}},
        {"RawStringClosed", {"  raw text\n)x\";"}, true, {"R\"x(\n"}},
        {"RawStringClosedClassic", {"  raw text\n)x\";"}, false, {""}},
        {"ClosedInsideAString", {"s = \"*/\";\nc = '\"';"}, false, {""}},
        {"CommentCarriedOn", {"/* open\n * more", " * still\n   prose"}, false, {"", "/*\n"}},
        {"NotCarriedIntoCode", {"/* open", "x = 1;"}, false, {"", ""}},
        {"OperatorAtLineStart", {"  * factor\n  + sum;"}, false, {""}},
    };
    for (const Case& c : cases) {
        std::string text = "--- a/f.c\n+++ b/f.c\n";
        std::uint64_t line = 1;
        for (const std::string& hunk : c.hunks) {
            const auto count = static_cast<std::uint64_t>(std::count(hunk.begin(), hunk.end(), '\n') + 1);
            // Hunks of added lines only, so the old count is 0. For two hunks of two lines the
            // headers are "@@ -1,0 +1,2 @@" and "@@ -13,0 +13,2 @@", since ten lines are left
            // between them.
            text +=
                "@@ -" + std::to_string(line) + ",0 +" + std::to_string(line) + "," + std::to_string(count) + " @@\n";
            for (std::size_t at = 0; at <= hunk.size();) {
                // Without a further line feed, find gives npos and min cuts it to the end of the
                // hunk. The next start then lies past the size, which ends the loop.
                const std::size_t end = std::min(hunk.find('\n', at), hunk.size());
                text += "+" + hunk.substr(at, end - at) + "\n";
                at = end + 1;
            }
            line += count + 10;
        }
        UnifiedDiff diff;
        ASSERT_EQ(ReadUnifiedDiff(text, diff), "") << c.name;
        // With no file source there is no whole file to read, so each hunk gets a text of its own.
        const FileSides sides = SidesOf(diff, diff.files[0], nullptr, c.rawStrings);
        ASSERT_EQ(sides.newSide.size(), c.openers.size()) << c.name;
        for (std::size_t i = 0; i < c.openers.size(); ++i) {
            const SideText& side = sides.newSide[i];
            // The side's text is the opener, the hunk and a final line feed, so taking off the
            // hunk's length and one more leaves the opener.
            EXPECT_EQ(side.text.substr(0, side.text.size() - c.hunks[i].size() - 1), c.openers[i])
                << c.name << " " << i;
            // An opener fills one line, which moves the first line of the hunk from 1 to 2.
            EXPECT_EQ(side.firstTextLine, c.openers[i].empty() ? 1u : 2u) << c.name;
        }
    }
}

}  // namespace
}  // namespace kestrin
