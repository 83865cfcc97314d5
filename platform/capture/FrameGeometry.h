#pragma once
// Where a point of a delivered (turned and mirrored) frame lies on the sensor, and back. Both in
// 0...1: the frame's (0, 0) is its top left as shown; the sensor's is the top left of the
// unrotated landscape frame (home button on the right). A mirrored frame is the sensor's picture
// flipped across its long side before turning, as a mirror held along the device shows it: left
// to right in a portrait frame, top to bottom in a landscape one. Internal to the capture service.

#include "platform/capture/VideoOrientation.h"
#include "platform/gfx/Geometry.h"

namespace capture::frame_geometry {

inline gfx::Point frameToSensor(gfx::Point p, VideoOrientation orientation, bool mirrored) {
    const double u = p.x, v = p.y;
    gfx::Point sensor{u, v};
    switch (orientation) {
        case VideoOrientation::portrait: sensor = {v, 1 - u}; break;
        case VideoOrientation::portraitUpsideDown: sensor = {1 - v, u}; break;
        case VideoOrientation::landscapeLeft: sensor = {1 - u, 1 - v}; break;
        case VideoOrientation::landscapeRight: break;
    }
    if (mirrored) sensor.y = 1 - sensor.y;
    return sensor;
}

inline gfx::Point sensorToFrame(gfx::Point p, VideoOrientation orientation, bool mirrored) {
    const double x = p.x, y = mirrored ? 1 - p.y : p.y;
    switch (orientation) {
        case VideoOrientation::portrait: return {1 - y, x};
        case VideoOrientation::portraitUpsideDown: return {y, 1 - x};
        case VideoOrientation::landscapeLeft: return {1 - x, 1 - y};
        case VideoOrientation::landscapeRight: break;
    }
    return {x, y};
}

}  // namespace capture::frame_geometry
