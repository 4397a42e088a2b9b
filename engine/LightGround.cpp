#include "LightGround.h"

#include <cmath>

namespace kestrin {

namespace {

constexpr double kReadable = 4.5;

double Channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb color) {
    return 0.2126 * Channel(color >> 16 & 0xFF) + 0.7152 * Channel(color >> 8 & 0xFF) + 0.0722 * Channel(color & 0xFF);
}

Rgb Scaled(Rgb color, double factor) {
    const auto channel = [&](int shift) { return static_cast<Rgb>(std::lround((color >> shift & 0xFF) * factor)); };
    return channel(16) << 16 | channel(8) << 8 | channel(0);
}

}  // namespace

double ContrastRatio(Rgb a, Rgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

Rgb ColorForLightGround(const Theme& theme, Rgb color) {
    if (Luminance(theme.foreground) <= Luminance(theme.background)) return color;
    // Darker in small steps: the first that reads is the closest to the
    // theme's own colour. Black reads on the ground, so the loop ends.
    for (int step = 0; step <= 100; ++step) {
        const Rgb darker = Scaled(color, 1.0 - step / 100.0);
        if (ContrastRatio(darker, kLightGround) >= kReadable) return darker;
    }
    return 0x000000;
}

}  // namespace kestrin
