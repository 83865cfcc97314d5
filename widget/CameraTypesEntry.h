// One moment of the camera-types widget's timeline. The catalogue is not part of it: the view reads
// the cameras each time it is built.
#pragma once

#include "platform/foundation/Date.h"
#include "platform/gfx/Geometry.h"

namespace widget {

struct CameraTypesEntry {
    foundation::Date date;
    // The size the widget is shown at, as the host reported it.
    gfx::Size displaySize;
};

}  // namespace widget
