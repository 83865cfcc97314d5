/*
 * Turns interface orientations into angles, maps points between turned frames and applies turns to
 * views. The angles and screenRotation() derive from screenAngle(), except tabletControlsAngle(),
 * which is fixed. turnScreen() and turnInPlace() set the transform from that angle and then bounds
 * to match; they differ in where the size comes from. The point mappings have their own cases,
 * which must be kept in step with the angles.
 */
#include "common/OrientationMapping.h"

#include "platform/gfx/AffineTransform.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <cmath>
#include <utility>
#include <numbers>

namespace orientation_mapping {

gfx::Point pointForInterfaceOrientation(gfx::Point p, gfx::Size size, ui::InterfaceOrientation orientation) {
    const double W = size.width, H = size.height;
    switch (orientation) {
        case ui::InterfaceOrientation::portraitUpsideDown: return {W - p.x, H - p.y};
        // Landscape swaps the axes, so the result lies in a frame H wide and W high: with a size
        // of 100 by 200, (10, 20) becomes (180, 10) here and (20, 90) in landscape right.
        case ui::InterfaceOrientation::landscapeLeft: return {H - p.y, p.x};
        case ui::InterfaceOrientation::landscapeRight: return {p.y, W - p.x};
        default: return p;
    }
}

gfx::Point pointForCurrentInterfaceOrientation(gfx::Point point, gfx::Size size) {
    return pointForInterfaceOrientation(point, size, currentInterfaceOrientation());
}

ui::InterfaceOrientation currentInterfaceOrientation() {
    const auto app = ui::Application::shared();
    const auto windows = app ? app->windows() : std::vector<std::shared_ptr<ui::Window>>{};
    if (windows.empty() || !windows.front()) return ui::InterfaceOrientation::portrait;
    return windows.front()->interfaceOrientation();
}

ui::InterfaceOrientation firstWindowOrientation() {
    const auto app = ui::Application::shared();
    const auto windows = app->windows();
    return !windows.empty() && windows.front() ? windows.front()->interfaceOrientation() : app->interfaceOrientation();
}

std::optional<double> screenAngle(ui::InterfaceOrientation orientation) {
    switch (orientation) {
        case ui::InterfaceOrientation::portrait: return 0.0;
        case ui::InterfaceOrientation::portraitUpsideDown: return std::numbers::pi;
        case ui::InterfaceOrientation::landscapeRight: return std::numbers::pi / 2;
        case ui::InterfaceOrientation::landscapeLeft: return -std::numbers::pi / 2;
        default: return std::nullopt;
    }
}

double screenAngleOrZero(ui::InterfaceOrientation orientation) { return screenAngle(orientation).value_or(0); }

std::optional<double> screenTurn(ui::InterfaceOrientation orientation) {
    const auto angle = screenAngle(orientation);
    if (!angle) return std::nullopt;
    return *angle < 0 ? *angle + 2 * std::numbers::pi : *angle;
}

double counterRotationAngle(ui::InterfaceOrientation orientation) {
    const double angle = screenAngleOrZero(orientation);
    // Zero must stay zero: taking it from a full turn would give 2π, outside the range. Landscape
    // right gives 2π − π/2 = 3π/2.
    if (angle > 0) return 2 * std::numbers::pi - angle;
    return angle < 0 ? -angle : 0.0;
}

std::optional<double> sideStripAngle(ui::InterfaceOrientation orientation) {
    const auto angle = screenAngle(orientation);
    if (!angle) return std::nullopt;
    const double strip = *angle - std::numbers::pi / 2;
    // Landscape left gives −π/2 − π/2 = −π, which the inclusive comparison moves to π; the other
    // three orientations are already in range.
    return strip <= -std::numbers::pi ? strip + 2 * std::numbers::pi : strip;
}

double tabletControlsAngle() { return std::numbers::pi / 2; }

gfx::AffineTransform screenRotation(ui::InterfaceOrientation orientation) {
    gfx::AffineTransform turn = gfx::AffineTransform::rotation(screenAngleOrZero(orientation));
    // In floating point the cosine of π/2 is a tiny non-zero number, which rounding makes 0. This
    // works only because each screen angle is a multiple of a quarter turn.
    for (double* v : {&turn.a, &turn.b, &turn.c, &turn.d}) *v = std::round(*v);
    return turn;
}

gfx::Rect turnedBounds(gfx::Size footprint, ui::InterfaceOrientation orientation) {
    if (ui::isLandscape(orientation)) return {0, 0, footprint.height, footprint.width};
    return {0, 0, footprint.width, footprint.height};
}

namespace {

gfx::Size footprintOf(const ui::View& view) {
    if (const auto parent = view.superview()) return parent->bounds().size;
    return view.frame().size;
}

}  // namespace

bool turnScreen(ui::View& view, ui::InterfaceOrientation orientation) {
    if (!screenAngle(orientation)) return false;
    // Taken before the view is changed, since without a superview the size comes from the view's
    // own frame.
    const gfx::Size footprint = footprintOf(view);
    view.setTransform(screenRotation(orientation));
    view.setBounds(turnedBounds(footprint, orientation));
    return true;
}

bool isQuarterTurn(const gfx::AffineTransform& t) { return std::abs(t.a) < 1e-6 && std::abs(std::abs(t.b) - 1) < 1e-6; }

bool turnInPlace(ui::View& view, ui::InterfaceOrientation orientation) {
    if (!screenAngle(orientation)) return false;
    gfx::Size size = view.bounds().size;
    // This swap undoes an earlier quarter turn and the next applies the new one: bounds of 300 by
    // 200 under a quarter turn are read back as 200 by 300, stay so for portrait and become 300 by
    // 200 again for landscape.
    if (isQuarterTurn(view.transform())) std::swap(size.width, size.height);
    const auto turn = screenRotation(orientation);
    if (isQuarterTurn(turn)) std::swap(size.width, size.height);
    view.setTransform(turn);
    view.setBounds({0, 0, size.width, size.height});
    return true;
}

void keepTurnedBounds(ui::View& view) {
    const auto t = view.transform();
    // A quarter turn either way (with any scale): the sides of the footprint are swapped.
    if (std::abs(t.a) > 1e-6 || std::abs(t.b) < 1e-6) return;
    const gfx::Size footprint = footprintOf(view);
    // The bounds' origin is carried over, unlike in turnInPlace(), which resets it to zero.
    const gfx::Rect wanted{view.bounds().origin, {footprint.height, footprint.width}};
    if (!(view.bounds() == wanted)) view.setBounds(wanted);
}

gfx::Point pointInPreview(gfx::Point p, gfx::Size size, ui::InterfaceOrientation orientation) {
    const double W = size.width, H = size.height;
    switch (orientation) {
        case ui::InterfaceOrientation::portraitUpsideDown: return {W - p.x, H - p.y};
        // Undoes pointForInterfaceOrientation() for the same orientation: (20, 90) in a screen of
        // 200 by 100 gives (100 − 90, 20) = (10, 20).
        case ui::InterfaceOrientation::landscapeRight: return {H - p.y, p.x};
        case ui::InterfaceOrientation::landscapeLeft: return {p.y, W - p.x};
        default: return p;
    }
}

}  // namespace orientation_mapping
