#include "SpanFormat.h"

#include "DocumentDefaults.h"
#include "KindTable.h"

#include <charconv>
#include <cstring>

namespace kestrin {

SpanFormat::SpanFormat(OutputStream& out, const ConversionOptions& options)
    : out_(out),
      lineNumbers_(options.lineNumbers && !options.LinesApart()),
      numberColumn_(options.lineNumbers),
      markup_(options.format->spanMarkup(options)),
      line_(options.firstLine - 1) {}

void SpanFormat::WriteStyled(std::uint8_t key, const char* text, std::size_t size) {
    // An empty token has nothing to colour.
    if (size == 0) return;
    if (numberDue_) WriteLineNumber();
    if (key != SpanMarkup::kKeep && key != current_) {
        Flush();
        if (current_ != SpanMarkup::kPlain) out_.Write("</span>");
        if (key != SpanMarkup::kPlain) out_.Write(markup_.openings[key]);
        current_ = key;
    }
    if (!lineNumbers_) {
        pending_.Add(out_, text, size);
        return;
    }
    // A token may run over lines (a character literal of the classic rules
    // does): each line it starts gets its number.
    for (const char* lineFeed; (lineFeed = static_cast<const char*>(std::memchr(text, '\n', size - 1))) != nullptr;) {
        const std::size_t head = static_cast<std::size_t>(lineFeed - text) + 1;
        pending_.Add(out_, text, head);
        WriteLineNumber();
        text += head;
        size -= head;
    }
    pending_.Add(out_, text, size);
    numberDue_ = text[size - 1] == '\n';
}

void SpanFormat::WriteLineBreak(const char* at) {
    if (numberDue_) WriteLineNumber();
    pending_.Add(out_, at, 1);
    // Numbered when something follows: a source ending in a line feed has no
    // empty last line.
    numberDue_ = lineNumbers_;
}

void SpanFormat::Begin() {
    out_.Write(markup_.preOpen);
    numberDue_ = lineNumbers_;
}

void SpanFormat::Finish() {
    Flush();
    if (current_ != SpanMarkup::kPlain) out_.Write("</span>");
    current_ = SpanMarkup::kPlain;
    out_.Write("</pre>");
}

// The number sits inside whatever element the line starts in (a comment
// running over lines, say) and sets its own colour and weight.
void SpanFormat::WriteLineNumber() {
    Flush();
    WriteNumberElement(++line_);
    numberDue_ = false;
}

// 0: the column left blank.
void SpanFormat::WriteNumberElement(std::uint64_t number) {
    out_.Write(markup_.numberOpen);
    if (number != 0) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        out_.Write({digits, static_cast<std::size_t>(end - digits)});
    }
    out_.Write("</span>");
}

void SpanFormat::OpenLine(const LineHead& head) {
    Flush();
    const std::string& band = markup_.bandOpen[static_cast<std::size_t>(head.band)];
    out_.Write(band);
    bandOpen_ = !band.empty();
    if (numberColumn_) WriteNumberElement(head.number);
    if (head.sign != 0) out_.Write(markup_.SignElement(head.sign));
}

void SpanFormat::CloseLine(const char* lineFeed) {
    Flush();
    if (current_ != SpanMarkup::kPlain) out_.Write("</span>");
    current_ = SpanMarkup::kPlain;
    // The line feed inside the band's element: the band is the whole line.
    if (lineFeed != nullptr) out_.Write("\n");
    if (bandOpen_) out_.Write("</span>");
    bandOpen_ = false;
}

void SpanFormat::WriteDocumentHead() {
    out_.Write(markup_.pageHead);
    out_.Write(kGeneratorComment);
    out_.Write("\n");
}

void SpanFormat::WriteDocumentTail() { out_.Write(markup_.pageTail); }

}  // namespace kestrin
