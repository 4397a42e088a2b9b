// Colours for text that may lose its background. Editors and sanitizers
// that drop a run's background but keep a colour (in a FONT tag, say) show
// it on their own page: white, or the light grey some put behind code.
#pragma once

#include "Theme.h"

namespace kestrin {

// The light ground such editors put behind pasted code: the darker of white
// and that grey, against which a colour must stay readable.
inline constexpr Rgb kLightGround = 0xE8E8E8;

// The WCAG contrast ratio of two colours (1 to 21).
double ContrastRatio(Rgb a, Rgb b);

// color itself on a theme whose text is darker than its background; on a
// dark theme, color darkened (its hue kept) until it has a contrast of at
// least 4.5:1 on kLightGround, so its text stays readable without the
// theme's background.
Rgb ColorForLightGround(const Theme& theme, Rgb color);

}  // namespace kestrin
