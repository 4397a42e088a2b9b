#include "EditorText.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace kestrin {

QString EditorText(const QPlainTextEdit& editor) {
    QString text = editor.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void ReplaceEditorText(QPlainTextEdit& editor, const QString& text) {
    if (EditorText(editor) != text) editor.setPlainText(text);
}

}  // namespace kestrin
