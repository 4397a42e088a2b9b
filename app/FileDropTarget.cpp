/*
 * Filters the whole application's events for file drags over one window. Such a drag is accepted
 * on whichever widget it reaches, and a drop is posted to the window as a DropFilesEvent.
 */
#include "FileDropTarget.h"

#include "DropFilesEvent.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QWidget>

namespace kestrin {

FileDropTarget::FileDropTarget(QWidget& window) : QObject(&window), window_(window) {
    window_.setAcceptDrops(true);
    // On the application: the preview makes the widgets that take its drops
    // only when it loads a page.
    QCoreApplication::instance()->installEventFilter(this);
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event) {
    if (!IsFileDragOnWindow(watched, event)) return QObject::eventFilter(watched, event);
    // Drag-enter and drag-move events derive from QDropEvent, so the cast holds for the three
    // types let through.
    auto* drag = static_cast<QDropEvent*>(event);
    drag->acceptProposedAction();
    if (event->type() == QEvent::Drop)
        QCoreApplication::postEvent(&window_, new DropFilesEvent(DroppedFilePaths(drag->mimeData())));
    // True keeps the event from the widget, which would otherwise handle the drop itself.
    return true;
}

bool FileDropTarget::IsFileDragOnWindow(QObject* watched, QEvent* event) const {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    // A dialog is a window of its own, so drags over it pass untouched.
    if (widget == nullptr || widget->window() != &window_) return false;
    return !DroppedFilePaths(static_cast<QDropEvent*>(event)->mimeData()).isEmpty();
}

}  // namespace kestrin
