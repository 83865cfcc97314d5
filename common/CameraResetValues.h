// Where a reset puts the camera back, whichever control asks for it (a long press on a manual
// screen's button, a reset from the control strip, a camera switch): the points of interest at
// the centre of the picture and the zoom ramped back to 1×.
#pragma once

#include "platform/gfx/Geometry.h"

namespace app {

// The centre of the picture in point-of-interest coordinates (0 to 1 across and down).
inline constexpr gfx::Point kCentrePointOfInterest{0.5, 0.5};
// Doublings per second for the ramp back to 1×: fast enough to be there within a frame.
inline constexpr float kZoomResetRate = 10000;

}  // namespace app
