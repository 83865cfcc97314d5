// How readable what is drawn in a box of a snapshot is against what lies behind it: the contrast
// ratio of two colours' relative luminances, (lighter + 0.05) / (darker + 0.05), from 1 (none) to
// 21 (black on white); text wants 4.5 or more.
#pragma once

#include "platform/gfx/Bitmap.h"

#include <string>

namespace e2e {

// A box in a snapshot, in points.
struct PointBox {
    double x = 0, y = 0, width = 0, height = 0;
};

struct InkContrast {
    // The box's most common colour, taken as what the ink is drawn on.
    gfx::RGBA8 background;
    // The pixel of the box whose luminance stands farthest from the background's.
    gfx::RGBA8 ink;
    double ratio = 1;
};

// The relative luminance of an sRGB colour (0 black, 1 white); alpha is ignored.
double relativeLuminance(gfx::RGBA8 colour);
double contrastRatio(gfx::RGBA8 a, gfx::RGBA8 b);

// The contrast of the ink in a box of the snapshot (points, scaled by the snapshot's scale) against
// its background. A box with one colour has the ratio 1.
InkContrast inkContrast(const gfx::Bitmap& shot, const PointBox& box);

std::string describe(const InkContrast& contrast);

}  // namespace e2e
