// A motion effect: what the device's tilt does to a view's key paths. The viewer's offset is the
// tilt as a point: x for the tilt along the horizontal axis, y along the vertical one, each
// −1 ... 1 and (0, 0) for a device held level and upright. Views take effects with
// View::addMotionEffect; while such a view is in a window the device's motion moves it (see
// MotionEffectEngine.h).
#pragma once

#include "platform/gfx/Geometry.h"

#include <string>
#include <utility>
#include <vector>

namespace ui {

class MotionEffect {
public:
    virtual ~MotionEffect() = default;
    // The key paths and the values added to them for the viewer's offset.
    virtual std::vector<std::pair<std::string, double>> keyPathsAndRelativeValues(gfx::Point viewerOffset) const = 0;
};

}  // namespace ui
