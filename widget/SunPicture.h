// The sun on its daily circle, as the lock-screen golden-hour widget draws it: the horizon, the
// circle of the sun's path (cut away round the sun) and the sun, with or without a round backdrop.
// SunView and SunView2 are its two uses.
#pragma once

#include <optional>

#include "platform/gfx/Geometry.h"
#include "platform/widgets/Environment.h"
#include "platform/widgets/View.h"

namespace widget {

class SunPicture {
public:
    std::optional<gfx::Size> displaySize;
    // Radians: 180° puts the sun at the left end of the horizon, 270° at the top, 360° at the
    // right end.
    std::optional<double> sunAngle;
    // The sun's centre in the view's coordinates, y growing downwards.
    std::optional<gfx::Point> sunLocation;

protected:
    // With or without the round backdrop, the path's circle stroked `pathLineWidth` wide. Nothing
    // before system 16.
    widgets::View picture(const widgets::Environment& environment, double pathLineWidth, bool withBackdrop) const;
};

}  // namespace widget
