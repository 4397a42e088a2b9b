// A unified diff as git diff and diff -u write it, read line by line: which
// lines are headers, which belong to a file's old side, its new side or
// both, and each code line's number on its side. Text around the files (a
// commit's message in git show, a mail's head) is kept as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

struct DiffLine {
    enum class Kind : std::uint8_t {
        kOther,       // outside any file: a commit message, a mail's head; "\ No newline at end of file"
        kFileHeader,  // "diff --git", "index", "---", "+++" and the other lines before a file's first hunk
        kHunkHeader,  // "@@ -1,4 +1,5 @@"
        kContext,     // on both sides
        kRemoved,     // on the old side only
        kAdded,       // on the new side only
    };
    Kind kind;
    // The line without its line feed (and carriage return), and for a code
    // line without its sign.
    std::string_view text;
    // A code line's numbers on its sides (kContext: both; kRemoved: old;
    // kAdded: new); 0 otherwise.
    std::uint64_t oldNumber = 0;
    std::uint64_t newNumber = 0;
};

struct DiffHunk {
    std::size_t header;  // its header's index in UnifiedDiff::lines; its lines follow it
    std::size_t end;     // one past its last line
    std::uint64_t oldFirst, oldCount, newFirst, newCount;
};

struct DiffFile {
    // The paths as the headers give them, git's "a/" and "b/" taken off, the
    // date diff -u adds after a tab too; empty for /dev/null (a file added
    // or deleted).
    std::string oldPath;
    std::string newPath;
    // The objects git names on its "index" line (abbreviated object ids, in
    // hexadecimal digits only); empty when there is none.
    std::string oldObject;
    std::string newObject;
    std::vector<DiffHunk> hunks;
};

struct UnifiedDiff {
    std::vector<DiffLine> lines;  // every line of the diff, in order
    std::vector<DiffFile> files;
};

// Reads text as a unified diff. Returns an empty string on success, else
// what is wrong and on which line, in a sentence for the user ("line 12: the
// hunk that starts on line 9 ends after 2 of its 4 lines"). A diff needs at
// least one hunk.
std::string ReadUnifiedDiff(std::string_view text, UnifiedDiff& diff);

// Whether text (the start of an input) looks like a unified diff: a "---"
// line, then a "+++" line, then a hunk header.
bool LooksLikeUnifiedDiff(std::string_view text);

// The text's lines as a diff shows them: each without its line feed and
// carriage return.
std::vector<std::string_view> SplitLines(std::string_view text);

// Whether a path names a C or C++ source by its extension (.c .h .cc .cpp
// .cxx .hh .hpp .hxx .inl, in any case).
bool IsCOrCppPath(std::string_view path);

}  // namespace kestrin
