/*
 * Compares a recording's fills and strokes, one by one and in paint order, with a list of expected
 * shapes, and builds such lists for the dot ramp and the dial. Lists are joined with concat, whose
 * order must therefore be the paint order.
 */
#include "tests/artwork/support/ExpectedShape.h"
#include "tests/artwork/support/IconRecording.h"

#include <gtest/gtest.h>

#include <string>

namespace icon_test {

void expectShapes(const gfx::RecordingContext& rec, const std::vector<ExpectedShape>& expected) {
    std::vector<gfx::RecordingContext::Operation> painted;
    for (const auto& op : rec.operations())
        if (op.op == Op::fill || op.op == Op::stroke) painted.push_back(op);
    // Ends only this function on a mismatch; the calling test runs on.
    ASSERT_EQ(painted.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("shape " + std::to_string(i));
        const auto& got = painted[i];
        const ExpectedShape& want = expected[i];
        EXPECT_EQ(got.op, want.op);
        const gfx::Rect b = got.path.bounds();
        EXPECT_NEAR(b.minX(), want.bounds.minX(), 1e-3);
        EXPECT_NEAR(b.minY(), want.bounds.minY(), 1e-3);
        EXPECT_NEAR(b.width(), want.bounds.width(), 1e-3);
        EXPECT_NEAR(b.height(), want.bounds.height(), 1e-3);
        EXPECT_EQ(want.op == Op::fill ? got.fillColor : got.strokeColor, want.colour);
        if (want.op == Op::stroke) {
            EXPECT_DOUBLE_EQ(got.lineWidth, want.lineWidth);
        }
        EXPECT_EQ(got.blendMode,
                  want.erases ? gfx::BlendMode::destinationOut : gfx::BlendMode::normal);
        EXPECT_EQ(got.layerDepth, want.layerDepth);
    }
}

std::vector<ExpectedShape> concat(std::vector<ExpectedShape> first,
                                  const std::vector<ExpectedShape>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::vector<ExpectedShape> dotRampShapes(const gfx::Color& line, double lineWidth) {
    // The columns stand 4 apart and share the bottom edge y 27: 13 + 14, 17 + 10, 21 + 6 and 25 +
    // 2.
    return {{Op::stroke, {42, 10, 20, 20}, line, lineWidth},
            {Op::fill, {57, 13, 2, 14}, line},
            {Op::fill, {53, 17, 2, 10}, line.withAlphaComponent(0.8)},
            {Op::fill, {49, 21, 2, 6}, line.withAlphaComponent(0.6)},
            {Op::fill, {45, 25, 2, 2}, line.withAlphaComponent(0.4)}};
}

std::vector<ExpectedShape> dialShapes(const gfx::Color& line, double lineWidth) {
    // All parts share the centre (20, 20). The faint arc's box is a right half circle of radius
    // 5.5, and the hand is a vertical line, hence width 0, with length 24 · 0.79167 - 12, about 7.
    return {{Op::stroke, {10, 10, 20, 20}, line, lineWidth},
            {Op::stroke, {20, 14.5, 5.5, 11}, line.withAlphaComponent(0.2), 3},
            {Op::fill, {18, 18, 4, 4}, line},
            {Op::stroke, {20, 20, 0, 24 * 0.79167 - 12}, line, lineWidth}};
}

}  // namespace icon_test
