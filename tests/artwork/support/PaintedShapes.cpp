/*
 * Checks a recording's fills and strokes, in paint order, against a table of expected shapes.
 * expectPaintedShapes filters the recording through paintedShapes, so gradients and other
 * operations neither count nor shift the indexes.
 */
#include "tests/artwork/support/PaintedShapes.h"
#include "tests/artwork/support/IconRecording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace icon_test {

std::vector<gfx::RecordingContext::Operation> paintedShapes(const gfx::RecordingContext& rec) {
    std::vector<gfx::RecordingContext::Operation> painted;
    for (const auto& op : rec.operations())
        if (op.op == Op::fill || op.op == Op::stroke) painted.push_back(op);
    return painted;
}

void expectPaintedShapes(const gfx::RecordingContext& rec, const std::vector<PaintedShape>& expected,
                         double tolerance) {
    const auto painted = paintedShapes(rec);
    // The loop indexes painted by the table's size, so unequal counts must stop here.
    ASSERT_EQ(painted.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("shape " + std::to_string(i));
        const auto& got = painted[i];
        const PaintedShape& want = expected[i];
        EXPECT_EQ(got.op, want.op);
        if (want.bounds) {
            // Bounds come from path and not devicePath, so the table must use the coordinates of
            // path.
            const gfx::Rect b = got.path.bounds();
            EXPECT_NEAR(b.minX(), want.bounds->minX(), tolerance) << b;
            EXPECT_NEAR(b.minY(), want.bounds->minY(), tolerance) << b;
            EXPECT_NEAR(b.width(), want.bounds->width(), tolerance) << b;
            EXPECT_NEAR(b.height(), want.bounds->height(), tolerance) << b;
        }
        // The table's kind picks the colour; a differing kind has already been reported above.
        const gfx::Color& colour = want.op == Op::fill ? got.fillColor : got.strokeColor;
        EXPECT_NEAR(colour.red(), want.colour.red(), 1e-6) << colour;
        EXPECT_NEAR(colour.green(), want.colour.green(), 1e-6) << colour;
        EXPECT_NEAR(colour.blue(), want.colour.blue(), 1e-6) << colour;
        EXPECT_NEAR(colour.alpha(), want.colour.alpha(), 1e-6) << colour;
        if (want.op == Op::stroke) {
            // Ignores the tolerance argument: widths may differ only by floating-point rounding (4
            // units in the last place).
            EXPECT_DOUBLE_EQ(got.lineWidth, want.lineWidth);
        }
    }
}

}  // namespace icon_test
