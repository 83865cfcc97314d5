#pragma once
// The one style of the offline maps, chosen for pictures a few hundred points wide that show a
// place a kilometre or two across:
// - land is a flat warm paper tone (light) or a deep grey (dark);
// - open water (seas, oceans, lakes, ponds) is filled a pale blue (light) or a deep blue-grey
//   (dark), light enough that the lines drawn over it still read;
// - sea shores are 1.5-point blue lines, lake shores 1.2-point lines of the same blue;
// - rivers are blue lines, 2.5 points for the large rivers, 1 point for the others, with round
//   ends and joins;
// - national borders are 1.2-point grey dashes (4 on, 3 off); the borders of regions and states
//   finer 0.7-point dashes;
// - towns of the gazetteer inside the map are a 5-point dot with their name beside it, in the
//   system font at 11 points, with a halo of the land colour so the lines beneath do not cross
//   the letters.
// Nothing else is drawn: no roads, buildings or relief, which the data does not hold.

#include "platform/gfx/Color.h"
#include "platform/maps/MapAppearance.h"

namespace maps {

struct MapStyle {
    gfx::Color land;
    gfx::Color water;      // the lines of shores and rivers
    gfx::Color waterFill;  // the surface of seas and lakes
    gfx::Color border;
    gfx::Color townDot;
    gfx::Color townText;
    double seaShoreWidth = 1.5;
    double lakeShoreWidth = 1.2;
    double majorRiverWidth = 2.5;
    double riverWidth = 1.0;
    double nationalBorderWidth = 1.2;
    double regionalBorderWidth = 0.7;
    double townDotDiameter = 5;
    double townFontSize = 11;

    static MapStyle forAppearance(MapAppearance appearance);
};

}  // namespace maps
