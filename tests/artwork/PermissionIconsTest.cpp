#include "artwork/PermissionIcons.h"

#include "platform/gfx/Context.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/PaintedShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace permission_icons_tests {
namespace {

using namespace icon_test;
using gfx::Color;
using gfx::Point;
using gfx::Rect;
using Draw = std::function<void(const Rect&, double)>;

const Color kWhite(1, 1, 1, 1);
const Color kSlate(0.565, 0.596, 0.627, 1);
const Color kGround(0, 0, 1, 1);

struct Routine {
    const char* name;
    Draw draw;
};
const Routine kRoutines[] = {
    {"camera", drawSettingsPermissionsCameraIcon},
    {"photos", drawSettingsPermissionsPhotosIcon},
    {"location", drawSettingsPermissionsLocationIcon},
};

TEST(PermissionIcons, ShrinkTo90PercentAndMoveByTheOtherDimension) {
    struct Case {
        Rect frame;
        double tx, ty;  // before scaling
    };
    // The offsets swap the frame's dimensions: 0.07 of the height across, of the width down.
    const Case cases[] = {{{0, 0, 48, 48}, 3.36, 3.36}, {{0, 0, 60, 40}, 2.8, 4.2}};
    for (const Routine& r : kRoutines) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(r.name) + " " + std::to_string(c.frame.width()));
            const auto rec = record([&] { r.draw(c.frame, 2); });
            const auto& ops = rec->operations();
            ASSERT_GE(ops.size(), 2u);
            EXPECT_EQ(ops[0].op, Op::scale);
            EXPECT_DOUBLE_EQ(ops[0].x, 0.9);
            EXPECT_EQ(ops[1].op, Op::translate);
            EXPECT_NEAR(ops[1].x, c.tx, 1e-12);
            EXPECT_NEAR(ops[1].y, c.ty, 1e-12);
            EXPECT_EQ(rec->gStateDepth(), 0);
        }
    }
    // For the 48-point notice the frame lands on 3.024 ... 46.224 on both axes, and stays there.
    const auto rec = record([] { drawSettingsPermissionsCameraIcon({0, 0, 48, 48}, 2); });
    expectPointNear(rec->ctm().apply({0, 0}), {3.024, 3.024});
    expectPointNear(rec->ctm().apply({48, 48}), {46.224, 46.224});
}

TEST(PermissionIcons, ASecondIconInTheSameStateComesOutAt81Percent) {
    const auto rec = record([] {
        drawSettingsPermissionsLocationIcon({0, 0, 48, 48}, 2);
        drawSettingsPermissionsPhotosIcon({0, 0, 48, 48}, 2);
    });
    // 0.9·(0.9·(p + t) + t) with t = 3.36.
    expectPointNear(rec->ctm().apply({0, 0}), {0.81 * 3.36 + 0.9 * 3.36, 0.81 * 3.36 + 0.9 * 3.36});
    expectPointNear(rec->ctm().apply({10, 0}), {8.1 + 0.81 * 3.36 + 0.9 * 3.36, 0.81 * 3.36 + 0.9 * 3.36});
}

TEST(PermissionIcons, TheLineWidthSetsOnlyTheMainOutlines) {
    const double w = 3;
    const Rect frame{0, 0, 48, 48};
    // Camera: body, button, dot (filled and outlined 0.5 wide), lens ring, lens centre. The button
    // spans 5 ... 11.5 across and 5 ... 8 down; the dot, ring and centre are on half points across
    // and whole points down.
    expectPaintedShapes(*record([&] { drawSettingsPermissionsCameraIcon(frame, w); }),
                        {{Op::stroke, Rect{1.5, 6, 45, 34.5}, kSlate, w},
                         {Op::fill, Rect{5, 5, 6.5, 3}, kWhite},
                         {Op::fill, Rect{38.5, 17, 3, 3}, kSlate},
                         {Op::stroke, Rect{38.5, 17, 3, 3}, kSlate, 0.5},
                         {Op::stroke, Rect{12.5, 14, 23, 22}, kWhite, w},
                         {Op::fill, Rect{17.5, 18, 13, 14}, kSlate}});
    // Photos: R is (2.5, 2.5, 43, 43); the diagonal petals in slate grey, then the upright ones in
    // white, none filled.
    const auto photos = record([&] { drawSettingsPermissionsPhotosIcon(frame, w); });
    expectPaintedShapes(*photos, {{Op::stroke, std::nullopt, kSlate, w}, {Op::stroke, Rect{2.5, 2.5, 43, 43}, kWhite, w}});
    // Location: R is (2, 2, 45, 45); the arrow's outline is 1.5 wide with round joins.
    const auto location = record([&] { drawSettingsPermissionsLocationIcon(frame, w); });
    const Rect arrow{2 + 0.25 * 45, 2 + 0.28333 * 45, 0.46667 * 45, 0.46667 * 45};
    expectPaintedShapes(*location, {{Op::stroke, Rect{2, 2, 45, 45}, kSlate, w},
                                    {Op::fill, arrow, kWhite},
                                    {Op::stroke, arrow, kWhite, 1.5}});
    EXPECT_NEAR(cornerRadius(paintedShapes(*location)[0].path), 7, 1e-9);
    EXPECT_EQ(paintedShapes(*location)[2].path.lineJoinStyle, gfx::LineJoin::round);
}

// The camera's body, in R = (0, 0, 48, 48): its ten given points in order from the right end of
// the housing; each corner three curves; and no kink anywhere along it, corners, housing and the
// joins between them alike.
TEST(PermissionIcons, CameraBodyRunsThroughItsPointsWithSmoothCorners) {
    const auto painted = paintedShapes(*record([] { drawSettingsPermissionsCameraIcon({0, 0, 48, 48}, 2); }));
    ASSERT_FALSE(painted.empty());
    const gfx::Path& body = painted[0].path;
    auto at = [](double fx, double fy) { return Point{48 * fx, 48 * fy}; };
    using T = gfx::PathElementType;
    const std::vector<T> kinds = {T::moveTo,  T::lineTo,  T::curveTo, T::curveTo, T::curveTo, T::lineTo,
                                  T::curveTo, T::curveTo, T::curveTo, T::lineTo,  T::curveTo, T::curveTo,
                                  T::curveTo, T::lineTo,  T::curveTo, T::curveTo, T::curveTo, T::lineTo,
                                  T::curveTo, T::lineTo,  T::curveTo, T::closeSubpath};
    std::vector<T> got;
    for (const auto& e : body.elements()) got.push_back(e.type);
    EXPECT_EQ(got, kinds);
    // The ten points, then the housing's two curves with their controls.
    const std::vector<Point> ends = {at(0.7625, 0.23849), at(0.854, 0.23849),    at(0.96875, 0.35424), at(0.96875, 0.72799),
                                     at(0.854, 0.84375),  at(0.146, 0.84375),    at(0.03125, 0.72799), at(0.03125, 0.35424),
                                     at(0.146, 0.23849),  at(0.2375, 0.23849)};
    expectPointsInOrder(body, ends, 1e-6 * 48);
    expectPointsInOrder(body, {at(0.2375, 0.23849), at(0.33125, 0.23849), at(0.29375, 0.125), at(0.3875, 0.125),
                               at(0.6125, 0.125), at(0.70625, 0.125), at(0.66875, 0.23849), at(0.7625, 0.23849)},
                        1e-6 * 48);
    ASSERT_EQ(got, kinds);
    std::vector<Point> onCurve;
    for (const auto& e : body.elements())
        if (e.type != T::moveTo && e.type != T::closeSubpath) onCurve.push_back(e.endPoint());
    // Each straight edge ends at a given point, and three curves take it on to the next one.
    for (std::size_t k = 0; k < 4; ++k) {
        expectPointNear(onCurve[4 * k], ends[2 * k + 1], 1e-6 * 48);
        expectPointNear(onCurve[4 * k + 3], ends[2 * k + 2], 1e-6 * 48);
    }
    expectPointNear(onCurve[16], ends[9], 1e-6 * 48);
    // Smoothness: at each join the way in and the way out are the same direction.
    const auto& els = body.elements();
    Point last = els.front().points[0];
    std::vector<std::pair<Point, Point>> joins;  // (direction in, direction out) at each end point
    for (std::size_t i = 1; i + 1 < els.size(); ++i) {
        const auto& e = els[i];
        const Point end = e.endPoint();
        const Point before = e.type == T::curveTo ? e.points[1] : last;
        const auto& next = els[i + 1].type == T::closeSubpath ? els[1] : els[i + 1];
        const Point after = next.points[0];
        joins.push_back({{end.x - before.x, end.y - before.y}, {after.x - end.x, after.y - end.y}});
        last = end;
    }
    for (const auto& [in, out] : joins) {
        const double cross = in.x * out.y - in.y * out.x, dot = in.x * out.x + in.y * out.y;
        EXPECT_NEAR(cross / (std::hypot(in.x, in.y) * std::hypot(out.x, out.y)), 0, 2e-3);
        EXPECT_GT(dot, 0);
    }
}

TEST(PermissionIcons, PetalsAreCapsulesTurnedAboutTheCentre) {
    const auto painted = paintedShapes(*record([] { drawSettingsPermissionsPhotosIcon({0, 0, 48, 48}, 2); }));
    ASSERT_EQ(painted.size(), 2u);
    const Rect r{2.5, 2.5, 43, 43};
    auto at = [&](double fx, double fy) { return Point{r.minX() + fx * 43, r.minY() + fy * 43}; };
    const auto diagonal = subpaths(painted[0].path);
    const auto upright = subpaths(painted[1].path);
    ASSERT_EQ(diagonal.size(), 4u);
    ASSERT_EQ(upright.size(), 4u);
    // Each petal starts at its outer tip: up, right, down, left; then top left, top right, bottom
    // right, bottom left.
    const Point uprightTips[] = {at(0.5, 0), at(1, 0.5), at(0.5, 1), at(0, 0.5)};
    const Point diagonalTips[] = {at(0.14645, 0.14645), at(0.85355, 0.14645), at(0.85355, 0.85355),
                                  at(0.14645, 0.85355)};
    for (int i = 0; i < 4; ++i) {
        expectPointNear(upright[i].elements()[0].points[0], uprightTips[i], 1e-9);
        expectPointNear(diagonal[i].elements()[0].points[0], diagonalTips[i], 2e-4);
    }
    // The top-left petal's inner tip.
    expectPointNear(diagonal[0].elements()[3].endPoint(), at(0.42929, 0.42929), 2e-4);
}

TEST(PermissionIcons, PetalsAreOutlinesAroundAnEmptyCentre) {
    // Read through the transform: a point p of the routine lands at 0.9·(p + 3.36).
    const Rendering image{renderIcon({48, 48}, 3, [](const Rect& f) { drawSettingsPermissionsPhotosIcon(f, 2); }, kGround),
                          {3.024, 3.024}, 0.9};
    EXPECT_TRUE(pixelNear(image.at(24, 24), kGround, 10));          // the empty centre
    EXPECT_TRUE(pixelNear(image.at(24, 2.5 + 0.2 * 43), kGround, 10));  // inside the top petal
    EXPECT_TRUE(pixelNear(image.at(2.5 + 0.4 * 43, 11), kWhite, 10));    // its left side
}

TEST(PermissionIcons, WithoutAContextOrRoomNothingHappens) {
    for (const Routine& r : kRoutines) {
        EXPECT_TRUE(record([&] { r.draw({0, 0, -48, 48}, 2); })->operations().empty()) << r.name;
        r.draw({0, 0, 48, 48}, 2);
    }
    EXPECT_EQ(gfx::currentContext(), nullptr);
}

TEST(PermissionIcons, WritesEachIconAt3x) {
    writeIconImages("permission-icons", artwork::permissionIcons(), kSheetGround);
}

}  // namespace
}  // namespace permission_icons_tests
