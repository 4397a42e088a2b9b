// Lines written one at a time: a range of the source, marked lines. The
// lexer still reads the whole source from its start, so every line is
// coloured as it is in the whole conversion (a range that starts inside a
// comment or a raw string shows it as one); what is outside the range is
// read but not written, and reading stops after the range's last line.
//
// It stands between the lexer and a writer as a format of its own: it cuts
// tokens at line feeds and hands each line to the writer between OpenLine
// (the line's band and number) and CloseLine, so that no element of the
// markup runs from one line into the next. A conversion without a range or
// marks never comes here, and its token loop stays as it was.
#pragma once

#include "ConversionOptions.h"
#include "LineBand.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace kestrin {

// A range or a mark past the source's last line.
class LinesPastTheEnd : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class Writer>
class LineByLine {
public:
    LineByLine(Writer& writer, const ConversionOptions& options)
        : writer_(writer),
          options_(options),
          range_(options.lines.value_or(LineSpan{options.firstLine, kToTheEnd})),
          line_(options.firstLine) {}

    void WriteToken(int kind, const char* text, std::size_t size) {
        // A token may run over lines (a raw string, a literal of the classic
        // rules): each line gets its part.
        while (const void* found = size == 0 ? nullptr : std::memchr(text, '\n', size)) {
            const char* const lineFeed = static_cast<const char*>(found);
            const std::size_t head = static_cast<std::size_t>(lineFeed - text);
            Put(kind, text, head);
            EndLine(lineFeed);
            text = lineFeed + 1;
            size -= head + 1;
        }
        Put(kind, text, size);
    }
    void WriteLineBreak(const char* at) { EndLine(at); }

    bool BlanksAreQuietAfter(int kind) const { return writer_.BlanksAreQuietAfter(kind); }

    void Begin() { writer_.Begin(); }
    void Finish() {
        if (open_) writer_.CloseLine(nullptr);
        open_ = false;
        writer_.Finish();
        CheckLinesWereThere();
    }
    void ReadAhead() { writer_.ReadAhead(); }
    void Flush() { writer_.Flush(); }
    // Past the range: nothing more is written, so the rest need not be read.
    bool Done() const { return line_ > range_.last; }

    void WriteDocumentHead() { writer_.WriteDocumentHead(); }
    void WriteDocumentTail() { writer_.WriteDocumentTail(); }

private:
    bool Shown() const { return range_.Contains(line_); }

    void Open() {
        LineHead head;
        head.number = line_;
        if (Contains(options_.marked, line_)) head.band = LineBand::kMarked;
        writer_.OpenLine(head);
        open_ = true;
    }

    // Empty tokens are left out: they show nothing, and one at the very end
    // would open a line the source does not have.
    void Put(int kind, const char* text, std::size_t size) {
        if (size == 0) return;
        textAfterLineFeed_ = true;
        if (!Shown()) return;
        if (!open_) Open();
        writer_.WriteToken(kind, text, size);
    }

    void EndLine(const char* lineFeed) {
        if (Shown()) {
            if (!open_) Open();
            writer_.CloseLine(lineFeed);
        }
        open_ = false;
        textAfterLineFeed_ = false;
        ++line_;
    }

    // The last line the source has: a line feed at its end opens none.
    std::uint64_t LastLine() const { return textAfterLineFeed_ ? line_ : line_ - 1; }

    void CheckLinesWereThere() const {
        const std::uint64_t last = LastLine();
        std::uint64_t wanted = range_.first;
        for (const LineSpan& span : options_.marked) wanted = std::max(wanted, span.first);
        if (wanted <= last) return;
        const std::string lines = last < options_.firstLine ? std::string("no lines")
                                  : last == options_.firstLine
                                      ? "line " + std::to_string(last) + " alone"
                                      : "lines " + std::to_string(options_.firstLine) + " to " + std::to_string(last);
        const std::string asked = range_.first > last ? "lines " + FormatLineSpan(range_) + " are asked for"
                                                      : "line " + std::to_string(wanted) + " is to be marked";
        throw LinesPastTheEnd(asked + ", but the source has " + lines);
    }

    Writer& writer_;
    const ConversionOptions& options_;
    const LineSpan range_;
    std::uint64_t line_;  // the number of the line being read
    bool open_ = false;   // the writer has the line's head
    bool textAfterLineFeed_ = false;
};

}  // namespace kestrin
