// Where a component's edges go when its page is larger than designed: each
// edge keeps its distance to a guide. Across, the guides are the page's left
// edge, the split between the result's two views and its right edge; down,
// the top, the split between the source and the result, and the bottom. Each
// split takes its share of the room the page has beyond its design, so at
// the designed size every component is where it was designed.
#pragma once

#include <QRect>
#include <QSize>

namespace kestrin {

// The shares a page starts with, in thousandths: a quarter of the room to
// the source editor, the result's views the rest and half each.
inline constexpr int kDesignedSourceShare = 250;
inline constexpr int kDesignedPreviewShare = 500;

enum class Guide : unsigned char { Start, Split, End };

struct Edges {
    Guide left = Guide::Start;
    Guide top = Guide::Start;
    Guide right = Guide::Start;
    Guide bottom = Guide::Start;
};

inline constexpr Edges kFixed{};
// Keeps its place and size below the source, or at the page's bottom.
inline constexpr Edges kBelowSource{Guide::Start, Guide::Split, Guide::Start, Guide::Split};
inline constexpr Edges kAtBottom{Guide::Start, Guide::End, Guide::Start, Guide::End};

// The room beyond the designed size, and the share of it (0 to 1) on the
// near side of each split: left of the one across, above the one down.
struct Growth {
    QSize room;
    double acrossShare = kDesignedPreviewShare / 1000.0;
    double downShare = kDesignedSourceShare / 1000.0;

    int Across(Guide guide) const;
    int Down(Guide guide) const;
};

// Where a component drawn at designed sits in a page grown by growth.
QRect PlacedRect(const QRect& designed, const Edges& edges, const Growth& growth);

}  // namespace kestrin
