// The launcher widget's mark: a faint disc, a ring whose left half is bright, and three upright
// bars, drawn in white tones into a 320 × 320 canvas (y down).
#pragma once

#include "platform/gfx/Context.h"

namespace widget {

// The side of the canvas the mark is drawn for, in points.
inline constexpr double kLauncherIconCanvas = 320;

void drawLauncherWidgetIcon(gfx::Context& context);

}  // namespace widget
