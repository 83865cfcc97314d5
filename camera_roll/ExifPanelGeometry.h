#pragma once
// Where the photo pager lays its metadata panel: collapsed (a strip at the bottom on a phone, a
// card at the bottom left elsewhere) and expanded (a tall sheet), from the device, the interface
// orientation, the view's size and the safe areas; and the numbers of its drag and settling.

#include "platform/gfx/Geometry.h"

struct ExifPanelGeometry {
    bool isPhone = true;
    bool isLandscape = false;
    gfx::Size view;               // the pager view's bounds size (W, H)
    double windowLeftInset = 0;   // L: the first window's left safe-area inset
    double windowBottomInset = 0; // B: its bottom inset
    double viewLeftInset = 0;     // Lv: the pager view's own left inset
    double navigationBarHeight = 0;  // N

    gfx::Rect collapsedFrame() const;
    gfx::Rect expandedFrame() const;
    // The downward shift that takes the panel (of height `panelHeight`) off screen, or hides the
    // collapsed panel, and nothing for an expanded panel unless asked.
    double offscreenShift(double panelHeight, bool expanded) const;
    double hiddenShift(double panelHeight) const;

    // The spring's initial velocity: the finger's vertical speed (clamped to ±10000) over the
    // distance between the panel's height and the target's; 0 when there is no distance.
    static double springVelocity(double velocityY, double panelHeight, double targetHeight);
    // How far a drag past the expanded or collapsed height moves the panel.
    static double resistanceAbove(double originalHeight, double translation, double expandedHeight);
    static double resistanceBelow(double originalHeight, double translation, double collapsedHeight);
};
