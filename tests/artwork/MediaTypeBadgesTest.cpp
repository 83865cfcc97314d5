#include "artwork/MediaTypeBadges.h"

#include "platform/gfx/Context.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace media_type_badges_tests {
namespace {

using namespace icon_test;
using Badge = void (*)(const gfx::Rect&, double);

struct NamedBadge {
    const char* name;
    Badge draw;
};

const NamedBadge kBadges[] = {
    {"DepthEffect", drawFormatBadgeDepthEffect}, {"LivePhoto", drawFormatBadgeLivePhoto},
    {"Video", drawFormatBadgeVideo},             {"Panorama", drawFormatBadgePanorama},
    {"Timelapse", drawFormatBadgeTimelapse},
};

const gfx::Rect kGrid{0, 0, 56, 28};
const gfx::Color kBackground(0.2, 0.2, 0.2, 0.8);
const gfx::Color kForeground(0.7, 0.7, 0.7, 1);

// The union of the pictogram's fills (every fill after the background).
gfx::Rect pictogramBounds(const gfx::RecordingContext& rec) {
    const auto fills = rec.operations(Op::fill);
    gfx::Rect bounds = gfx::Rect::null();
    for (std::size_t i = 1; i < fills.size(); ++i)
        bounds = bounds.unionWith(fills[i].path.bounds());
    return bounds;
}

enum class Tone { clear, background, foreground };

Tone toneAt(const gfx::Bitmap& image, gfx::Point p) {
    const gfx::RGBA8 px = image.pixelAtPoint(p);
    if (px.a == 0) return Tone::clear;
    if (px.a == 255 && px.r > 170) return Tone::foreground;
    if (px.a > 190 && px.a < 215 && px.r > 40 && px.r < 60) return Tone::background;
    ADD_FAILURE() << "mixed pixel at " << p.x << ", " << p.y << ": " << int(px.r) << "/"
                  << int(px.a);
    return Tone::clear;
}

gfx::Bitmap render(Badge badge) {
    return renderIcon({56, 28}, 3, [&](const gfx::Rect& f) { badge(f, 5); });
}

TEST(MediaTypeBadges, BackgroundIsTheSnappedSquareInEveryFrame) {
    struct Case {
        gfx::Rect frame;
        gfx::Rect square;
    };
    const Case cases[] = {
        {{0, 0, 56, 28}, {2, 2, 24, 24}},
        {{0, 0, 112, 56}, {4, 4, 48, 48}},
        {{0, 0, 56, 56}, {2, 4, 24, 48}},      // another aspect stretches it
        {{0, 0, 57, 29}, {2, 2, 24, 25}},      // edges snap one by one
        {{0.5, 0.25, 56, 28}, {2.5, 2.25, 24, 24}},  // whole points from the frame's edges
        {{56, 28, -56, -28}, {2, 2, 24, 24}},  // a frame given with negative extents
    };
    for (const NamedBadge& badge : kBadges) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(badge.name) + " in " + testing::PrintToString(c.frame));
            auto rec = record([&] { badge.draw(c.frame, 5); });
            const auto fills = rec->operations(Op::fill);
            ASSERT_GE(fills.size(), 2u);
            EXPECT_EQ(fills[0].path.bounds(), c.square);
            EXPECT_EQ(fills[0].fillColor, kBackground);
            EXPECT_FALSE(fills[0].path.usesEvenOddFillRule);
        }
    }
}

TEST(MediaTypeBadges, CornerRadiusIsClampedToHalfTheSquare) {
    auto square = [](double radius) {
        auto rec = record([&] { drawFormatBadgeVideo(kGrid, radius); });
        return rec->operations(Op::fill).at(0).path;
    };
    // No radius gives sharp corners, and so does a negative or NaN one.
    EXPECT_TRUE(square(0).contains({2.05, 2.05}));
    EXPECT_EQ(square(-3), square(0));
    EXPECT_EQ(square(std::nan("")), square(0));
    // The grid's radius 5 rounds the corner off.
    EXPECT_FALSE(square(5).contains({2.5, 2.5}));
    EXPECT_TRUE(square(5).contains({3.8, 3.8}));
    // Half the side or more gives a circle.
    EXPECT_EQ(square(100), square(12));
    EXPECT_FALSE(square(12).contains({4.5, 4.5}));
    EXPECT_TRUE(square(12).contains({14, 2.2}));
    EXPECT_TRUE(square(12).contains({2.2, 14}));
}

TEST(MediaTypeBadges, PictogramsArePaintedAsTheFamilyPaintsThem) {
    struct Case {
        Badge draw;
        std::size_t fills;
        bool evenOdd;
        gfx::Rect bounds;  // of the whole pictogram in the grid's frame
    };
    const Case cases[] = {
        {drawFormatBadgeDepthEffect, 1, true, {6, 5, 16, 18}},
        {drawFormatBadgeLivePhoto, 1, true, {4.015, 4.015, 19.97, 19.97}},
        {drawFormatBadgeVideo, 2, false, {5, 8, 18, 12}},
        {drawFormatBadgePanorama, 1, false, {5, 7.5, 18, 13}},
        {drawFormatBadgeTimelapse, 1, true, {4, 4, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bounds));
        auto rec = record([&] { c.draw(kGrid, 5); });
        const auto fills = rec->operations(Op::fill);
        ASSERT_EQ(fills.size(), 1 + c.fills);
        for (std::size_t i = 1; i < fills.size(); ++i) {
            EXPECT_EQ(fills[i].fillColor, kForeground);
            EXPECT_EQ(fills[i].path.usesEvenOddFillRule, c.evenOdd);
        }
        // Filled only, never stroked, and no transform or saved state is involved.
        EXPECT_TRUE(rec->operations(Op::stroke).empty());
        for (const auto& op : rec->operations()) EXPECT_TRUE(op.ctm.isIdentity());
        EXPECT_EQ(rec->gStateDepth(), 0);

        const gfx::Rect bounds = pictogramBounds(*rec);
        expectEdgesNear(bounds, c.bounds, 0.02);
        // Centred on the square's centre, at least 2 inside its edges.
        EXPECT_NEAR(bounds.midX(), 14, 0.02);
        EXPECT_NEAR(bounds.midY(), 14, 0.02);
        EXPECT_GE(bounds.minX(), 4 - 1e-3);
        EXPECT_LE(bounds.maxX(), 24 + 1e-3);

        // Points are not snapped: in a frame twice as large the pictogram doubles exactly.
        auto big = record([&] { c.draw({0, 0, 112, 56}, 5); });
        const gfx::Rect doubled = pictogramBounds(*big);
        expectEdgesNear(doubled, {2 * bounds.minX(), 2 * bounds.minY(), 2 * bounds.width(),
                                 2 * bounds.height()}, 1e-9);
    }
}

TEST(MediaTypeBadges, VideoBodyIsASnappedBoxWithItsOwnRadius) {
    struct Case {
        gfx::Rect frame;
        gfx::Rect body;
    };
    const Case cases[] = {
        {{0, 0, 56, 28}, {5, 8, 12, 12}},
        {{0, 0, 57, 29}, {5, 8, 12, 13}},
        {{0.3, 0, 56, 28}, {5.3, 8, 12, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.frame));
        // The badge's own corner radius does not reach the body.
        auto rec = record([&] { drawFormatBadgeVideo(c.frame, 0); });
        const gfx::Path body = rec->operations(Op::fill).at(1).path;
        EXPECT_EQ(body.bounds(), c.body);
        EXPECT_EQ(body, gfx::Path::roundedRect(c.body, 2.5));
    }
    // The lens: narrow end upright at x 18.5 from y 12.5 to 15.5, widening to 9 ... 19.
    auto rec = record([&] { drawFormatBadgeVideo(kGrid, 5); });
    const gfx::Path lens = rec->operations(Op::fill).at(2).path;
    expectEdgesNear(lens.bounds(), {18.5, 9, 4.5, 10}, 0.01);
    EXPECT_TRUE(lens.contains({18.7, 14}));
    EXPECT_FALSE(lens.contains({18.7, 12.2}));
    EXPECT_TRUE(lens.contains({21.6, 9.2}));
}

TEST(MediaTypeBadges, LivePhotoMarkIsFortyCircles) {
    auto rec = record([&] { drawFormatBadgeLivePhoto(kGrid, 5); });
    const gfx::Path mark = rec->operations(Op::fill).at(1).path;
    ASSERT_EQ(mark.subpathCount(), 40u);

    // The circles are made of curves only.
    for (const gfx::PathElement& e : mark.elements())
        EXPECT_TRUE(e.type == gfx::PathElementType::moveTo ||
                    e.type == gfx::PathElementType::curveTo ||
                    e.type == gfx::PathElementType::closeSubpath);
    const std::vector<gfx::Path> circles = subpaths(mark);
    for (std::size_t i = 0; i < 36; ++i) {
        SCOPED_TRACE("dot " + std::to_string(i));
        const gfx::Rect dot = circles[i].bounds();
        EXPECT_NEAR(dot.width(), 1.21, 0.011);
        EXPECT_NEAR(dot.height(), 1.21, 0.011);
        const double angle = i * M_PI / 18;  // 10 degrees apart, the first straight up
        EXPECT_NEAR(dot.midX(), 14 + 9.38 * std::sin(angle), 0.01);
        EXPECT_NEAR(dot.midY(), 14 - 9.38 * std::cos(angle), 0.01);
    }
    const double ringRadii[] = {7, 6, 3.5, 2};
    for (std::size_t i = 0; i < 4; ++i) {
        const double r = ringRadii[i];
        expectEdgesNear(circles[36 + i].bounds(), {14 - r, 14 - r, 2 * r, 2 * r}, 1e-3);
    }
}

// The cube: its rounded silhouette and the three faces' holes, the right one the mirror of the
// left about the square's centre line.
TEST(MediaTypeBadges, DepthEffectCubeIsASilhouetteWithThreeFaceHoles) {
    auto rec = record([&] { drawFormatBadgeDepthEffect(kGrid, 5); });
    const gfx::Path cube = rec->operations(Op::fill).at(1).path;
    ASSERT_EQ(cube.subpathCount(), 4u);
    const std::vector<gfx::Path> outlines = subpaths(cube);
    const gfx::Rect boxes[] = {
        {6, 5, 16, 18},                     // silhouette
        {7.99, 6.4, 20.0 - 7.99, 13.3 - 6.4},  // top face
        {7.28, 10.9, 13.4 - 7.28, 21.2 - 10.9},  // left face
        {14.6, 10.9, 20.7 - 14.6, 21.2 - 10.9},  // right face
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        expectEdgesNear(outlines[i].bounds(), boxes[i], 0.06);
    }
    // The top face's side vertices at y 9.73, its lower vertex at the near corner (14, 13.3).
    EXPECT_TRUE(cube.contains({14, 13.6}) ) << "the edges meet below the top face";
    EXPECT_FALSE(cube.contains({8.3, 9.73}));
}

// The panorama strip: upright ends 13 tall at x 5 and 23, the top bowing down to y 10.5 and the
// bottom up to y 17.5 at the middle, four curves and sharp corners.
TEST(MediaTypeBadges, PanoramaStripBowsInByThreeAtTheMiddle) {
    auto rec = record([&] { drawFormatBadgePanorama(kGrid, 5); });
    const gfx::Path strip = rec->operations(Op::fill).at(1).path;
    EXPECT_EQ(strip.subpathCount(), 1u);
    std::size_t curves = 0;
    for (const gfx::PathElement& e : strip.elements())
        if (e.type == gfx::PathElementType::curveTo) ++curves;
    EXPECT_EQ(curves, 4u);
    EXPECT_TRUE(strip.contains({14, 10.6}));
    EXPECT_FALSE(strip.contains({14, 10.4}));
    EXPECT_TRUE(strip.contains({14, 17.4}));
    EXPECT_FALSE(strip.contains({14, 17.6}));
    for (const gfx::Point corner : {gfx::Point{5.05, 7.6}, gfx::Point{22.95, 7.6}, gfx::Point{5.05, 20.4}, gfx::Point{22.95, 20.4}})
        EXPECT_TRUE(strip.contains(corner)) << corner.x << ", " << corner.y;
}

TEST(MediaTypeBadges, TimelapseDialIsEightBarsAndEightDots) {
    auto rec = record([&] { drawFormatBadgeTimelapse(kGrid, 5); });
    const gfx::Path dial = rec->operations(Op::fill).at(1).path;
    EXPECT_EQ(dial.subpathCount(), 16u);
    for (int i = 0; i < 8; ++i) {
        const double bar = i * M_PI / 4, dot = bar + M_PI / 8;
        auto at = [](double angle, double radius) {
            return gfx::Point{14 + radius * std::sin(angle), 14 - radius * std::cos(angle)};
        };
        SCOPED_TRACE("spoke " + std::to_string(i));
        EXPECT_TRUE(dial.contains(at(bar, 4.0)));
        EXPECT_TRUE(dial.contains(at(bar, 9.9)));
        EXPECT_FALSE(dial.contains(at(bar, 3.7)));   // the empty centre, 7.69 across
        EXPECT_FALSE(dial.contains(at(bar, 10.1)));
        EXPECT_TRUE(dial.contains(at(dot, 9.23)));
        EXPECT_FALSE(dial.contains(at(dot, 7.0)));    // nothing between the dots and the centre
    }
}

TEST(MediaTypeBadges, PixelsShowTheOpeningsAndLeaveTheRightOfTheFrameEmpty) {
    struct Probe {
        gfx::Point point;
        Tone tone;
    };
    struct Case {
        const char* name;
        Badge draw;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"DepthEffect",
         drawFormatBadgeDepthEffect,
         {{{14, 9.8}, Tone::background},     // the top face is open
          {{10.3, 16}, Tone::background},    // the left face
          {{17.7, 16}, Tone::background},    // the right face
          {{14, 17.5}, Tone::foreground},    // the upright edge at the near corner
          {{6.6, 14}, Tone::foreground},     // the silhouette's left side
          {{14, 5.7}, Tone::foreground}}},   // its top
        {"LivePhoto",
         drawFormatBadgeLivePhoto,
         {{{14, 14}, Tone::background},      // the centre hole
          {{14, 11.3}, Tone::foreground},    // the centre ring
          {{14, 9.25}, Tone::background},    // between the rings
          {{14, 7.5}, Tone::foreground},     // the thin ring
          {{14, 6.0}, Tone::background},     // between the ring and the dots
          {{14, 4.62}, Tone::foreground}}},  // the top dot
        {"Video",
         drawFormatBadgeVideo,
         {{{11, 14}, Tone::foreground},
          {{17.75, 14}, Tone::background},   // between body and lens
          {{22, 14}, Tone::foreground},
          {{20, 9.5}, Tone::background}}},   // outside the lens' slanting edge
        {"Panorama",
         drawFormatBadgePanorama,
         {{{14, 14}, Tone::foreground},
          {{14, 9.5}, Tone::background},     // above the bowed top edge
          {{14, 18.5}, Tone::background},
          {{5.2, 9.5}, Tone::foreground},    // corners stay sharp
          {{22.8, 18.5}, Tone::foreground}}},
        {"Timelapse",
         drawFormatBadgeTimelapse,
         {{{14, 14}, Tone::background},
          {{14, 6.5}, Tone::foreground},
          {{14 + 9.23 * std::sin(M_PI / 8), 14 - 9.23 * std::cos(M_PI / 8)}, Tone::foreground},
          {{14 + 6 * std::sin(M_PI / 8), 14 - 6 * std::cos(M_PI / 8)}, Tone::background}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const gfx::Bitmap image = render(c.draw);
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(testing::PrintToString(p.point.x) + ", " +
                         testing::PrintToString(p.point.y));
            EXPECT_EQ(toneAt(image, p.point), p.tone);
        }
        // Margins and the strip right of the square stay untouched.
        for (gfx::Point p : {gfx::Point{1, 14}, gfx::Point{14, 1}, gfx::Point{14, 27},
                             gfx::Point{27, 14}, gfx::Point{40, 14}, gfx::Point{55.5, 27.5}})
            EXPECT_EQ(toneAt(image, p), Tone::clear);
    }
}

TEST(MediaTypeBadges, WithoutAContextNothingHappens) {
    // No context is current: the routines return quietly.
    for (const NamedBadge& badge : kBadges) badge.draw(kGrid, 5);
    EXPECT_EQ(gfx::currentContext(), nullptr);
}

TEST(MediaTypeBadges, WritesTheBadgesAt3x) {
    writeIconImages("media-type-badges", artwork::mediaTypeBadgeIcons(), std::nullopt);
    EXPECT_EQ(artwork::mediaTypeBadgeIcons().size(), std::size(kBadges));
}

}  // namespace
}  // namespace media_type_badges_tests
