/*
 * Chooses the colours for the light or dark map; widths and sizes keep their defaults, so the two
 * forms differ in colour alone.
 */
#include "platform/maps/MapStyle.h"

namespace maps {

MapStyle MapStyle::forAppearance(MapAppearance appearance) {
    MapStyle style;
    if (appearance == MapAppearance::dark) {
        style.land = gfx::Color(0.145, 0.149, 0.161);
        // Lines are lighter than the water fill here and darker than it in the light form, so
        // shores stand out either way.
        style.water = gfx::Color(0.29, 0.53, 0.80);
        style.waterFill = gfx::Color(0.118, 0.200, 0.286);
        style.border = gfx::Color(0.55, 0.55, 0.58);
        style.townDot = gfx::Color(0.85, 0.85, 0.87);
        style.townText = gfx::Color(0.85, 0.85, 0.87);
    } else {
        style.land = gfx::Color(0.953, 0.941, 0.914);
        style.water = gfx::Color(0.32, 0.58, 0.85);
        style.waterFill = gfx::Color(0.690, 0.816, 0.937);
        style.border = gfx::Color(0.55, 0.53, 0.55);
        style.townDot = gfx::Color(0.25, 0.25, 0.27);
        style.townText = gfx::Color(0.2, 0.2, 0.22);
    }
    return style;
}

}  // namespace maps
