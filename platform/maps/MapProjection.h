#pragma once
// Places coordinates on a map picture: a local equirectangular projection about the region's
// centre (exact enough for the few kilometres a map of a photo shows), at one scale for both axes
// so that the whole region fits the picture; the longer side of the picture shows more.

#include "platform/gfx/Geometry.h"
#include "platform/maps/CoordinateRegion.h"

namespace maps {

class MapProjection {
public:
    MapProjection(const CoordinateRegion& region, gfx::Size size);

    gfx::Point point(const location::Coordinate2D& coordinate) const;
    location::Coordinate2D coordinate(gfx::Point point) const;
    // The coordinates at the picture's corners (the west edge may lie below -180 and the east
    // above 180 near the 180th meridian).
    double south() const;
    double north() const;
    double west() const;
    double east() const;
    double metersPerPoint() const { return metersPerPoint_; }

private:
    CoordinateRegion region_;
    gfx::Size size_;
    double metersPerPoint_;
};

}  // namespace maps
