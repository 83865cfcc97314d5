#pragma once
// A region of a picture that holds an object, and how sure the finder is of it (0...1). Boxes are
// normalised to 0...1 of the picture as its orientation shows it, with the origin at the bottom
// left. An observation made by tracking keeps the identifier of the one it was tracked from, which
// is how a sequence handler knows the object from frame to frame.

#include "platform/gfx/Geometry.h"

#include <cstdint>

namespace vision {

struct DetectedObjectObservation {
    // A new object to follow, with an identifier of its own and confidence 1.
    static DetectedObjectObservation withBoundingBox(const gfx::Rect& boundingBox);

    gfx::Rect boundingBox;
    float confidence = 1.0f;
    // 0 for an observation made by hand without withBoundingBox(): the handler then gives the
    // object an identifier of its own the first time it is asked for it.
    std::uint64_t uuid = 0;
};

}  // namespace vision
