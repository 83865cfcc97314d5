#pragma once
// Where a point of a delivered (turned and mirrored) frame lies on the sensor, and back. Both in
// 0...1: the frame's (0, 0) is its top left as shown; the sensor's is the top left of the
// unrotated landscape frame (home button on the right). The frame is mirrored left to right
// after turning. Internal to the capture service.

#include "platform/capture/VideoOrientation.h"
#include "platform/gfx/Geometry.h"

namespace capture::frame_geometry {

inline gfx::Point frameToSensor(gfx::Point p, VideoOrientation orientation, bool mirrored) {
    const double u = mirrored ? 1 - p.x : p.x, v = p.y;
    switch (orientation) {
        case VideoOrientation::portrait: return {v, 1 - u};
        case VideoOrientation::portraitUpsideDown: return {1 - v, u};
        case VideoOrientation::landscapeLeft: return {1 - u, 1 - v};
        case VideoOrientation::landscapeRight: break;
    }
    return {u, v};
}

inline gfx::Point sensorToFrame(gfx::Point p, VideoOrientation orientation, bool mirrored) {
    double u = p.x, v = p.y;
    switch (orientation) {
        case VideoOrientation::portrait: u = 1 - p.y, v = p.x; break;
        case VideoOrientation::portraitUpsideDown: u = p.y, v = 1 - p.x; break;
        case VideoOrientation::landscapeLeft: u = 1 - p.x, v = 1 - p.y; break;
        case VideoOrientation::landscapeRight: break;
    }
    return {mirrored ? 1 - u : u, v};
}

}  // namespace capture::frame_geometry
