// One moment of the home-screen golden-hour widget's timeline: the place whose sun times it shows
// (none when no place is known), the place's name or a message in its place, the widget's size and
// whether location access is granted.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Date.h"
#include "platform/gfx/Geometry.h"
#include "platform/location/Location.h"
#include "platform/widgets/Shape.h"  // before Timeline.h, which needs FillStyle
#include "platform/widgets/Timeline.h"

namespace widget {

struct GoldenHourEntry {
    foundation::Date date;
    std::optional<location::Location> location;
    std::string locationString;
    gfx::Size displaySize;
    bool hasPermissions = true;

    // How much the widget matters now: score 100 from 30 minutes before to 60 minutes after the
    // last stored sunrise and from 60 minutes before to 30 minutes after the last stored sunset
    // (times of day, at whole minutes, across midnight too); none otherwise; score 0 while no
    // readable sunrise and sunset are stored. Reads the store and the clock on every call, not the
    // entry's fields.
    std::optional<widgets::TimelineEntryRelevance> relevance() const;
};

}  // namespace widget
