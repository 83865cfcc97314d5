// The sun's day where it does not both rise and set around the moment: polar day, when it stays
// up, and polar night, when it stays down, and the days at their edges. What a person reads off
// the widget there: whether the sun is up, the events that still happen that day or night (the
// evening golden hour while the sun stays up, the civil dawn while it stays down, a lone sunrise
// or sunset on an edge day), and where the sun stands.
//
// The day is the solar day around the moment: from the solar midnight before it to the one after
// while the sun is up, from the solar noon before it to the one after while it is down. The sun's
// place on the widget's arc follows its height: by day it climbs from near the left end of the
// day arc to the top at solar noon and comes down towards the right end, never reaching the
// horizon; by night it sinks from near the right end of the night arc to the bottom at solar
// midnight and rises towards the left end.
#pragma once

#include <optional>

#include "platform/foundation/Date.h"

namespace widget {

struct PolarSun {
    // Whether the sun is above the horizon at the moment.
    bool isUp = true;
    // A sunrise or sunset within the day, on the days at the edge of polar day or night.
    std::optional<foundation::Date> sunrise;
    std::optional<foundation::Date> sunset;
    // While the sun is up, the day's evening golden hour (the setting sun at 6° above the
    // horizon); absent when it stays higher.
    std::optional<foundation::Date> goldenHour;
    // While the sun is down, the night's civil dawn; absent when it stays lower than 6° below the
    // horizon.
    std::optional<foundation::Date> civilSunrise;
    // The sun's angle on the widget's arcs (see GoldenHourView::sunPosition): by day strictly
    // between 180 and 360, by night strictly between 360 and 540 unless the sun stands on the
    // horizon.
    double angle = 270;

    // The sun's day at the moment and place (degrees, north and east positive); nullopt for a
    // coordinate out of range.
    static std::optional<PolarSun> at(foundation::Date moment, double latitude, double longitude);

    // The sun's height above the horizon in degrees, and its hour angle in degrees (0 at solar
    // noon, growing westwards, in (-180, 180]).
    static double elevation(foundation::Date moment, double latitude, double longitude);
    static double hourAngle(foundation::Date moment, double longitude);
};

}  // namespace widget
