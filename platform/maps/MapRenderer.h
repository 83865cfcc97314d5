#pragma once
// Draws the map of a region into the current graphics context, in the map style (MapStyle.h):
// land, shorelines, rivers, borders and the towns of the gazetteer. The same inputs always give
// the same picture.

#include "platform/gfx/Geometry.h"
#include "platform/maps/CoordinateRegion.h"
#include "platform/maps/GeographyData.h"
#include "platform/maps/MapAppearance.h"

namespace maps {

class MapRenderer {
public:
    // Draws in the rectangle (0, 0, size) of the current context.
    static void draw(const GeographyData& data, const CoordinateRegion& region, gfx::Size size, MapAppearance appearance);
};

}  // namespace maps
