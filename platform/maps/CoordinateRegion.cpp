/*
 * Converts degrees to metres on a sphere and decides whether a region can be shown.
 */
#include "platform/maps/CoordinateRegion.h"

#include <initializer_list>
#include <numbers>

namespace maps {

namespace coordinate_region {
constexpr double kEarthRadius = 6'371'008.8;  // the mean radius, metres
// About 111,195 metres.
constexpr double kMetersPerDegree = kEarthRadius * std::numbers::pi / 180;
}  // namespace coordinate_region

double CoordinateRegion::metersPerDegreeLatitude() const { return coordinate_region::kMetersPerDegree; }

double CoordinateRegion::metersPerDegreeLongitude() const {
    // Meridians draw together towards the poles: at latitude 60 a degree is half as long, about
    // 55,598 metres.
    return coordinate_region::kMetersPerDegree * std::cos(center.latitude * std::numbers::pi / 180);
}

bool CoordinateRegion::isValid() const {
    if (!center.isValid()) return false;
    for (double span : {latitudinalMeters, longitudinalMeters}) {
        if (!std::isfinite(span) || span <= 0 || span > kMaximumMeters) return false;
    }
    // A span of 2,000,000 metres reaches about 8.99 degrees each way, so its centre must stay
    // below about 80.5.
    const double halfDegrees = latitudinalMeters / 2 / coordinate_region::kMetersPerDegree;
    return center.latitude + halfDegrees < 89.5 && center.latitude - halfDegrees > -89.5;
}

}  // namespace maps
