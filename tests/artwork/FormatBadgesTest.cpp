/*
 * Checks the drawn format badges, each a rounded background plate with a word of letter outlines
 * on top. Geometry and paint order are read from a recording of the drawing calls, while what
 * depends on filling and stroking, such as open counters, stroke width and clamped corners, is
 * read from rendered pixels. The table in badges() drives the tests that cover every badge; others
 * pick single outlines by index, so the order of outlines within a letters path matters
 * throughout. Expected coordinates are in the 56 × 28 grid frame unless a test gives its own
 * frame.
 */
#include "artwork/FormatBadges.h"

#include "platform/gfx/Context.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace format_badges_tests {
namespace {

using namespace icon_test;
using Badge = void (*)(const gfx::Rect&, double, double);

// In this frame the plate spans x 4 to 44 and y 4 to 24, so it is 40 × 20 around the centre (24,
// 14).
const gfx::Rect kGrid{0, 0, 56, 28};
const gfx::Color kBackground(0.2, 0.2, 0.2, 0.8);
const gfx::Color kLetters(0.7, 0.7, 0.7, 1);

// The recording of a badge in a frame, with the grid's line width and corner radius unless given.
std::shared_ptr<gfx::RecordingContext> recordBadge(Badge badge, const gfx::Rect& frame,
                                                   double lineWidth = 0.5,
                                                   double cornerRadius = 5) {
    return record([&] { badge(frame, lineWidth, cornerRadius); });
}

// The background and the letters: the first and second fills of a badge.
gfx::Path plateOf(const gfx::RecordingContext& rec) {
    // The order of the fills is what tells plate from letters here, so an extra fill before either
    // would make these two helpers return the wrong path.
    return rec.operations(Op::fill).at(0).devicePath;
}
gfx::Path lettersOf(const gfx::RecordingContext& rec) {
    return rec.operations(Op::fill).at(1).devicePath;
}

// A box by its edges, as the badges' letters are described.
gfx::Rect edges(double left, double right, double top, double bottom) {
    // Takes left, right, top, bottom, not an origin and a size: edges(4, 44, 4, 24) is the
    // rectangle at (4, 4) measuring 40 × 20.
    return {left, top, right - left, bottom - top};
}

struct BadgeCase {
    const char* name;
    Badge draw;
    // Every outline of the letters path in order (letters, each followed by its counters), by the
    // box it spans in the grid's frame.
    std::vector<gfx::Rect> outlines;
};

const std::vector<BadgeCase>& badges() {
    // RAW, for example, lists R, R's counter, A, A's counter, W.
    // RepeatedLettersAreTheSameOutlineMoved uses the same positions as indices, so a change in
    // outline order has to be made there as well.
    static const std::vector<BadgeCase> cases = {
        {"RAW",
         drawFormatBadgeRAW,
         {edges(10.75, 17.3, 9.2, 19.0), edges(11.7, 16.2, 10.1, 13.7),
          edges(19.0, 26.5, 9.2, 19.0), edges(20.9, 24.6, 10.4, 16.3),
          edges(26.2, 37.75, 9.2, 19.0)}},
        {"HEIC",
         drawFormatBadgeHEIC,
         {edges(10.7, 17.3, 9.2, 19.0), edges(19.9, 26.2, 9.2, 19.0), edges(28.3, 29.3, 9.2, 19.0),
          edges(32.0, 38.3, 9.2, 19.0)}},
        {"JPEG",
         drawFormatBadgeJPEG,
         {edges(7.7, 14.1, 9.2, 19.1), edges(16.6, 23.1, 9.2, 19.0), edges(17.6, 22.2, 10.1, 13.8),
          edges(25.0, 31.3, 9.2, 19.0), edges(33.1, 39.7, 9.09, 19.1)}},
        {"PNG",
         drawFormatBadgePNG,
         {edges(12.1, 18.6, 9.19, 19.0), edges(13.1, 17.6, 10.1, 13.8),
          edges(20.4, 27.3, 9.2, 19.0), edges(29.6, 36.1, 9.09, 19.1)}},
        {"TIFF",
         drawFormatBadgeTIFF,
         {edges(10.8, 17.6, 9.2, 19.0), edges(19.5, 20.5, 9.2, 19.0), edges(23.2, 29.5, 9.2, 19.0),
          edges(31.1, 37.4, 9.2, 19.0)}},
        {"HDR",
         drawFormatBadgeHDR,
         {edges(12.1, 18.7, 9.2, 19.0), edges(21.3, 27.75, 9.2, 19.0),
          edges(22.3, 26.8, 10.1, 18.1), edges(29.9, 36.5, 9.2, 19.0),
          edges(30.9, 35.4, 10.1, 13.7)}},
        {"GIF",
         drawFormatBadgeGIF,
         {edges(14.9, 21.5, 9.09, 19.1), edges(23.8, 24.8, 9.2, 19.0),
          edges(27.4, 33.8, 9.2, 19.0)}},
    };
    return cases;
}

TEST(FormatBadgesTest, BackgroundIsSnappedAndLettersFollowTheFrame) {
    // The word of the RAW badge spans these fractions; its points are never rounded.
    const double wordLeft = 0.19196, wordRight = 0.67429, cap = 0.32857, base = 0.67857;
    struct Case {
        gfx::Rect frame;
        gfx::Rect plate;
    };
    // Plate edges are the grid's edges scaled to the frame and rounded to whole points from the
    // frame's origin. For 57 × 29 the right edge is 44 / 56 × 57 = 44.79, so 45; for 50 × 25 the
    // left edge is 3.57, so 4. The last case shows that the origin's own fraction is kept: 0.5 + 4
    // = 4.5.
    const Case cases[] = {
        {{0, 0, 56, 28}, edges(4, 44, 4, 24)},
        {{0, 0, 112, 56}, edges(8, 88, 8, 48)},
        {{0, 0, 56, 56}, edges(4, 44, 8, 48)},
        {{0, 0, 57, 29}, edges(4, 45, 4, 25)},
        {{0, 0, 50, 25}, edges(4, 39, 4, 21)},
        {{0.5, 0.25, 56, 28}, edges(4.5, 44.5, 4.25, 24.25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "frame " << c.frame);
        const auto rec = recordBadge(drawFormatBadgeRAW, c.frame);
        expectEdgesNear(plateOf(*rec).bounds(), c.plate);
        const double w = c.frame.width(), h = c.frame.height();
        // The letters scale with width and height separately and stay unrounded: at width 57 the
        // word starts at 57 × 0.19196 = 10.94, although the plate beneath it has moved to whole
        // points.
        expectEdgesNear(lettersOf(*rec).bounds(),
                        edges(c.frame.minX() + w * wordLeft, c.frame.minX() + w * wordRight,
                              c.frame.minY() + h * cap, c.frame.minY() + h * base));
    }
}

TEST(FormatBadgesTest, PaintsBackgroundThenLettersFilledAndStrokedWithoutTouchingState) {
    for (const BadgeCase& badge : badges()) {
        SCOPED_TRACE(badge.name);
        // A width other than the usual 0.5 shows that the argument reaches the stroke.
        const auto rec = recordBadge(badge.draw, kGrid, 0.75, 5);
        // The whole list of operations is compared, so a save, a transform or a clip added to a
        // badge fails here even if the picture stays the same.
        EXPECT_EQ(kinds(*rec), (std::vector<Op>{Op::setFillColor, Op::fill, Op::setFillColor,
                                                Op::fill, Op::setStrokeColor, Op::stroke}));
        const auto fills = rec->operations(Op::fill);
        const auto stroke = rec->operations(Op::stroke).at(0);
        EXPECT_EQ(fills[0].fillColor, kBackground);
        EXPECT_EQ(fills[1].fillColor, kLetters);
        EXPECT_EQ(stroke.strokeColor, kLetters);
        EXPECT_FALSE(fills[0].path.usesEvenOddFillRule);
        // Under the nonzero rule a counter stays open only if it winds against its letter, so the
        // direction of each outline matters. CountersAndOpeningsStayOpen checks the result in
        // pixels.
        EXPECT_FALSE(fills[1].path.usesEvenOddFillRule);
        // One path filled, then stroked along the same outlines with the default join.
        EXPECT_EQ(stroke.path.elements(), fills[1].path.elements());
        EXPECT_DOUBLE_EQ(stroke.lineWidth, 0.75);
        EXPECT_EQ(stroke.path.lineJoinStyle, gfx::LineJoin::miter);
        EXPECT_TRUE(stroke.ctm.isIdentity());
        EXPECT_EQ(rec->gStateDepth(), 0);
    }
}

TEST(FormatBadgesTest, LettersLieInTheirBoxes) {
    for (const BadgeCase& badge : badges()) {
        SCOPED_TRACE(badge.name);
        const auto rec = recordBadge(badge.draw, kGrid);
        const std::vector<gfx::Path> parts = subpaths(lettersOf(*rec));
        // Must stop the test on a mismatch, since the loop indexes the expected boxes by the
        // position of the drawn outline.
        ASSERT_EQ(parts.size(), badge.outlines.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "outline " << i);
            expectEdgesNear(parts[i].bounds(), badge.outlines[i], 0.1);
        }
        // The word lies a tenth below the background's centre line (y 14) and is centred across
        // it (x 24) to within half a point.
        const gfx::Rect word = lettersOf(*rec).bounds();
        // Flat letters run from 9.2 to 19.0, which gives 14.1. Round ones such as G overshoot both
        // ends, 9.09 to 19.1, and so leave the middle within the tolerance.
        EXPECT_NEAR(word.midY(), 14.1, 0.02);
        EXPECT_LE(std::fabs(word.midX() - 24), 0.5) << word;
    }
}

TEST(FormatBadgesTest, RepeatedLettersAreTheSameOutlineMoved) {
    struct Case {
        Badge from;
        std::size_t fromOutline;
        Badge to;
        std::size_t toOutline;
        double shift;  // in the grid's frame
    };
    // Indices count counters as outlines: in HDR the H is 0, the D 1, its counter 2, the R 3 and
    // its counter 4. A negative shift, as for the G, means the letter sits further left in the
    // second badge.
    const Case cases[] = {
        {drawFormatBadgeHEIC, 0, drawFormatBadgeHDR, 0, 1.41},               // H
        {drawFormatBadgeRAW, 0, drawFormatBadgeHDR, 3, 19.2},                // R
        {drawFormatBadgeRAW, 1, drawFormatBadgeHDR, 4, 19.2},                // R's counter
        {drawFormatBadgeHEIC, 1, drawFormatBadgeJPEG, 3, 5.1},               // E
        {drawFormatBadgeTIFF, 2, drawFormatBadgeTIFF, 3, 7.95},              // F
        {drawFormatBadgePNG, 0, drawFormatBadgeJPEG, 1, 4.5},                // P
        {drawFormatBadgePNG, 3, drawFormatBadgeGIF, 0, 14.93 - 29.58},       // G
        {drawFormatBadgeTIFF, 1, drawFormatBadgeGIF, 1, 4.3},                // I
        {drawFormatBadgeTIFF, 2, drawFormatBadgeGIF, 2, 27.45 - 23.17},      // F
    };
    for (const Case& c : cases) {
        const auto from = subpaths(lettersOf(*recordBadge(c.from, kGrid))).at(c.fromOutline);
        const auto to = subpaths(lettersOf(*recordBadge(c.to, kGrid))).at(c.toOutline);
        ASSERT_EQ(from.elements().size(), to.elements().size());
        // The measured shift, not the rounded one from the table, moves the outline. Placement is
        // thus held to 0.01 while the shape must agree to 1e-9.
        const double dx = to.elements()[0].points[0].x - from.elements()[0].points[0].x;
        EXPECT_NEAR(dx, c.shift, 0.01);
        gfx::Path moved = from;
        moved.applyTransform(gfx::AffineTransform::translation(dx, 0));
        for (std::size_t i = 0; i < to.elements().size(); ++i)
            for (std::size_t k = 0; k < 3; ++k) {
                EXPECT_NEAR(moved.elements()[i].points[k].x, to.elements()[i].points[k].x, 1e-9);
                EXPECT_NEAR(moved.elements()[i].points[k].y, to.elements()[i].points[k].y, 1e-9);
            }
    }
}

TEST(FormatBadgesTest, RightAngledCornersAreRoundedOutsideAndFilledInside) {
    // The H of the HEIF badge: its stem's top-left corner at (10.718, 9.2) is cut by a 0.14
    // rounding; the inner corner where the crossbar leaves the stem, at (11.708, 13.63), gains a
    // 0.056 fillet.
    const gfx::Path h = subpaths(lettersOf(*recordBadge(drawFormatBadgeHEIC, kGrid))).at(0);
    struct Probe {
        gfx::Point p;
        bool inside;
    };
    // Taking both cuts as circles, the outer one has its centre at (10.858, 9.34): the first probe
    // is 0.156 away, beyond 0.14, so it is cut off, and the second is 0.07 away, so it stays. The
    // fillet's centre is (11.764, 13.574): (11.718, 13.62) is 0.065 away, beyond 0.056, so it is
    // filled, while (11.74, 13.60) is 0.035 away and stays open.
    const Probe probes[] = {
        {{10.748, 9.23}, false}, {{10.80, 9.30}, true},  {{10.748, 9.5}, true},
        {{11.718, 13.62}, true}, {{11.76, 13.58}, false}, {{11.718, 13.5}, false},
        {{11.74, 13.60}, false},  // filled only by a fillet larger than 0.056
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(h.contains(probe.p), probe.inside) << probe.p;
}

TEST(FormatBadgesTest, StrokeKeepsItsWidthOnALargerFrame) {
    const gfx::Rect frame{0, 0, 112, 56};
    const auto rec = recordBadge(drawFormatBadgeHEIC, frame, 0.5, 5);
    EXPECT_DOUBLE_EQ(rec->operations(Op::stroke).at(0).lineWidth, 0.5);
    EXPECT_TRUE(rec->operations(Op::stroke).at(0).ctm.isIdentity());
    expectEdgesNear(lettersOf(*rec).bounds(), edges(21.44, 76.56, 18.4, 38.0), 0.1);

    // The I, a bar 1.98 wide at this size, shows 1.98 + 0.5 wide once stroked (not 1.98 + 1).
    const gfx::Bitmap image = renderIcon(
        {112, 56}, 4, [](const gfx::Rect& f) { drawFormatBadgeHEIC(f, 0.5, 5); });
    int lit = 0;
    for (int x = 54 * 4; x < 62 * 4; ++x)
        if (image.pixel(x, 28 * 4).r > 115) ++lit;
    // Four pixels make a point. The tolerance of 0.3 still rejects 2.98, the width a stroke scaled
    // with the frame would give.
    EXPECT_NEAR(lit / 4.0, 2.48, 0.3);
}

// A badge drawn in the grid's frame at 3x, read at points of the frame.
Rendering render(Badge badge, double lineWidth = 0.5, double cornerRadius = 5) {
    return {renderIcon({56, 28}, 3,
                       [&](const gfx::Rect& f) { badge(f, lineWidth, cornerRadius); })};
}

bool isColor(gfx::RGBA8 p, const gfx::Color& c) { return pixelNear(p, c, 5); }

TEST(FormatBadgesTest, CountersAndOpeningsStayOpen) {
    struct Probe {
        const char* name;
        Badge badge;
        gfx::Point hole;    // must show the background
        gfx::Point letter;  // must show the letters' grey
    };
    // Each hole is paired with a point on the letter, because a badge without letters would pass
    // the hole checks alone. The boxes of A and W overlap, 26.2 against 26.5, so their gap is
    // probed near the base line, where the slanted strokes stand apart.
    const Probe probes[] = {
        {"R's bowl", drawFormatBadgeRAW, {13.9, 11.9}, {11.25, 16.0}},
        {"A's counter", drawFormatBadgeRAW, {22.75, 14.5}, {22.75, 16.65}},
        {"P's bowl (JPEG)", drawFormatBadgeJPEG, {19.9, 11.95}, {17.1, 16.0}},
        {"P's bowl (PNG)", drawFormatBadgePNG, {15.35, 11.95}, {12.6, 16.0}},
        {"G's mouth (PNG)", drawFormatBadgePNG, {35.6, 13.2}, {35.6, 14.45}},
        {"G's mouth (GIF)", drawFormatBadgeGIF, {20.9, 13.2}, {20.9, 14.45}},
        {"D's counter", drawFormatBadgeHDR, {24.55, 14.1}, {21.8, 14.1}},
        {"R's bowl (HDR)", drawFormatBadgeHDR, {33.1, 11.9}, {30.4, 16.0}},
        {"E between its arms", drawFormatBadgeHEIC, {23.0, 11.8}, {23.0, 9.63}},
        {"between A and W", drawFormatBadgeRAW, {27.8, 18.8}, {26.0, 18.8}},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.name);
        const Rendering r = render(probe.badge);
        EXPECT_TRUE(isColor(r.at(probe.hole.x, probe.hole.y), kBackground));
        EXPECT_TRUE(isColor(r.at(probe.letter.x, probe.letter.y), kLetters));
    }
}

TEST(FormatBadgesTest, CornerRadiusIsClampedToACapsule) {
    const gfx::Color clear(0, 0, 0, 0);
    struct Case {
        double radius;
        bool cornerFilled;    // (4.2, 4.2), just inside the background's corner
        bool shoulderFilled;  // (6, 7), outside a capsule's round end
    };
    // With radius 5 the corner's centre is (9, 9): (4.2, 4.2) is 6.8 away and clear, (6, 7) is 3.6
    // away and filled. With radius 10 the centre is (14, 14), and (6, 7) is 10.6 away, so it is
    // clear too.
    const Case cases[] = {{0, true, true}, {5, false, true}, {10, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "radius " << c.radius);
        const Rendering r = render(drawFormatBadgeRAW, 0.5, c.radius);
        EXPECT_TRUE(isColor(r.at(4.2, 4.2), c.cornerFilled ? kBackground : clear));
        EXPECT_TRUE(isColor(r.at(6, 7), c.shoulderFilled ? kBackground : clear));
        // The middle of the left edge is 9.4 from a capsule's centre, inside its radius of 10, so
        // it is filled at every radius.
        EXPECT_TRUE(isColor(r.at(4.6, 14), kBackground));
    }
    // Any radius beyond half the background's height draws the same capsule.
    const gfx::Bitmap capsule = render(drawFormatBadgeRAW, 0.5, 10).image;
    for (double radius : {12.0, 25.0, 1e6}) {
        const gfx::Bitmap wider = render(drawFormatBadgeRAW, 0.5, radius).image;
        int differing = 0;
        for (int y = 0; y < capsule.pixelHeight(); ++y)
            for (int x = 0; x < capsule.pixelWidth(); ++x)
                differing += capsule.pixel(x, y) == wider.pixel(x, y) ? 0 : 1;
        EXPECT_EQ(differing, 0) << "radius " << radius;
    }
}

TEST(FormatBadgesTest, WithoutAContextNothingHappens) {
    // The calls below only mean something with no context in force, so one left current by an
    // earlier test must stop this one. Passing then means that each badge returns without a crash.
    ASSERT_EQ(gfx::currentContext(), nullptr);
    for (const BadgeCase& badge : badges()) badge.draw(kGrid, 0.5, 5);
}

TEST(FormatBadgesTest, WritesEveryBadgeAt3x) {
    const auto icons = artwork::formatBadgeIcons();
    // Ties the published list to the table above: a badge added to just one of them fails here.
    ASSERT_EQ(icons.size(), badges().size());
    for (const artwork::IconEntry& icon : icons) EXPECT_EQ(icon.designSize, (gfx::Size{56, 28}));
    writeIconImages("format-badges", icons, std::nullopt);
}

}  // namespace
}  // namespace format_badges_tests
