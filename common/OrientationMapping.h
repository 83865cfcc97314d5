#pragma once
// Turning with the interface. The camera screen stays physically portrait (its view is
// counter-rotated inside the window); the screens laid over its preview turn the other way so that
// they stay upright for the user, and a point taken in such a turned screen is mapped back into
// the portrait frame the camera controller works in. The one place where an interface orientation
// becomes an angle: every screen and control that turns takes its angle from here (the camera
// view's counter-rotation, the camera screen's controls and lens rows, the self-timer's label, the
// camera-roll button's thumbnail, the level guide, the manual screens and their control strip, the
// control-centre popup, the drawer's tiles and buttons, the camera-roll transition, the
// camera-profile pager, the onboarding pages).

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/TraitCollection.h"

#include <optional>

namespace ui {
class View;
}

namespace orientation_mapping {

// ---- A view counter-rotated against the interface (the camera view in its window) ----------------

// A point of that view in the frame it is turned in; W and H are the width and height of the
// view the point was taken in. Upside down (W − x, H − y); landscape left (H − y, x); landscape
// right (y, W − x); any other orientation leaves the point as it is.
gfx::Point pointForInterfaceOrientation(gfx::Point point, gfx::Size size, ui::InterfaceOrientation orientation);

// The same with the orientation of the application's first window (portrait without one).
gfx::Point pointForCurrentInterfaceOrientation(gfx::Point point, gfx::Size size);

// ---- A screen over the preview, turned with the interface ----------------------------------------

// The interface orientation of the application's first window; portrait without a window.
ui::InterfaceOrientation currentInterfaceOrientation();
// The same, the application's own interface orientation without a window.
ui::InterfaceOrientation firstWindowOrientation();

// The angle that keeps a view inside the portrait camera screen upright: portrait 0, upside down
// π, landscape right π/2, landscape left −π/2 (the camera screen's own controls turn the same
// way). None for an unknown orientation.
std::optional<double> screenAngle(ui::InterfaceOrientation orientation);
// The same, 0 for an unknown orientation: for controls that always take an angle.
double screenAngleOrZero(ui::InterfaceOrientation orientation);
// The screen angle as a turn in [0, 2π): landscape left 3π/2. None for an unknown orientation.
std::optional<double> screenTurn(ui::InterfaceOrientation orientation);
// The turn of the camera view inside its window, the screen angle the other way, in [0, 2π):
// portrait 0, upside down π, landscape right 3π/2, landscape left π/2; 0 for an unknown orientation.
double counterRotationAngle(ui::InterfaceOrientation orientation);
// The turn of a strip drawn lying across the portrait screen that stands along the screen's side
// (a tablet's control centre): the screen angle less a quarter turn, in (−π, π]: portrait −π/2,
// upside down π/2, landscape right 0, landscape left π. None for an unknown orientation.
std::optional<double> sideStripAngle(ui::InterfaceOrientation orientation);
// The turn of the camera screen's controls on a tablet (its buttons, the camera wheel, the
// drawer's tiles, and a context menu's preview of a button): a quarter turn, whatever the
// orientation, as they stand across the side strip, which is what turns with the interface.
double tabletControlsAngle();
// The rotation by that angle, exact at the quarter turns (so that a turned view lies on whole
// points); the identity for an unknown orientation.
gfx::AffineTransform screenRotation(ui::InterfaceOrientation orientation);

// The bounds of a screen whose footprint in the portrait preview is `footprint`, turned for the
// orientation: the footprint's sides, swapped in landscape.
gfx::Rect turnedBounds(gfx::Size footprint, ui::InterfaceOrientation orientation);

// Turns a screen that covers its superview (the preview) upright for the orientation: its
// transform becomes the screen angle and its bounds the turned footprint, the footprint being its
// superview's bounds (its own frame without a superview). Turning again for the same orientation
// changes nothing. An unknown orientation leaves the view as it is and returns false.
bool turnScreen(ui::View& view, ui::InterfaceOrientation orientation);

// Turns a screen upright for the orientation about its own sides, whatever it lies in: its
// transform becomes the screen angle and its bounds its portrait sides (read back from a screen
// already turned a quarter), swapped in landscape. Turning again for the same orientation changes
// nothing. An unknown orientation leaves the view as it is and returns false.
bool turnInPlace(ui::View& view, ui::InterfaceOrientation orientation);

// Whether a transform turns by a quarter either way, so that a view's sides are swapped.
bool isQuarterTurn(const gfx::AffineTransform& transform);

// After someone else set the frame of a turned screen to its footprint (which leaves the bounds
// unturned): gives a screen turned by a quarter its turned bounds again. Others are left alone.
void keepTurnedBounds(ui::View& view);

// A point of a screen so turned, in the preview's portrait frame (the screen's superview); W and H
// are the screen's width and height. Upside down (W − x, H − y); landscape right (H − y, x);
// landscape left (y, W − x); portrait and any other orientation leave the point as it is.
gfx::Point pointInPreview(gfx::Point point, gfx::Size size, ui::InterfaceOrientation orientation);

}  // namespace orientation_mapping
