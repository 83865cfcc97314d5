/*
 * Fills the plate behind a badge and leaves its dark fill colour set, so a mark needs its own
 * colour afterwards.
 */
#include "artwork/BadgePlate.h"

#include "platform/gfx/Path.h"

namespace artwork {

gfx::Color badgeMarkColor() { return gfx::Color(0.7, 0.7, 0.7, 1); }

bool paintBadgePlate(const gfx::Rect& frame, const BoxFractions& box, double cornerRadius) {
    if (!iconContext()) return false;
    gfx::Color(0.2, 0.2, 0.2, 0.8).setFill();
    gfx::Path::roundedRect(snappedBox(frame, box), cornerRadius).fill();
    return true;
}

}  // namespace artwork
