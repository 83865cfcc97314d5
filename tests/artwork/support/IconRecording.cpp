/*
 * Runs drawing code against a gfx::RecordingContext and checks the operations and paths it leaves
 * behind. record supplies the recording; paints and kinds pull out of it what a test wants to look
 * at, and expectSameDrawing sets two of them side by side. The path helpers take a path apart into
 * subpaths, points or quarter arcs. The expectations return nothing and report through GoogleTest,
 * so a failed ASSERT ends only the helper and the calling test goes on.
 */
#include "tests/artwork/support/IconRecording.h"

#include "platform/gfx/Context.h"

#include <gtest/gtest.h>

#include <cmath>

namespace icon_test {

std::shared_ptr<gfx::RecordingContext> record(const std::function<void()>& draw) {
    auto rec = std::make_shared<gfx::RecordingContext>();
    // The scope needs a name: an unnamed temporary would be destroyed before draw() runs.
    gfx::ContextScope scope(rec);
    draw();
    return rec;
}

std::shared_ptr<gfx::RecordingContext> record(const FrameRoutine& routine, const gfx::Rect& frame) {
    // Capturing by reference is enough, because the other overload calls the lambda before it
    // returns.
    return record([&] { routine(frame); });
}

std::vector<Operation> paints(const gfx::RecordingContext& rec) {
    std::vector<Operation> out;
    for (const auto& op : rec.operations())
        if (op.op == Op::fill || op.op == Op::stroke || op.op == Op::linearGradient)
            out.push_back(op);
    return out;
}

std::vector<Op> kinds(const gfx::RecordingContext& rec) {
    std::vector<Op> out;
    for (const auto& op : rec.operations()) out.push_back(op.op);
    return out;
}

void expectRectNear(const gfx::Rect& actual, const gfx::Rect& expected, double tolerance) {
    EXPECT_NEAR(actual.minX(), expected.minX(), tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.minY(), expected.minY(), tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.width(), expected.width(), tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.height(), expected.height(), tolerance) << actual << " vs " << expected;
}

// Stricter on the far edges than expectRectNear: there an origin and a width each off by the
// tolerance can put maxX off by twice as much, here each edge is held to it directly.
void expectEdgesNear(const gfx::Rect& actual, const gfx::Rect& expected, double tolerance) {
    EXPECT_NEAR(actual.minX(), expected.minX(), tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.minY(), expected.minY(), tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.maxX(), expected.maxX(), tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.maxY(), expected.maxY(), tolerance) << actual << " vs " << expected;
}

void expectPointNear(gfx::Point actual, gfx::Point expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

void expectColor(const gfx::Color& actual, double r, double g, double b, double a) {
    EXPECT_NEAR(actual.red(), r, 1e-9) << actual;
    EXPECT_NEAR(actual.green(), g, 1e-9) << actual;
    EXPECT_NEAR(actual.blue(), b, 1e-9) << actual;
    EXPECT_NEAR(actual.alpha(), a, 1e-9) << actual;
}

void expectSameDrawing(const gfx::RecordingContext& actual, const gfx::RecordingContext& expected) {
    const auto& a = actual.operations();
    const auto& e = expected.operations();
    // Stops here on different lengths, since the loop indexes both lists by the size of the first.
    ASSERT_EQ(a.size(), e.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].op, e[i].op);
        EXPECT_EQ(a[i].devicePath, e[i].devicePath);
        EXPECT_EQ(a[i].ctm, e[i].ctm);
        EXPECT_EQ(a[i].fillColor, e[i].fillColor);
        EXPECT_EQ(a[i].strokeColor, e[i].strokeColor);
        // Compared without a tolerance: a width computed as 0.1 + 0.2 does not equal 0.3.
        EXPECT_EQ(a[i].lineWidth, e[i].lineWidth);
        EXPECT_EQ(a[i].depth, e[i].depth);
    }
}

double cornerRadius(const gfx::Path& path) {
    // The path must have elements and start where the corner meets the top or bottom edge: a first
    // point at x = 16 with a left edge at 10 gives 6.
    return path.elements().front().points[0].x - path.bounds().minX();
}

std::vector<gfx::Path> subpaths(const gfx::Path& path) {
    std::vector<gfx::Path> out;
    for (const gfx::PathElement& e : path.elements()) {
        // The test for empty gives a path that does not begin with a moveTo a part to go into, so
        // back() is valid.
        if (e.type == gfx::PathElementType::moveTo || out.empty()) out.emplace_back();
        gfx::Path& part = out.back();
        switch (e.type) {
        case gfx::PathElementType::moveTo: part.moveTo(e.points[0]); break;
        case gfx::PathElementType::lineTo: part.lineTo(e.points[0]); break;
        // Elements hold control points first and the end point last, while the path's methods take
        // the end point first; hence the changed order here and for curveTo.
        case gfx::PathElementType::quadCurveTo: part.quadCurveTo(e.points[1], e.points[0]); break;
        case gfx::PathElementType::curveTo:
            part.curveTo(e.points[2], e.points[0], e.points[1]);
            break;
        case gfx::PathElementType::closeSubpath: part.closePath(); break;
        }
    }
    return out;
}

std::vector<gfx::Point> pathPoints(const gfx::Path& path) {
    std::vector<gfx::Point> out;
    for (const gfx::PathElement& e : path.elements()) {
        // Only this many entries of points belong to the element: a moveTo, a curveTo and a
        // closeSubpath together give 1 + 3 + 0 = 4 points.
        const int count = e.type == gfx::PathElementType::curveTo       ? 3
                          : e.type == gfx::PathElementType::quadCurveTo ? 2
                          : e.type == gfx::PathElementType::closeSubpath ? 0
                                                                         : 1;
        for (int i = 0; i < count; ++i) out.push_back(e.points[static_cast<std::size_t>(i)]);
    }
    return out;
}

void expectPointsInOrder(const gfx::Path& path, const std::vector<gfx::Point>& points, double tolerance) {
    const auto all = pathPoints(path);
    // One forward scan that never goes back: for a path through A, B, C the list A, C is found,
    // but C, A fails because the search for A starts after C.
    std::size_t at = 0;
    for (const gfx::Point& want : points) {
        while (at < all.size() && (std::abs(all[at].x - want.x) > tolerance || std::abs(all[at].y - want.y) > tolerance)) ++at;
        if (at == all.size()) {
            ADD_FAILURE() << "(" << want.x << ", " << want.y << ") not found in order";
            return;
        }
        // Uses up the match, so a point listed twice must occur twice in the path.
        ++at;
    }
}

void expectQuarterArc(gfx::Point from, const gfx::PathElement& curve, double k, double tolerance) {
    ASSERT_EQ(curve.type, gfx::PathElementType::curveTo);
    const gfx::Point c1 = curve.points[0], c2 = curve.points[1], to = curve.points[2];
    const double dx = to.x - from.x, dy = to.y - from.y;
    // The arc leaves its start along one axis and reaches its end along the other.
    const bool startsAcross = std::abs(c1.y - from.y) < std::abs(c1.x - from.x);
    // dx and dy keep their signs, so the arc may run in any direction. From (0, 0) to (10, 10)
    // with k = 0.5523, starting across, the controls belong at (5.523, 0) and (10, 4.477).
    const gfx::Point want1 = startsAcross ? gfx::Point{from.x + k * dx, from.y} : gfx::Point{from.x, from.y + k * dy};
    const gfx::Point want2 = startsAcross ? gfx::Point{to.x, to.y - k * dy} : gfx::Point{to.x - k * dx, to.y};
    EXPECT_NEAR(c1.x, want1.x, tolerance) << "first control of the arc from (" << from.x << ", " << from.y << ")";
    EXPECT_NEAR(c1.y, want1.y, tolerance) << "first control of the arc from (" << from.x << ", " << from.y << ")";
    EXPECT_NEAR(c2.x, want2.x, tolerance) << "second control of the arc to (" << to.x << ", " << to.y << ")";
    EXPECT_NEAR(c2.y, want2.y, tolerance) << "second control of the arc to (" << to.x << ", " << to.y << ")";
}

}  // namespace icon_test
