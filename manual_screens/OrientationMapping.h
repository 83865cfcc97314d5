#pragma once
// A point of a screen turned with the interface into the portrait frame the camera controller
// works in: the table the manual screens and the camera-roll transition share. W and H are the
// width and height of the view the point was taken in.

#include "platform/gfx/Geometry.h"
#include "platform/ui/TraitCollection.h"

namespace orientation_mapping {

// Upside down (W − x, H − y); landscape left (H − y, x); landscape right (y, W − x); any other
// orientation leaves the point as it is.
gfx::Point pointForInterfaceOrientation(gfx::Point point, gfx::Size size, ui::InterfaceOrientation orientation);

// The same with the orientation of the application's first window (portrait without one).
gfx::Point pointForCurrentInterfaceOrientation(gfx::Point point, gfx::Size size);

}  // namespace orientation_mapping
