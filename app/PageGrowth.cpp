/*
 * Turns a page's extra room into whole-pixel offsets, then moves and stretches designed rectangles
 * by them.
 */
#include "PageGrowth.h"

#include <algorithm>
#include <cmath>

namespace kestrin {

namespace {

int Offset(Guide guide, int room, double share) {
    if (guide == Guide::Start || room <= 0) return 0;
    if (guide == Guide::End) return room;
    return static_cast<int>(std::lround(room * std::clamp(share, 0.0, 1.0)));
}

}  // namespace

int Growth::Across(Guide guide) const { return Offset(guide, room.width(), acrossShare); }

int Growth::Down(Guide guide) const { return Offset(guide, room.height(), downShare); }

// Two edges on one guide shift alike, so the size stays: with 100 pixels of extra height and a
// downShare of 0.25, kBelowSource adds 25 to y and 25 - 25 = 0 to the height.
QRect PlacedRect(const QRect& designed, const Edges& edges, const Growth& growth) {
    const int left = growth.Across(edges.left);
    const int top = growth.Down(edges.top);
    return {designed.x() + left, designed.y() + top, designed.width() + growth.Across(edges.right) - left,
            designed.height() + growth.Down(edges.bottom) - top};
}

}  // namespace kestrin
