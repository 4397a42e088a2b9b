// Puts a large text into a plain-text editor a piece per turn of the event
// loop: laying out megabytes at once would hold up typing elsewhere in the
// window for a tenth of a second or more. The editor is read-only while it
// fills, and its text is one the user cannot undo back from, as with
// setPlainText.
#pragma once

#include <QString>
#include <QTimer>

class QPlainTextEdit;

namespace kestrin {

class ChunkedTextFill {
public:
    // Characters per turn: 5 to 25 ms of layout on a busy two-core machine.
    static constexpr qsizetype kChunk = 64 * 1024;

    explicit ChunkedTextFill(QPlainTextEdit& editor);

    // Replaces the editor's text with text: its first piece at once, the
    // rest from the next turns on.
    void Start(QString text);
    // Puts the rest in at once, for a reader who needs the whole text now.
    void Finish();
    // Stops where it is; the caller replaces the text.
    void Cancel();
    bool IsFilling() const { return timer_.isActive(); }

private:
    void FillNext();
    void Done();

    QPlainTextEdit& editor_;
    QString text_;
    qsizetype next_ = 0;
    bool wasReadOnly_ = false;
    QTimer timer_;
};

}  // namespace kestrin
