/*
 * Converts between coordinates and picture points by way of metres east and north of the region's
 * centre. point() and coordinate() undo each other, and the edges are read from coordinate() at
 * the picture's corners.
 */
#include "platform/maps/MapProjection.h"

#include <algorithm>

namespace maps {

// The larger ratio wins so that the whole region fits: 2000 by 1000 metres in 200 by 200 points
// gives max(10, 5) = 10, and the height then shows 2000 metres.
MapProjection::MapProjection(const CoordinateRegion& region, gfx::Size size)
    : region_(region), size_(size),
      metersPerPoint_(std::max(region.longitudinalMeters / size.width, region.latitudinalMeters / size.height)) {}

gfx::Point MapProjection::point(const location::Coordinate2D& c) const {
    const double east = (c.longitude - region_.center.longitude) * region_.metersPerDegreeLongitude();
    const double north = (c.latitude - region_.center.latitude) * region_.metersPerDegreeLatitude();
    // Picture y grows downwards, so north is subtracted.
    return {size_.width / 2 + east / metersPerPoint_, size_.height / 2 - north / metersPerPoint_};
}

location::Coordinate2D MapProjection::coordinate(gfx::Point p) const {
    const double east = (p.x - size_.width / 2) * metersPerPoint_;
    const double north = (size_.height / 2 - p.y) * metersPerPoint_;
    return {region_.center.latitude + north / region_.metersPerDegreeLatitude(),
            region_.center.longitude + east / region_.metersPerDegreeLongitude()};
}

double MapProjection::south() const { return coordinate({0, size_.height}).latitude; }
double MapProjection::north() const { return coordinate({0, 0}).latitude; }
double MapProjection::west() const { return coordinate({0, 0}).longitude; }
double MapProjection::east() const { return coordinate({size_.width, 0}).longitude; }

}  // namespace maps
