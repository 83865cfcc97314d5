/*
 * Builds location fixes and measures the distance between two of them on a spherical Earth.
 */
#include "platform/location/Location.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace location {

namespace {

// The mean radius of the Earth in metres.
constexpr double kEarthRadius = 6371008.8;

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

Location::Location(Coordinate2D coordinate, double altitude, double horizontalAccuracy,
                   double verticalAccuracy, double course, double speed, foundation::Date timestamp)
    : coordinate_(coordinate),
      altitude_(altitude),
      horizontalAccuracy_(horizontalAccuracy),
      verticalAccuracy_(verticalAccuracy),
      course_(course),
      speed_(speed),
      timestamp_(timestamp) {}

Location::Location(double latitude, double longitude)
    : Location(Coordinate2D{latitude, longitude}, 0, 0, -1, -1, -1, foundation::Date::now()) {}

Location Location::withTimestamp(foundation::Date timestamp) const {
    Location copy = *this;
    copy.timestamp_ = timestamp;
    return copy;
}

double Location::distanceFrom(const Location& other) const {
    // The haversine formula: well conditioned for the short distances the filters compare.
    const double lat1 = radians(coordinate_.latitude);
    const double lat2 = radians(other.coordinate_.latitude);
    const double dLat = lat2 - lat1;
    // No wrapping is needed at the 180th meridian: 179 and -179 differ by -358 degrees, and the
    // squared sine of half of that equals the one for 2 degrees.
    const double dLon = radians(other.coordinate_.longitude - coordinate_.longitude);
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can push the sum slightly above 1 for points on opposite sides of the globe, where
    // asin would give NaN. One degree of latitude comes out as about 111,195 m.
    return 2 * kEarthRadius * std::asin(std::sqrt(std::clamp(a, 0.0, 1.0)));
}

}  // namespace location
