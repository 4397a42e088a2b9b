/*
 * Turns the selection in a text editor into a span of line numbers and puts that span into a set
 * of conversion options, as marked lines or as the only ones converted. One table ties each use to
 * its stored name, so the list of choices and the lookup by name cannot disagree. SelectedLineSpan
 * gives no span without a selection, and WithSelectedLines then returns the options untouched.
 */
#include "SelectedLines.h"

#include "UnifiedDiff.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace kestrin {

namespace {

constexpr SelectedLinesInfo kChoices[] = {
    {SelectedLines::Ignored, "ignore"},
    {SelectedLines::Marked, "mark"},
    {SelectedLines::Alone, "alone"},
};

// As much of a source's start as a diff is recognised by.
constexpr qsizetype kDiffHead = qsizetype{64} * 1024;

}  // namespace

std::span<const SelectedLinesInfo> SelectedLinesChoices() { return kChoices; }

const SelectedLinesInfo* FindSelectedLines(std::string_view name) {
    const auto found = std::find_if(std::begin(kChoices), std::end(kChoices),
                                    [name](const SelectedLinesInfo& choice) { return choice.name == name; });
    return found != std::end(kChoices) ? found : nullptr;
}

std::optional<LineSpan> SelectedLineSpan(const QPlainTextEdit& editor) {
    const QTextCursor cursor = editor.textCursor();
    if (!cursor.hasSelection()) return std::nullopt;
    const QTextDocument& document = *editor.document();
    const QTextBlock first = document.findBlock(cursor.selectionStart());
    QTextBlock last = document.findBlock(cursor.selectionEnd());
    if (last != first && cursor.selectionEnd() == last.position()) last = last.previous();
    return LineSpan{static_cast<std::uint64_t>(first.blockNumber()) + 1,
                    static_cast<std::uint64_t>(last.blockNumber()) + 1};
}

ConversionOptions WithSelectedLines(ConversionOptions options, SelectedLines use, std::optional<LineSpan> lines,
                                    const QString& source) {
    if (use == SelectedLines::Ignored || !lines || options.diff == DiffInput::kDiff) return options;
    if (options.diff == DiffInput::kDetect && LooksLikeUnifiedDiff(source.left(kDiffHead).toStdString()))
        return options;
    // Numbered from the source's first line, as the options number it.
    const std::uint64_t shift = options.firstLine - 1;
    const LineSpan span{lines->first + shift, lines->last + shift};
    if (use == SelectedLines::Marked)
        options.marked = {span};
    else
        options.lines = span;
    return options;
}

}  // namespace kestrin
