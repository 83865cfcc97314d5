#pragma once
// A rectangle of the Earth's surface to show: its centre and how many metres it spans from north
// to south and from east to west.

#include "platform/location/Coordinate2D.h"

#include <cmath>

namespace maps {

struct CoordinateRegion {
    location::Coordinate2D center;
    double latitudinalMeters = 0;   // north to south
    double longitudinalMeters = 0;  // east to west

    // The largest span a map may show: beyond it the data of a whole continent would be drawn
    // for a picture of a few hundred points.
    static constexpr double kMaximumMeters = 2'000'000;

    static CoordinateRegion withDistances(location::Coordinate2D center, double latitudinalMeters,
                                          double longitudinalMeters) {
        return {center, latitudinalMeters, longitudinalMeters};
    }

    // A valid centre, finite positive spans no wider than kMaximumMeters, and no pole inside.
    bool isValid() const;

    // Metres along one degree at the centre.
    double metersPerDegreeLatitude() const;
    double metersPerDegreeLongitude() const;

    bool operator==(const CoordinateRegion&) const = default;
};

}  // namespace maps
