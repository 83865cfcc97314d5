// The sun's path of the home-screen golden-hour widget: an ellipse stroked with a gradient, cut
// open around the sun, and the sun as a glowing disc. The ellipses are the curves on which
// GoldenHourView places the sun: by day the upper half of one whose ends lie on the horizon near
// the bottom, by night the lower half of one whose horizon lies near the top.
#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/widgets/Views.h"

namespace widget {

struct SunPathView {
    // The sun's centre in points, origin top left, y downwards.
    gfx::Point sunLocation;
    bool isDaytime = true;
    // Diameter of the sun disc.
    double sunWidth = 0;
    // Diameter of the gap the path leaves around the sun; larger than sunWidth.
    double sunMaskWidth = 0;
    bool isSmallSizeWidget = false;

    // The rectangle in which the path's ellipse is inscribed, for a drawing area of `size`.
    static gfx::Rect pathRect(gfx::Size size, bool isDaytime, bool isSmallSizeWidget);

    widgets::View body() const;
};

}  // namespace widget
