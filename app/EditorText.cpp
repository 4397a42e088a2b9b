/*
 * Reads and replaces an editor's text through its document.
 */
#include "EditorText.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace kestrin {

QString EditorText(const QPlainTextEdit& editor) {
    QString text = editor.document()->toRawText();
    // toRawText() parts the lines with U+2029; callers compare and store line feeds.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void ReplaceEditorText(QPlainTextEdit& editor, const QString& text) {
    // Replacing equal text would still add an undo step.
    if (EditorText(editor) == text) return;
    // One edit the user can undo, unlike setPlainText().
    QTextCursor cursor(editor.document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
}

}  // namespace kestrin
