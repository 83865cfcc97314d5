#pragma once
// What a map snapshot shows and how large it is.

#include "platform/gfx/Geometry.h"
#include "platform/maps/CoordinateRegion.h"
#include "platform/maps/MapAppearance.h"

namespace maps {

enum class MapType : int { standard = 0 };

struct MapSnapshotOptions {
    CoordinateRegion region;
    gfx::Size size{256, 256};  // points
    double scale = 1;          // pixels per point
    MapType mapType = MapType::standard;
    MapAppearance appearance = MapAppearance::light;

    // The largest picture a snapshot makes, in pixels a side.
    static constexpr double kMaximumPixels = 4096;
};

}  // namespace maps
