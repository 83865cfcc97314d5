/*
 * Blends two colours channel by channel, alpha included.
 */
#include "artwork/ColorMixing.h"

namespace artwork {

gfx::Color mixed(const gfx::Color& color, const gfx::Color& with, double fraction) {
    double r1 = 1, g1 = 1, b1 = 1, a1 = 1;
    double r2 = 1, g2 = 1, b2 = 1, a2 = 1;
    color.getRed(&r1, &g1, &b1, &a1);
    with.getRed(&r2, &g2, &b2, &a2);
    // From 0.2 to 0.6 with fraction 0.25: 0.2 × 0.75 + 0.6 × 0.25 = 0.3.
    auto mix = [fraction](double from, double to) { return from * (1 - fraction) + to * fraction; };
    return gfx::Color(mix(r1, r2), mix(g1, g2), mix(b1, b2), mix(a1, a2));
}

}  // namespace artwork
