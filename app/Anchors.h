// Which edges of its page a component keeps its distance to when the window
// is resized: anchored to two opposite edges it stretches, to the far edge
// alone it moves.
#pragma once

#include <QRect>
#include <QSize>

namespace kestrin {

enum Anchor : unsigned {
    akLeft = 1u << 0,
    akTop = 1u << 1,
    akRight = 1u << 2,
    akBottom = 1u << 3,
};
using Anchors = unsigned;

inline constexpr Anchors kAnchorTopLeft = akLeft | akTop;
inline constexpr Anchors kAnchorAll = akLeft | akTop | akRight | akBottom;
inline constexpr Anchors kAnchorBottomLeft = akLeft | akBottom;

// Where a component drawn at designed sits once its page is growth larger
// than designed.
QRect AnchoredRect(const QRect& designed, Anchors anchors, const QSize& growth);

}  // namespace kestrin
