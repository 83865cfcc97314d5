#pragma once
// The fills and strokes a recording paints, compared with a table: the kind, the tight bounds of
// the path where the table gives them, the colour (within a millionth on every component) and the
// stroke width.

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/RecordingContext.h"

#include <optional>
#include <vector>

namespace icon_test {

struct PaintedShape {
    gfx::RecordingContext::Op op;     // fill or stroke
    std::optional<gfx::Rect> bounds;  // not compared when absent (free-form outlines)
    gfx::Color colour;
    double lineWidth = 0;             // strokes only
};

// The fills and strokes of the recording, in paint order, are exactly these (bounds within
// tolerance).
void expectPaintedShapes(const gfx::RecordingContext& rec, const std::vector<PaintedShape>& expected,
                         double tolerance = 1e-3);

// The fills and strokes of a recording in paint order.
std::vector<gfx::RecordingContext::Operation> paintedShapes(const gfx::RecordingContext& rec);

}  // namespace icon_test
