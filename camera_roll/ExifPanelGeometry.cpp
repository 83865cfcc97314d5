/*
 * Works out where a panel rests when collapsed or expanded, how far to shift it out of view, and
 * the spring speed and resistance of its drag. Nothing is kept between calls. On a phone both
 * resting frames run 20 points past the bottom edge of the view, and offscreenShift() counts on
 * that.
 */
#include "camera_roll/ExifPanelGeometry.h"

#include <algorithm>
#include <cmath>

gfx::Rect ExifPanelGeometry::collapsedFrame() const {
    const double W = view.width, H = view.height, L = windowLeftInset, B = windowBottomInset;
    if (!isPhone) return {{std::max(L, 20.0), H - (std::max(B, 20.0) + 110)}, {392, 110}};
    if (isLandscape) return {{std::max(L, 8.0), H - (B + 106)}, {375, B + 126}};
    return {{0, H - (B + 106)}, {W, B + 126}};
}

gfx::Rect ExifPanelGeometry::expandedFrame() const {
    const double W = view.width, H = view.height, L = windowLeftInset, B = windowBottomInset, N = navigationBarHeight;
    if (!isPhone) {
        const double h = std::min(H - (std::max(B, 20.0) + N + 40), 800.0);
        return {{std::max(L, 20.0), H - (std::max(B, 20.0) + h)}, {392, h}};
    }
    if (isLandscape) return {{std::max(viewLeftInset, 8.0), N + 8}, {375, H - (N + 8) + 20}};
    return {{0, H - 0.7 * H}, {W, 0.7 * H + 20}};
}

double ExifPanelGeometry::offscreenShift(double panelHeight, bool expanded) const {
    if (!isPhone) return panelHeight + windowBottomInset + 20;
    // A collapsed panel already has 20 points below the edge: at a height of 160 its top stands
    // 140 above it, so 140 is enough.
    return expanded ? panelHeight : panelHeight - 20;
}

double ExifPanelGeometry::hiddenShift(double panelHeight) const {
    return isPhone ? panelHeight - 6 : panelHeight + windowBottomInset + 20;
}

double ExifPanelGeometry::springVelocity(double velocityY, double panelHeight, double targetHeight) {
    // Negative when the panel has to grow, as is the speed of an upward finger, so the two give a
    // positive result: -1200 / (140 - 560) is about 2.86.
    const double distance = panelHeight - targetHeight;
    if (distance == 0 || !std::isfinite(distance) || !std::isfinite(velocityY)) return 0;
    return std::clamp(velocityY, -10000.0, 10000.0) / distance;
}

double ExifPanelGeometry::resistanceAbove(double originalHeight, double translation, double expandedHeight) {
    return std::pow(std::abs(originalHeight - translation - expandedHeight), 0.6);
}

double ExifPanelGeometry::resistanceBelow(double originalHeight, double translation, double collapsedHeight) {
    return std::sqrt(std::abs(collapsedHeight - (originalHeight - translation)));
}
