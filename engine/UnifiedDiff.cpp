/*
 * Reads a unified diff into one flat list of lines, plus files whose hunks point into that list by
 * index. SplitLines cuts the text into views, and Reader walks them with a single position that
 * moves on as each line is recorded. At each step the line at hand decides whether a file's
 * headers, a hunk or other text follows. Problems come back as a message and success as an empty
 * string; what was read before a problem stays in the diff. Two separate checks judge whether text
 * looks like a diff and whether a path names C or C++ source.
 */
#include "UnifiedDiff.h"

#include <charconv>

namespace kestrin {

// The views point into text, which must outlive them. A final line feed adds no empty line:
// "a\r\nb\n" gives "a" and "b", while "a\n\n" gives "a" and "".
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t lineFeed = text.find('\n');
        std::string_view line = text.substr(0, lineFeed);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        // Without this stop, npos + 1 would wrap to 0, nothing would be removed and the loop would
        // never end.
        if (lineFeed == std::string_view::npos) break;
        text.remove_prefix(lineFeed + 1);
    }
    return lines;
}

namespace {

// "N" or "N,M" at the start of text: the first line and the count (1 when
// left out); text is moved past it.
bool ReadRange(std::string_view& text, std::uint64_t& first, std::uint64_t& count) {
    // Takes digits only, with no sign or leading blank. A number too large for 64 bits fails, and
    // text moves only on success.
    const auto read = [&text](std::uint64_t& number) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error != std::errc() || end == text.data()) return false;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        return true;
    };
    if (!read(first)) return false;
    count = 1;
    if (text.starts_with(',')) {
        text.remove_prefix(1);
        return read(count);
    }
    return true;
}

// "@@ -a,b +c,d @@ anything".
bool ReadHunkHeader(std::string_view line, DiffHunk& hunk) {
    // For "@@ -1,4 +1,5 @@" the steps leave "1,4 +1,5 @@", then " +1,5 @@", then " @@". A failure
    // may leave hunk partly filled, so its values count only when this returns true.
    if (!line.starts_with("@@ -")) return false;
    line.remove_prefix(4);
    if (!ReadRange(line, hunk.oldFirst, hunk.oldCount) || !line.starts_with(" +")) return false;
    line.remove_prefix(2);
    return ReadRange(line, hunk.newFirst, hunk.newCount) && line.starts_with(" @@");
}

// The path of a "---" or "+++" line: up to the tab diff -u puts before the
// date, without git's "a/" or "b/", with git's quoting of unusual names
// undone; empty for /dev/null.
std::string HeaderPath(std::string_view rest) {
    rest = rest.substr(0, rest.find('\t'));
    std::string path;
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
        for (std::size_t i = 1; i + 1 < rest.size(); ++i) {
            char c = rest[i];
            // The bound keeps the closing quote from being taken as the escaped character.
            if (c == '\\' && i + 2 < rest.size()) {
                c = rest[++i];
                if (c >= '0' && c <= '7' && i + 2 < rest.size()) {  // three octal digits: a byte
                    // "\303" gives 3 * 64 + 0 * 8 + 3 = 195, the byte 0xC3; a character of several
                    // bytes arrives as several such escapes.
                    c = static_cast<char>((c - '0') * 64 + (rest[i + 1] - '0') * 8 + (rest[i + 2] - '0'));
                    i += 2;
                } else {
                    c = c == 'n' ? '\n' : c == 't' ? '\t' : c;
                }
            }
            path += c;
        }
    } else {
        while (rest.ends_with(' ')) rest.remove_suffix(1);
        path = rest;
    }
    if (path == "/dev/null") return {};
    if (path.starts_with("a/") || path.starts_with("b/")) path.erase(0, 2);
    return path;
}

// "abc123..def456 100644": the two object ids, when both are hexadecimal.
void ReadObjects(std::string_view rest, DiffFile& file) {
    rest = rest.substr(0, rest.find(' '));
    const std::size_t dots = rest.find("..");
    if (dots == std::string_view::npos) return;
    const auto hex = [](std::string_view id) {
        return !id.empty() && id.size() <= 64 && id.find_first_not_of("0123456789abcdef") == std::string_view::npos;
    };
    const std::string_view oldId = rest.substr(0, dots), newId = rest.substr(dots + 2);
    // Both ids are stored or neither, so a file never has just one of them from this line.
    if (!hex(oldId) || !hex(newId)) return;
    file.oldObject = oldId;
    file.newObject = newId;
}

// Asked only outside hunks. Inside one, a removed line "-- x" reads "--- x" and would pass for a
// header.
bool IsFileHeader(std::string_view line) {
    for (const std::string_view start : {"diff ", "index ", "--- ", "+++ ", "new file mode", "deleted file mode",
                                         "old mode", "new mode", "similarity index", "dissimilarity index",
                                         "rename from", "rename to", "copy from", "copy to", "Binary files "})
        if (line.starts_with(start)) return true;
    return false;
}

// Add records one entry and advances one line, so at_ always equals the size of diff_.lines;
// recording or skipping a line any other way would break that.
class Reader {
public:
    Reader(std::string_view text, UnifiedDiff& diff) : lines_(SplitLines(text)), diff_(diff) {}

    std::string Read() {
        while (at_ < lines_.size()) {
            const std::string_view line = lines_[at_];
            DiffHunk hunk{};
            // A "--- " line opens a file only with "+++ " right after it, so a dashed line in
            // surrounding text does not.
            if (line.starts_with("diff ") || (line.starts_with("--- ") && NextStarts("+++ "))) {
                StartFile();
                ReadFileHeaders();
            } else if (inFile_ && ReadHunkHeader(line, hunk)) {
                if (std::string problem = ReadHunk(hunk); !problem.empty()) return problem;
            } else {
                inFile_ = inFile_ && line.starts_with("\\");
                Add(DiffLine::Kind::kOther, line);
            }
        }
        // Headers alone are not enough: a diff that only changes modes gets the message below.
        for (const DiffFile& file : diff_.files)
            if (!file.hunks.empty()) return {};
        return "not a unified diff: no hunk (a line like \"@@ -1,4 +1,5 @@\" after \"---\" and \"+++\" lines) was "
               "found";
    }

private:
    bool NextStarts(std::string_view start) const {
        return at_ + 1 < lines_.size() && lines_[at_ + 1].starts_with(start);
    }

    // A line number of 0 means the line does not exist on that side.
    void Add(DiffLine::Kind kind, std::string_view text, std::uint64_t oldNumber = 0, std::uint64_t newNumber = 0) {
        diff_.lines.push_back({kind, text, oldNumber, newNumber});
        ++at_;
    }

    void StartFile() {
        diff_.files.emplace_back();
        inFile_ = true;
    }

    // The header lines of a file, from the one at hand up to the "+++"
    // line, or up to what is no header (a file whose mode alone changed has
    // no paths and no hunks).
    void ReadFileHeaders() {
        DiffFile& file = diff_.files.back();
        // Read calls this on a "diff " or "--- " line, both of which IsFileHeader accepts, so at
        // least one line is consumed and Read moves on. The first flag lets the opening "diff "
        // through, while a later one is left to start the next file.
        for (bool first = true; at_ < lines_.size() && IsFileHeader(lines_[at_]); first = false) {
            const std::string_view line = lines_[at_];
            if (!first && line.starts_with("diff ")) break;
            const bool paths = line.starts_with("+++ ");
            if (line.starts_with("index ")) ReadObjects(line.substr(6), file);
            if (line.starts_with("--- ")) file.oldPath = HeaderPath(line.substr(4));
            if (paths) file.newPath = HeaderPath(line.substr(4));
            Add(DiffLine::Kind::kFileHeader, line);
            if (paths) break;
        }
    }

    std::string ReadHunk(DiffHunk hunk) {
        const std::size_t headerLine = at_ + 1;
        hunk.header = diff_.lines.size();
        Add(DiffLine::Kind::kHunkHeader, lines_[at_]);
        std::uint64_t oldLeft = hunk.oldCount, newLeft = hunk.newCount;
        std::uint64_t oldNumber = hunk.oldFirst, newNumber = hunk.newFirst;
        // The header's counts end the hunk, not the look of the lines, so removed or added text
        // that resembles a header stays in it. With 4 old and 5 new lines, three context, one
        // removed and two added lines bring both to 0.
        while (oldLeft > 0 || newLeft > 0) {
            // No line of a hunk's body starts with "@", so this is the next hunk come too early.
            if (at_ == lines_.size() || lines_[at_].starts_with("@@ "))
                return "line " + std::to_string(at_ + 1) + ": the hunk that starts on line " +
                       std::to_string(headerLine) + " ends with " + std::to_string(oldLeft) + " of its old and " +
                       std::to_string(newLeft) + " of its new lines missing";
            const std::string_view line = lines_[at_];
            // A blank context line whose blank an editor or mailer took off.
            const char sign = line.empty() ? ' ' : line[0];
            const std::string_view text = line.empty() ? line : line.substr(1);
            if (sign == ' ' && oldLeft > 0 && newLeft > 0) {
                Add(DiffLine::Kind::kContext, text, oldNumber++, newNumber++);
                --oldLeft;
                --newLeft;
            } else if (sign == '-' && oldLeft > 0) {
                Add(DiffLine::Kind::kRemoved, text, oldNumber++, 0);
                --oldLeft;
            } else if (sign == '+' && newLeft > 0) {
                Add(DiffLine::Kind::kAdded, text, 0, newNumber++);
                --newLeft;
            } else if (sign == '\\') {
                // The note about a missing line feed belongs to neither side, so the counts stay
                // as they are.
                Add(DiffLine::Kind::kOther, line);
            } else {
                return "line " + std::to_string(at_ + 1) + ": '" + std::string(line.substr(0, 40)) +
                       "' does not belong to the hunk that starts on line " + std::to_string(headerLine) +
                       " (it needs " + std::to_string(oldLeft) + " more old and " + std::to_string(newLeft) +
                       " more new lines)";
            }
        }
        // One past the hunk's last line: a header at index 2 followed by six lines gives 9. The
        // hunk is stored only now, so one that fails leaves its lines in the list but no entry in
        // its file.
        hunk.end = diff_.lines.size();
        diff_.files.back().hunks.push_back(hunk);
        return {};
    }

    const std::vector<std::string_view> lines_;
    UnifiedDiff& diff_;
    std::size_t at_ = 0;
    bool inFile_ = false;  // after a file's headers, until text that is no part of it
};

}  // namespace

std::string ReadUnifiedDiff(std::string_view text, UnifiedDiff& diff) {
    // Clears what an earlier call left, since Reader only appends and takes indexes from the
    // list's size.
    diff = UnifiedDiff{};
    return Reader(text, diff).Read();
}

// Looks only for the three header lines in a row and not at the hunk's counts, so ReadUnifiedDiff
// can still report a problem after a true here.
bool LooksLikeUnifiedDiff(std::string_view text) {
    const std::vector<std::string_view> lines = SplitLines(text);
    for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
        DiffHunk hunk{};
        if (lines[i].starts_with("--- ") && lines[i + 1].starts_with("+++ ") && ReadHunkHeader(lines[i + 2], hunk))
            return true;
    }
    return false;
}

bool IsCOrCppPath(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    // A slash after the last dot means the dot is in a directory's name, as in "src.d/Makefile".
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) return false;
    std::string extension;
    // Lowers ASCII letters only, whatever the locale: "Main.CPP" is compared as "cpp".
    for (const char c : path.substr(dot + 1)) extension += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (const std::string_view known : {"c", "h", "cc", "cpp", "cxx", "hh", "hpp", "hxx", "inl"})
        if (extension == known) return true;
    return false;
}

}  // namespace kestrin
