// The texts a diff's code lines are coloured in: for each file, its old and
// its new side. Each side is lexed as the whole file wherever that file is
// at hand and agrees with the diff (the other side is then the same file
// with the hunks put back), so that a comment or string the hunks cut is
// coloured as in the file. Otherwise each hunk's lines of that side are
// lexed on their own, from the state the hunk's text shows it starts in: a
// hunk that closes a block comment (or, for lexers that know them, a raw
// string) it never opened starts inside one.
#pragma once

#include "UnifiedDiff.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrin {

// Where the whole files a diff names come from: the front end reads them
// (from git's objects, or the folder it runs in, never outside it). The
// content is only a candidate: it is used when the diff's lines of that
// side stand in it where the hunks say. nullopt when there is none.
class DiffFileSource {
public:
    virtual ~DiffFileSource() = default;
    // With an object (git's abbreviated id of a file's content, hexadecimal
    // digits only), that content; without, the file at path, as the diff
    // names it (git's "a/" and "b/" taken off).
    virtual std::optional<std::string> Read(const std::string& path, const std::string& object) const = 0;
};

// A text to lex, and which of a side's lines it holds: text line
// firstTextLine is the side's line firstNumber, and count lines follow it.
struct SideText {
    std::string text;
    std::uint64_t firstTextLine;
    std::uint64_t firstNumber;
    std::uint64_t count;
};

struct FileSides {
    bool whole = false;             // the texts are the whole files
    std::vector<SideText> oldSide;  // one text for a whole file, else one per hunk
    std::vector<SideText> newSide;
};

// The sides of one file of diff. files may be null (hunks only);
// rawStrings: the lexer reads raw strings, so a hunk may start inside one.
FileSides SidesOf(const UnifiedDiff& diff, const DiffFile& file, const DiffFileSource* files, bool rawStrings);

}  // namespace kestrin
