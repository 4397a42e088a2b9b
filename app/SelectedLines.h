// What a conversion does with the lines selected in the source editor:
// nothing (the whole source, as always), marks them on the theme's band, or
// converts them alone, coloured as in the whole source and numbered as in it.
#pragma once

#include "ConversionOptions.h"

#include <QString>

#include <optional>
#include <span>
#include <string_view>

class QPlainTextEdit;

namespace kestrin {

enum class SelectedLines { Ignored, Marked, Alone };

struct SelectedLinesInfo {
    SelectedLines use;
    std::string_view name;  // as the settings keep it
};

// Every use, the designed one (Ignored) first.
std::span<const SelectedLinesInfo> SelectedLinesChoices();
// nullptr when there is none of that name.
const SelectedLinesInfo* FindSelectedLines(std::string_view name);

// The lines the editor's selection covers, numbered from 1; nothing when
// nothing is selected. A selection that ends at the start of a line (as a
// selection of whole lines does) leaves that line out.
std::optional<LineSpan> SelectedLineSpan(const QPlainTextEdit& editor);

// Options with the selected lines marked or alone, as use says. A diff
// (read as one, or looked for and found in source) keeps its own lines.
ConversionOptions WithSelectedLines(ConversionOptions options, SelectedLines use, std::optional<LineSpan> lines,
                                    const QString& source);

}  // namespace kestrin
