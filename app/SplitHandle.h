// A handle the user drags to move a split between two parts of a page, in
// the gap between them; the page decides what a move does.
#pragma once

#include <QWidget>

namespace kestrin {

class SplitHandle : public QWidget {
    Q_OBJECT

public:
    SplitHandle(Qt::Orientation orientation, QWidget* parent);

signals:
    // The user dragged the handle: where its near edge would be, in its
    // page's pixels across the split (x for a vertical handle, y otherwise).
    void draggedTo(int position);
    void released();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int Along(const QPointF& point) const;

    Qt::Orientation orientation_;
    int grab_ = 0;  // where in the handle the drag took it
};

}  // namespace kestrin
