// Insets of a rectangle's edges. Absolute insets are gfx::EdgeInsets; directional insets name the
// leading and trailing edges, which follow the writing direction (left to right here).
#pragma once

#include "platform/gfx/Geometry.h"

namespace ui {

using EdgeInsets = gfx::EdgeInsets;

struct DirectionalEdgeInsets {
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;

    // Left-to-right: leading is left, trailing is right.
    EdgeInsets toEdgeInsets() const { return {top, leading, bottom, trailing}; }
    static DirectionalEdgeInsets fromEdgeInsets(const EdgeInsets& e) { return {e.top, e.left, e.bottom, e.right}; }

    friend bool operator==(const DirectionalEdgeInsets&, const DirectionalEdgeInsets&) = default;
};

}  // namespace ui
