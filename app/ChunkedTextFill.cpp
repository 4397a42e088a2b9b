/*
 * Feeds a text into the editor piece by piece from a zero-interval timer. The timer being active
 * is what marks a fill as under way, and Done is the common end of a full or cancelled fill,
 * giving back undo and the read-only state.
 */
#include "ChunkedTextFill.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace kestrin {

ChunkedTextFill::ChunkedTextFill(QPlainTextEdit& editor) : editor_(editor) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { FillNext(); });
}

void ChunkedTextFill::Start(QString text) {
    // A restart during a fill keeps the first saved value, since the editor is then read-only only
    // because of the fill.
    if (!IsFilling()) wasReadOnly_ = editor_.isReadOnly();
    timer_.stop();
    text_ = std::move(text);
    next_ = 0;
    editor_.document()->setUndoRedoEnabled(false);
    editor_.setReadOnly(true);
    editor_.clear();
    // The first piece at once: a text of one piece is there when Start returns.
    timer_.start();
    // The timer must already run here, so that Done can stop it when this piece is the last.
    FillNext();
}

void ChunkedTextFill::Finish() {
    while (IsFilling()) FillNext();
}

void ChunkedTextFill::Cancel() {
    if (IsFilling()) Done();
}

void ChunkedTextFill::FillNext() {
    // An empty text gives size 0 and goes straight to Done.
    qsizetype size = std::min(kChunk, text_.size() - next_);
    // A surrogate pair stays whole.
    if (size > 0 && text_.at(next_ + size - 1).isHighSurrogate() && next_ + size < text_.size()) ++size;
    QTextCursor end(editor_.document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringView(text_).mid(next_, size).toString());
    next_ += size;
    if (next_ >= text_.size()) Done();
}

void ChunkedTextFill::Done() {
    timer_.stop();
    text_.clear();
    next_ = 0;
    editor_.document()->setUndoRedoEnabled(true);
    editor_.setReadOnly(wasReadOnly_);
}

}  // namespace kestrin
