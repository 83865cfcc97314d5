#pragma once
// The paint state a context keeps per saved state: transform, colours, alpha, blend mode, shadow.
// The clip and the line attributes are not here: the clip lives in the painting library, and a
// path carries its own line attributes.

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"

#include <algorithm>
#include <cmath>

namespace gfx {

struct GraphicsState {
    AffineTransform ctm;
    Color fill = Color::black();
    Color stroke = Color::black();
    double alpha = 1;
    BlendMode blend = BlendMode::normal;
    Shadow shadow;
    bool smoothFonts = false;

    // Alpha is kept within 0...1; NaN reads as 0.
    void setAlpha(double value) { alpha = std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0); }
};

}  // namespace gfx
