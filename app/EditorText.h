// An editor's whole text, exactly: toPlainText() would turn no-break spaces
// into blanks, which would change the user's source.
#pragma once

#include <QString>

class QPlainTextEdit;

namespace kestrin {

// The text with a line feed between lines.
QString EditorText(const QPlainTextEdit& editor);

// Replaces the whole text as one step the user can undo; an editor that
// already holds the text is left alone.
void ReplaceEditorText(QPlainTextEdit& editor, const QString& text);

}  // namespace kestrin
