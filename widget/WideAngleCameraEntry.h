// One moment of the wide lens widget's timeline. The lens values are not part of it: the view reads
// the lens each time it is built.
#pragma once

#include "platform/foundation/Date.h"
#include "platform/gfx/Geometry.h"

namespace widget {

struct WideAngleCameraEntry {
    foundation::Date date;
    // The size the widget is shown at, as the host reported it.
    gfx::Size displaySize;
};

}  // namespace widget
