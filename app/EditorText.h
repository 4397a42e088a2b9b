// An editor's whole text, exactly: toPlainText() would turn no-break spaces
// into blanks, which would change the user's source.
#pragma once

#include <QString>

class QPlainTextEdit;

namespace kestrin {

// The text with a line feed between lines.
QString EditorText(const QPlainTextEdit& editor);

// Replaces the whole text; an editor that already holds it keeps its cursor,
// scroll position and undo history.
void ReplaceEditorText(QPlainTextEdit& editor, const QString& text);

}  // namespace kestrin
