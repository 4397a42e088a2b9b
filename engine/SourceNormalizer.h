// Reads a source as the converter's lexers must see it: every carriage
// return removed (a CR LF file converts like the same file with LF ends) and
// every tab widened as asked.
#pragma once

#include "ByteStreams.h"
#include "TabExpansion.h"

#include <memory>

namespace kestrin {

class SourceNormalizer : public ByteSource {
public:
    explicit SourceNormalizer(ByteSource& raw, TabExpansion tabs = {});
    std::size_t Read(char* buffer, std::size_t capacity) override;

private:
    // Read, with tabs widened by the copy itself (WidensInCopy: fixed widths)
    // or one at a time.
    template <bool WidensInCopy>
    std::size_t ReadWith(char* buffer, std::size_t capacity);
    // Brings column_ from countedTo_ up to end of what has been written.
    void CountColumns(const char* end) {
        column_.PassText(countedTo_, end);
        countedTo_ = end;
    }
    // Writes what a tab becomes at out, as far as it fits before limit; the
    // rest is owed in pendingBlanks_. Returns the end of what it wrote.
    char* ExpandTab(char* out, const char* limit);
    // Writes the blanks still owed, as far as they fit before limit.
    char* PayBlanks(char* out, const char* limit);
    // Fills the staging buffer from the raw source; false at its end.
    bool Refill();

    ByteSource& raw_;
    TabExpansion tabs_;
    std::unique_ptr<char[]> staging_;
    const char* next_;
    const char* end_;
    int pendingBlanks_ = 0;  // blanks still owed for a tab cut at the buffer's end
    // For tab stops: the column of the current line that what was written
    // before countedTo_ reaches, so that a tab after "é" lands where an
    // editor puts it.
    LineColumn column_;
    const char* countedTo_ = nullptr;
};

}  // namespace kestrin
