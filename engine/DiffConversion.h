// A unified diff written with each file's code in its language's colours:
// each side of each file lexed as DiffSides.h gives it, its lines recorded,
// then every line of the diff written in order on its band (added, removed,
// a header's), a code line with its sign and its number on its side, in the
// colours that line has on its side (a line both sides share, in the new
// side's). Lines of files that are not C or C++, and text around the files,
// are written as they are.
#pragma once

#include "CalledLexer.h"
#include "ConversionOptions.h"
#include "DiffSides.h"
#include "Joining.h"
#include "LexerMaking.h"
#include "LineByLine.h"
#include "MemoryStreams.h"
#include "OutputStream.h"
#include "SourceNormalizer.h"
#include "SourceWindow.h"
#include "TextTransforms.h"
#include "TokenLoop.h"
#include "UnifiedDiff.h"

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrin {

// An input read as a diff that is none, or is broken.
class NotADiff : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The runs of a text's lines as a lexer cut them, kept to be written later.
// It takes the lines from LineByLine as a format does.
class RecordedLines {
public:
    void OpenLine(const LineHead& head) {
        lines_[head.number] = {runs_.size(), runs_.size()};
        current_ = head.number;
    }
    void WriteToken(int kind, const char* text, std::size_t size) {
        runs_.push_back({kind, store_.size(), size});
        store_.append(text, size);
        lines_[current_].second = runs_.size();
    }
    void CloseLine(const char*) {}
    bool BlanksAreQuietAfter(int) const { return false; }
    void Begin() {}
    void Finish() {}
    void ReadAhead() {}
    void Flush() {}

    // The runs of line (of the text recorded) to writer.
    template <class Writer>
    void WriteLine(std::uint64_t line, Writer& writer) const {
        const auto found = lines_.find(line);
        if (found == lines_.end()) return;  // an empty line
        for (std::size_t run = found->second.first; run < found->second.second; ++run)
            writer.WriteToken(runs_[run].kind, store_.data() + runs_[run].begin, runs_[run].size);
    }

private:
    struct Run {
        int kind;
        std::size_t begin;
        std::size_t size;
    };
    std::string store_;
    std::vector<Run> runs_;
    std::map<std::uint64_t, std::pair<std::size_t, std::size_t>> lines_;  // its runs, by line
    std::uint64_t current_ = 0;
};

// The lines of side.text that the side holds, lexed as a conversion with
// options lexes them.
template <class Lexer>
RecordedLines RecordSide(const SideText& side, const ConversionOptions& options) {
    RecordedLines recorded;
    if (side.count == 0) return recorded;
    ConversionOptions reading;
    reading.lexer = options.lexer;
    reading.tabWidth = options.tabWidth;
    reading.lines = LineSpan{side.firstTextLine, side.firstTextLine + side.count - 1};
    MemorySource source(side.text);
    SourceNormalizer normalized(source, TabsFor(reading));
    SourceWindow window(normalized);
    const Joining joining = JoiningFor(recorded);
    Lexer lexer = MakeLexer<Lexer>(window, joining, reading);
    LineByLine<RecordedLines> lines(recorded, reading);
    WriteLinesCode(lexer, lines);
    return recorded;
}

// One file's sides, lexed.
template <class Lexer>
class ColouredFile {
public:
    ColouredFile(const UnifiedDiff& diff, const DiffFile& file, const ConversionOptions& options)
        : coloured_(IsCOrCppPath(file.newPath.empty() ? file.oldPath : file.newPath)) {
        if (!coloured_) return;
        const FileSides sides = SidesOf(diff, file, options.diffFiles, options.lexer->rawStrings);
        for (const bool old : {false, true})
            for (const SideText& side : old ? sides.oldSide : sides.newSide)
                (old ? old_ : new_).push_back({side, RecordSide<Lexer>(side, options)});
    }

    // Writes the code of a line of the diff; false when it has no colours to
    // write it in (the file is no C or C++).
    template <class Writer>
    bool WriteLine(const DiffLine& line, Writer& writer) const {
        if (!coloured_) return false;
        const bool old = line.kind == DiffLine::Kind::kRemoved;
        const std::uint64_t number = old ? line.oldNumber : line.newNumber;
        for (const auto& [side, recorded] : old ? old_ : new_)
            if (number >= side.firstNumber && number < side.firstNumber + side.count) {
                recorded.WriteLine(side.firstTextLine + (number - side.firstNumber), writer);
                return true;
            }
        return false;
    }

private:
    struct Side {
        SideText text;
        RecordedLines recorded;
    };
    bool coloured_;
    std::vector<Side> old_, new_;
};

template <class Lexer, class Writer>
void ConvertDiff(ByteSource& source, OutputStream& out, const ConversionOptions& options, bool document) {
    const std::string input = ReadAll(source);
    UnifiedDiff diff;
    if (const std::string problem = ReadUnifiedDiff(input, diff); !problem.empty()) throw NotADiff(problem);
    // The file each line of a hunk belongs to.
    std::vector<std::size_t> fileOf(diff.lines.size(), diff.files.size());
    for (std::size_t file = 0; file < diff.files.size(); ++file)
        for (const DiffHunk& hunk : diff.files[file].hunks)
            for (std::size_t line = hunk.header; line < hunk.end; ++line) fileOf[line] = file;

    Writer writer(out, options);
    if (document) writer.WriteDocumentHead();
    writer.Begin();
    std::size_t colouredIndex = diff.files.size();
    std::unique_ptr<ColouredFile<Lexer>> coloured;  // the file of the lines being written
    static constexpr char kLineFeed[] = "\n";
    for (std::size_t i = 0; i < diff.lines.size(); ++i) {
        const DiffLine& line = diff.lines[i];
        LineHead head;
        using Kind = DiffLine::Kind;
        switch (line.kind) {
        case Kind::kOther: break;
        case Kind::kFileHeader: head.band = LineBand::kFileHeader; break;
        case Kind::kHunkHeader: head.band = LineBand::kHunkHeader; break;
        case Kind::kContext: head = {LineBand::kNone, line.newNumber, ' '}; break;
        case Kind::kAdded: head = {LineBand::kAdded, line.newNumber, '+'}; break;
        case Kind::kRemoved: head = {LineBand::kRemoved, line.oldNumber, '-'}; break;
        }
        writer.OpenLine(head);
        const bool code = head.sign != 0;
        if (code && fileOf[i] != colouredIndex) {
            colouredIndex = fileOf[i];
            coloured = std::make_unique<ColouredFile<Lexer>>(diff, diff.files[colouredIndex], options);
        }
        if (!code || !coloured->WriteLine(line, writer)) {
            const std::string text = ExpandTabsFor(line.text, options);
            writer.WriteLineText(text.data(), text.size());
            writer.Flush();  // before text goes
        }
        writer.CloseLine(i + 1 < diff.lines.size() || input.ends_with('\n') ? kLineFeed : nullptr);
    }
    writer.Finish();
    if (document) writer.WriteDocumentTail();
    out.Flush();
}

}  // namespace kestrin
