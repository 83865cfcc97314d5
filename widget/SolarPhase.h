// Where the sun stands at a moment and place, in terms a person reads off a widget: whether it is
// day or night there, and the sunrise and sunset that bracket the moment.
//
// Solar computes the events of one UTC day, which for most of the world is not the local day: in
// the evening east of Greenwich, or in the morning west of it, the UTC day's sunrise and sunset do
// not surround the moment. SolarPhase evaluates the UTC days before, of and after the moment and
// takes the events on either side of it:
// - by day, the last sunrise at or before the moment and the next sunset after it;
// - by night, the last sunset at or before the moment and the next sunrise after it.
// All comparisons and lengths use absolute instants, so a sunset after local midnight, or a night
// that spans two dates, needs no special handling. Where the sun does not rise or set around the
// moment (polar day or night, and the days next to them), there is no phase.
#pragma once

#include <optional>

#include "platform/foundation/Date.h"

namespace widget {

struct SolarPhase {
    // Whether the sun is up: the last event at or before the moment was a sunrise.
    bool isDaytime = true;
    // By day, the sunrise that began the day and the sunset that will end it; by night, the sunrise
    // that will end the night (after the moment) and the sunset that began it (before the moment).
    foundation::Date sunrise;
    foundation::Date sunset;
    // By day, the start of this day's evening golden hour (it may lie before the moment, once the
    // golden hour has begun); absent when the sun stays lower than 6° all day.
    std::optional<foundation::Date> goldenHour;
    // By night, the civil dawn that precedes the coming sunrise; absent when the sun stays within
    // 6° below the horizon all night.
    std::optional<foundation::Date> civilSunrise;
    // How far the day (sunrise to sunset) or the night (sunset to sunrise) has run at the moment,
    // from 0 at its start towards 1 at its end.
    double progress = 0;

    // The phase at the moment and place (degrees, north and east positive); nullopt for a coordinate
    // out of range, or where the sun does not both rise and set around the moment.
    static std::optional<SolarPhase> at(foundation::Date moment, double latitude, double longitude);
};

}  // namespace widget
