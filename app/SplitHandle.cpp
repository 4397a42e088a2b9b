/*
 * Turns mouse drags on the handle into positions in its parent's coordinates. A left press stores
 * where the handle was grabbed, and each move subtracts that; the handle does not move itself.
 */
#include "SplitHandle.h"

#include <QMouseEvent>

namespace kestrin {

SplitHandle::SplitHandle(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), orientation_(orientation) {
    // Vertical: a handle between two parts side by side, moved across.
    setCursor(orientation == Qt::Vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
}

int SplitHandle::Along(const QPointF& point) const {
    return static_cast<int>(orientation_ == Qt::Vertical ? point.x() : point.y());
}

void SplitHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    grab_ = Along(event->position());
}

void SplitHandle::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    // Grabbed at 3 and now at 203 in the parent, it reports 200, so the handle doesn't jump to the
    // pointer.
    emit draggedTo(Along(mapToParent(event->position())) - grab_);
}

void SplitHandle::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit released();
    QWidget::mouseReleaseEvent(event);
}

}  // namespace kestrin
