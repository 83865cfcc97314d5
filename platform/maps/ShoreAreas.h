#pragma once
// Closes the shoreline pieces of one bin into areas to fill. Inside a bin the data holds rings
// that close by themselves (islands, lakes) and pieces that cross it from side to side; a piece
// keeps land on its left (water on its left for lakes and ponds), so walking from where a piece
// leaves the bin along the bin's edge, counter-clockwise, to where the next piece of the same
// level enters closes an area of that level. A level with no crossing piece covers the whole bin
// or none of it, as its corners say.
//
// Areas are painted in order of level over the sea: 1 land, 2 lake, 3 island in a lake, 4 pond.

#include "platform/location/Coordinate2D.h"
#include "platform/maps/GeographyData.h"

#include <vector>

namespace maps {

struct ShoreArea {
    int level = 1;
    // Counter-clockwise with longitude as x and latitude as y; the last point joins the first.
    std::vector<location::Coordinate2D> ring;
};

class ShoreAreas {
public:
    static constexpr int maxLevel = 4;

    // The areas of levels 1 to 4 of the bin, lowest level first. Pieces that do not join up
    // (damaged data) are left out rather than filling what they do not bound.
    static std::vector<ShoreArea> assemble(const ShoreBin& bin);
};

}  // namespace maps
