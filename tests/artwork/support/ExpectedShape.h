#pragma once
// One painted shape as a recording should show it, and the shapes of the ISO dot ramp and the
// duration dial as the auto and lock icons paint them beside their padlocks.

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/RecordingContext.h"

#include <vector>

namespace icon_test {

struct ExpectedShape {
    gfx::RecordingContext::Op op;  // fill or stroke
    gfx::Rect bounds;
    gfx::Color colour;
    double lineWidth = 0;  // strokes only
    bool erases = false;   // filled under destination-out
    int layerDepth = 0;    // transparency layers around it
};

// The fills and strokes of the recording, in paint order, are exactly these (bounds within
// 0.001).
void expectShapes(const gfx::RecordingContext& rec, const std::vector<ExpectedShape>& expected);

// The two lists one after the other.
std::vector<ExpectedShape> concat(std::vector<ExpectedShape> first,
                                  const std::vector<ExpectedShape>& second);

// In the 72 × 40 draw rect of the ISO and duration auto and lock icons: the dot ramp in the right
// group (40, 8, 24, 24), outline then columns right to left; the dial in the left group
// (8, 8, 24, 24), ring, faint arc, hub and hand.
std::vector<ExpectedShape> dotRampShapes(const gfx::Color& line, double lineWidth);
std::vector<ExpectedShape> dialShapes(const gfx::Color& line, double lineWidth);

}  // namespace icon_test
