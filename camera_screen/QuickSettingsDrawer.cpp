/*
 * Works out the geometry of the quick-settings drawer with three pure functions that touch none of
 * its state. While a drag runs, dragFraction turns its translation into progress; on release,
 * dragOutcome turns that progress and the velocity into an ending.
 */
#include "camera_screen/QuickSettingsDrawer.h"

#include "common/OrientationMapping.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PropertyAnimator.h"
#include "platform/ui/StackView.h"

#include <algorithm>
#include <cmath>

QuickSettingsDrawer::QuickSettingsDrawer() = default;
QuickSettingsDrawer::~QuickSettingsDrawer() = default;

double QuickSettingsDrawer::dragFraction(bool opening, double translationY, double height) {
    if (!(height > 0)) return 0;
    // The divisor's sign sets the direction. For an opening at height 400, a translation of -120
    // gives -120 / -240 = 0.5, while a downward one goes negative and clamps to 0.
    const double fraction = translationY / (height * (opening ? -0.6 : 0.6));
    if (!std::isfinite(fraction)) return 0;
    return std::clamp(fraction, 0.0, 1.0);
}

QuickSettingsDrawer::DragOutcome QuickSettingsDrawer::dragOutcome(bool opening, double fraction, gfx::Point velocity,
                                                                  double height) {
    const double speed = std::hypot(velocity.x, velocity.y);
    bool finishes;
    // A fast flick beats the distance dragged: upward ends open and downward ends closed,
    // whichever transition runs. Slower releases finish only past half way, so exactly 0.5 goes
    // back.
    if (speed > 1200 && velocity.y < 0)
        finishes = opening;
    else if (speed > 1200 && velocity.y > 0)
        finishes = !opening;
    else
        finishes = fraction > 0.5;
    const double vy = std::clamp(velocity.y, -3000.0, 3000.0);
    // The drawer ends open when an opening finishes or a closing goes back.
    const bool endsOpen = opening == finishes;
    // Signed like the screen's y axis, so an opening has a negative distance. At fraction 0.75 and
    // height 400 it is -100, and a velocity of -500 gives dy 5.
    const double distance = endsOpen ? (1 - fraction) * -height : height * (1 - fraction);
    double dy = distance == 0 ? 0 : vy / distance;
    if (!std::isfinite(dy)) dy = 0;
    return {finishes, dy};
}

std::optional<QuickSettingsDrawer::TabletButtonPlaces> QuickSettingsDrawer::tabletButtonPlaces(
    ui::InterfaceOrientation orientation, const gfx::Rect& bounds) {
    const auto rotation = orientation_mapping::screenAngle(orientation);
    if (!rotation) return std::nullopt;
    const double w = bounds.size.width, h = bounds.size.height, midX = bounds.midX(), midY = bounds.midY();
    TabletButtonPlaces places;
    places.rotation = *rotation;
    switch (orientation) {
        case ui::InterfaceOrientation::portrait:
            // The 40-point squares are centred on the middle and stand 92 points apart, at offsets
            // -112, -20 and 72.
            places.origins = {gfx::Point{w - 280, midY - 20}, gfx::Point{w - 280, midY - 112}, gfx::Point{w - 280, midY + 72}};
            break;
        case ui::InterfaceOrientation::portraitUpsideDown:
            places.origins = {gfx::Point{240, midY - 20}, gfx::Point{240, midY + 72}, gfx::Point{240, midY - 112}};
            break;
        case ui::InterfaceOrientation::landscapeRight:
            places.origins = {gfx::Point{midX - 20, h - 280}, gfx::Point{midX + 72, h - 280}, gfx::Point{midX - 112, h - 280}};
            break;
        case ui::InterfaceOrientation::landscapeLeft:
            places.origins = {gfx::Point{midX - 20, 240}, gfx::Point{midX - 112, 240}, gfx::Point{midX + 72, 240}};
            break;
        default: return std::nullopt;
    }
    return places;
}
