#include "Anchors.h"

namespace kestrin {

namespace {

// One axis: position and length after the page grew by delta.
void Follow(int& position, int& length, int delta, bool nearEdge, bool farEdge) {
    if (!farEdge) return;
    if (nearEdge)
        length += delta;
    else
        position += delta;
}

}  // namespace

QRect AnchoredRect(const QRect& designed, Anchors anchors, const QSize& growth) {
    int x = designed.x();
    int y = designed.y();
    int width = designed.width();
    int height = designed.height();
    Follow(x, width, growth.width(), anchors & akLeft, anchors & akRight);
    Follow(y, height, growth.height(), anchors & akTop, anchors & akBottom);
    return {x, y, width, height};
}

}  // namespace kestrin
