/*
 * Rotates a point from the turned interface into portrait coordinates, for a given orientation or
 * for the one the first window reports.
 */
#include "manual_screens/OrientationMapping.h"

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace orientation_mapping {

gfx::Point pointForInterfaceOrientation(gfx::Point p, gfx::Size size, ui::InterfaceOrientation orientation) {
    const double W = size.width, H = size.height;
    switch (orientation) {
        case ui::InterfaceOrientation::portraitUpsideDown: return {W - p.x, H - p.y};
        // In an 800 by 400 view, (100, 50) becomes (350, 100) here and (50, 700) for landscape
        // right, both within a 400 by 800 frame.
        case ui::InterfaceOrientation::landscapeLeft: return {H - p.y, p.x};
        case ui::InterfaceOrientation::landscapeRight: return {p.y, W - p.x};
        default: return p;
    }
}

gfx::Point pointForCurrentInterfaceOrientation(gfx::Point point, gfx::Size size) {
    const auto app = ui::Application::shared();
    const auto windows = app ? app->windows() : std::vector<std::shared_ptr<ui::Window>>{};
    const auto orientation = windows.empty() ? ui::InterfaceOrientation::portrait : windows.front()->interfaceOrientation();
    return pointForInterfaceOrientation(point, size, orientation);
}

}  // namespace orientation_mapping
