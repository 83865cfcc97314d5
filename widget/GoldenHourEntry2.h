// One moment of the lock-screen golden-hour widget's timeline: the place whose sun times it shows
// (none when no place is known) and whether the widget may show location-based content.
#pragma once

#include <optional>

#include "platform/foundation/Date.h"
#include "platform/location/Location.h"
#include "platform/widgets/Shape.h"  // before Timeline.h, which needs FillStyle
#include "platform/widgets/Timeline.h"

namespace widget {

struct GoldenHourEntry2 {
    foundation::Date date;
    std::optional<location::Location> location;
    bool hasPermissions = true;
};

}  // namespace widget
