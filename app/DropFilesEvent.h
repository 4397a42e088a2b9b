// Files dropped on the window, posted to it so that they are loaded after the
// drag-and-drop exchange with the file manager has finished: a message box
// about a bad file must not hold up the drop.
#pragma once

#include <QEvent>
#include <QStringList>

class QMimeData;

namespace kestrin {

class DropFilesEvent : public QEvent {
public:
    static const QEvent::Type kType;

    explicit DropFilesEvent(QStringList paths) : QEvent(kType), paths_(std::move(paths)) {}
    const QStringList& Paths() const { return paths_; }

private:
    QStringList paths_;
};

// The local files a drag carries, in their order; empty for anything else.
QStringList DroppedFilePaths(const QMimeData* data);

}  // namespace kestrin
