#include "DiffSides.h"

#include "CharClass.h"

#include <algorithm>
#include <string_view>

namespace kestrin {

namespace {

using Kind = DiffLine::Kind;

bool OnSide(Kind kind, bool old) { return kind == Kind::kContext || kind == (old ? Kind::kRemoved : Kind::kAdded); }

// A hunk's lines of one side, in order.
std::vector<std::string_view> HunkSide(const UnifiedDiff& diff, const DiffHunk& hunk, bool old) {
    std::vector<std::string_view> lines;
    for (std::size_t i = hunk.header + 1; i < hunk.end; ++i)
        if (OnSide(diff.lines[i].kind, old)) lines.push_back(diff.lines[i].text);
    return lines;
}

// Where a hunk's lines of one side start in its file: a hunk of no lines
// on that side stands after the line its header names.
std::uint64_t SideStart(const DiffHunk& hunk, bool old) {
    const std::uint64_t first = old ? hunk.oldFirst : hunk.newFirst;
    return (old ? hunk.oldCount : hunk.newCount) == 0 ? first + 1 : first;
}

// Whether every line the hunks give of one side stands at its number in the file.
bool Agrees(const std::vector<std::string_view>& fileLines, const UnifiedDiff& diff, const DiffFile& file, bool old) {
    for (const DiffHunk& hunk : file.hunks) {
        std::uint64_t number = SideStart(hunk, old);
        for (const std::string_view line : HunkSide(diff, hunk, old)) {
            if (number > fileLines.size() || fileLines[number - 1] != line) return false;
            ++number;
        }
    }
    return true;
}

std::string Joined(const std::vector<std::string_view>& lines) {
    std::string text;
    for (const std::string_view line : lines) text.append(line).push_back('\n');
    return text;
}

// The other side of a file whose side old is fileLines: its lines outside
// the hunks, and the hunks' lines of the other side in their place.
std::vector<std::string_view> OtherSide(const std::vector<std::string_view>& fileLines, const UnifiedDiff& diff,
                                        const DiffFile& file, bool old) {
    std::vector<std::string_view> other;
    std::uint64_t next = 1;  // the file's next line not yet taken
    for (const DiffHunk& hunk : file.hunks) {
        const std::uint64_t start = SideStart(hunk, old);
        for (; next < start && next <= fileLines.size(); ++next) other.push_back(fileLines[next - 1]);
        const std::vector<std::string_view> replaced = HunkSide(diff, hunk, !old);
        other.insert(other.end(), replaced.begin(), replaced.end());
        next = start + (old ? hunk.oldCount : hunk.newCount);
    }
    for (; next <= fileLines.size(); ++next) other.push_back(fileLines[next - 1]);
    return other;
}

// What a hunk's text shows about where it starts: the text that opens what
// it closes without opening (a block comment, a raw string), to be lexed
// before it; and whether it ends inside a block comment. A rough C scanner:
// literals, comments and raw strings, nothing more.
struct HunkStart {
    std::string opener;
    bool endsInComment = false;
};

class HunkScanner {
public:
    HunkScanner(std::string_view text, bool rawStrings) : text_(text), rawStrings_(rawStrings) {}

    HunkStart Scan(bool previousEndsInComment) {
        HunkStart start;
        // Without a stray closer: a hunk whose lines all read as a block
        // comment's ("** text", " * text"), or one after a hunk that ended
        // inside a comment and that starts as a comment's lines do.
        if (!Run(State::kCode, start.opener) && StartsAsCommentLines(!previousEndsInComment)) start.opener = "/*\n";
        std::string unused;
        const State initial = start.opener.empty()     ? State::kCode
                              : start.opener[0] == '/' ? State::kBlock
                                                       : State::kRaw;
        // A view into the opener itself (substr of the string would be a temporary).
        if (initial == State::kRaw) delimiter_ = std::string_view(start.opener).substr(2, start.opener.size() - 4);
        Run(initial, unused);
        start.endsInComment = state_ == State::kBlock;
        return start;
    }

private:
    enum class State { kCode, kBlock, kLine, kString, kChar, kRaw };

    // Whether the first line that is not blank (every one, with all) starts
    // as a line inside a block comment often does: a "*" then a blank,
    // another "*" or the line's end ("*p = 0;" and "*/" do not).
    bool StartsAsCommentLines(bool all) const {
        bool any = false;
        for (std::size_t at = 0; at < text_.size();) {
            const std::size_t end = std::min(text_.find('\n', at), text_.size());
            const std::string_view line = text_.substr(at, end - at);
            at = end + 1;
            const std::size_t first = line.find_first_not_of(" \t");
            if (first == std::string_view::npos) continue;
            const std::string_view rest = line.substr(first);
            const bool commentLine = rest.starts_with('*') && !rest.starts_with("*/") &&
                                     (rest.size() == 1 || rest[1] == ' ' || rest[1] == '\t' || rest[1] == '*');
            if (!commentLine) return false;
            any = true;
            if (!all) return true;
        }
        return any;
    }

    // Scans the text from initial; true when a closer turns up in code, with
    // the opener that goes with it.
    bool Run(State initial, std::string& opener) {
        state_ = initial;
        bool lineStart = true;  // only blanks since the last line feed
        for (std::size_t i = 0; i < text_.size(); ++i) {
            const char c = text_[i];
            const std::string_view rest = text_.substr(i);
            switch (state_) {
            case State::kCode:
                if (rest.starts_with("*/")) {
                    opener = "/*\n";
                    return true;
                }
                if (rawStrings_ && lineStart && c == ')' && StrayRawCloser(rest, opener)) return true;
                if (rest.starts_with("/*")) {
                    state_ = State::kBlock;
                    ++i;
                } else if (rest.starts_with("//")) {
                    state_ = State::kLine;
                } else if (c == '"') {
                    state_ = OpensRaw(i) ? State::kRaw : State::kString;
                } else if (c == '\'' && !(i > 0 && charclass::IsIdentChar(static_cast<unsigned char>(text_[i - 1])))) {
                    state_ = State::kChar;  // not a digit separator
                }
                break;
            case State::kBlock:
                if (rest.starts_with("*/")) {
                    state_ = State::kCode;
                    ++i;
                }
                break;
            case State::kLine:
                if (c == '\n') state_ = State::kCode;
                break;
            case State::kString:
            case State::kChar:
                if (c == '\\')
                    ++i;
                else if (c == '\n' || c == (state_ == State::kString ? '"' : '\''))
                    state_ = State::kCode;
                break;
            case State::kRaw:
                if (c == ')' && rest.substr(1).starts_with(delimiter_) &&
                    rest.substr(1 + delimiter_.size()).starts_with('"')) {
                    state_ = State::kCode;
                    i += delimiter_.size() + 1;
                }
                break;
            }
            lineStart = c == '\n' || (lineStart && (c == ' ' || c == '\t'));
        }
        return false;
    }

    // A raw string's prefix ends right before the quote at i: R, u8R, uR, UR, LR.
    bool OpensRaw(std::size_t i) {
        if (!rawStrings_ || i == 0 || text_[i - 1] != 'R') return false;
        std::size_t start = i - 1;
        while (start > 0 && charclass::IsIdentChar(static_cast<unsigned char>(text_[start - 1]))) --start;
        const std::string_view prefix = text_.substr(start, i - start);
        if (prefix != "R" && prefix != "u8R" && prefix != "uR" && prefix != "UR" && prefix != "LR") return false;
        const std::size_t open = text_.find('(', i + 1);
        if (open == std::string_view::npos || open - i - 1 > 16) return false;
        delimiter_ = text_.substr(i + 1, open - i - 1);
        return true;
    }

    // ")delimiter\"" at a line's start, the delimiter as raw strings allow it.
    static bool StrayRawCloser(std::string_view rest, std::string& opener) {
        const std::size_t quote = rest.find('"');
        // No quote at all (npos) is past 17 too: a delimiter has at most 16 characters.
        if (quote > 17) return false;
        const std::string_view delimiter = rest.substr(1, quote - 1);
        for (const char c : delimiter)
            if (c == ' ' || c == '(' || c == ')' || c == '\\' || c == '\t' || c == '\n' || c == '"') return false;
        opener = "R\"" + std::string(delimiter) + "(\n";
        return true;
    }

    std::string_view text_;
    const bool rawStrings_;
    State state_ = State::kCode;
    std::string_view delimiter_;
};

}  // namespace

FileSides SidesOf(const UnifiedDiff& diff, const DiffFile& file, const DiffFileSource* files, bool rawStrings) {
    FileSides sides;
    // The new side first: a diff of the working tree has it on disk.
    for (const bool old : {false, true}) {
        const std::string& path = old ? file.oldPath : file.newPath;
        const std::string& object = old ? file.oldObject : file.newObject;
        if (files == nullptr || path.empty()) continue;
        std::optional<std::string> content = object.empty() ? std::nullopt : files->Read(path, object);
        if (!content || !Agrees(SplitLines(*content), diff, file, old)) content = files->Read(path, {});
        if (!content) continue;
        const std::vector<std::string_view> lines = SplitLines(*content);
        if (!Agrees(lines, diff, file, old)) continue;
        const std::vector<std::string_view> other = OtherSide(lines, diff, file, old);
        const bool otherExists = !(old ? file.newPath : file.oldPath).empty();
        (old ? sides.oldSide : sides.newSide).push_back({*content, 1, 1, lines.size()});
        if (otherExists) (old ? sides.newSide : sides.oldSide).push_back({Joined(other), 1, 1, other.size()});
        sides.whole = true;
        return sides;
    }
    for (const bool old : {false, true}) {
        bool endsInComment = false;
        for (const DiffHunk& hunk : file.hunks) {
            const std::vector<std::string_view> lines = HunkSide(diff, hunk, old);
            if (lines.empty()) continue;
            const std::string text = Joined(lines);
            const HunkStart start = HunkScanner(text, rawStrings).Scan(endsInComment);
            endsInComment = start.endsInComment;
            (old ? sides.oldSide : sides.newSide)
                .push_back({start.opener + text, start.opener.empty() ? 1u : 2u, SideStart(hunk, old), lines.size()});
        }
    }
    return sides;
}

}  // namespace kestrin
