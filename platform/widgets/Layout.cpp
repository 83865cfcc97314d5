/*
 * Places an object in a container one axis at a time, by putting the free space after it, on both
 * sides or before it.
 */
#include "platform/widgets/Layout.h"

namespace widgets {

gfx::Point alignedOrigin(gfx::Size size, const gfx::Rect& container, Alignment alignment) {
    double x = container.minX();
    switch (alignment.horizontal) {
        case HorizontalAlignment::leading: break;
        // Free space may be negative: an object 120 wide centred in 100 starts 10 before the
        // container's edge.
        case HorizontalAlignment::center: x += (container.width() - size.width) / 2; break;
        case HorizontalAlignment::trailing: x += container.width() - size.width; break;
    }
    double y = container.minY();
    switch (alignment.vertical) {
        case VerticalAlignment::top: break;
        case VerticalAlignment::center:
        // Only sizes are known here, so both baseline alignments centre the object.
        case VerticalAlignment::firstTextBaseline:
        case VerticalAlignment::lastTextBaseline: y += (container.height() - size.height) / 2; break;
        case VerticalAlignment::bottom: y += container.height() - size.height; break;
    }
    return {x, y};
}

}  // namespace widgets
