// An entry of the launcher widget: its date and the display size the host asked for.
#pragma once

#include "platform/foundation/Date.h"
#include "platform/gfx/Geometry.h"

namespace widget {

struct OrvelaEntry {
    foundation::Date date;
    gfx::Size displaySize;
};

}  // namespace widget
