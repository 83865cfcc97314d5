#pragma once
// A finished map picture and the means to place coordinates on it.

#include "platform/gfx/Bitmap.h"
#include "platform/maps/MapProjection.h"

namespace maps {

class MapSnapshot {
public:
    MapSnapshot(gfx::Bitmap image, const CoordinateRegion& region, gfx::Size size)
        : image_(std::move(image)), projection_(region, size) {}

    const gfx::Bitmap& image() const { return image_; }
    // Where a coordinate falls on the picture, in points.
    gfx::Point pointForCoordinate(const location::Coordinate2D& coordinate) const { return projection_.point(coordinate); }

private:
    gfx::Bitmap image_;
    MapProjection projection_;
};

}  // namespace maps
