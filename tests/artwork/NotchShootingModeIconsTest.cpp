/*
 * Checks the shooting mode marks by recording what each routine draws and comparing it with
 * numbers worked out mainly for a 64 × 64 frame. There the marks are laid out in an icon square
 * (10, 10, 44, 44), so a fraction f of the square lands at 10 + 44·f. Recorded paths are in the
 * routine's own drawing space, before the reduction that some marks leave on the context; a
 * rendered bitmap has that reduction applied. The dispatch functions are checked by comparing
 * their recordings with those of the routines called directly.
 */
#include "artwork/LivePhotoNotchIcon.h"
#include "artwork/NotchFileFormatBadges.h"
#include "artwork/NotchShootingModeIcons.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/FontCatalog.h"
#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/PaintedShapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace notch_shooting_mode_icons_tests {
namespace {

using namespace icon_test;

const gfx::Rect kBounds{0, 0, 64, 64};
const gfx::Color kLightGrey(0.69, 0.722, 0.753, 1);
const gfx::Color kDarkGrey(0.322, 0.337, 0.353, 1);

class NotchShootingModeIcons : public CatalogColoursTest {
protected:
    // The dispatch test needs this colour, because the file format badges look up "Orange" and
    // draw nothing without it.
    NotchShootingModeIcons() : CatalogColoursTest({{"Orange", gfx::Color(1, 0.6, 0, 1)}}) {}
    void TearDown() override {
        // One test removes a font from the shared catalogue; without the reset, the timer marks of
        // later tests in the process would draw nothing.
        gfx::FontCatalog::shared().reset();
        CatalogColoursTest::TearDown();
    }
};

struct Mark {
    const char* name;
    FrameRoutine draw;
    double reduced;  // the scale left on the context; 1 for none
};

// The list is built on the first call and shared after that. The Live Photo mark is not in it, so
// the loops over this list leave that mark to the dispatch test.
const std::vector<Mark>& marks() {
    static const std::vector<Mark> list = {
        {"burst", drawNotchBurstIcon, 1},
        {"single", drawNotchSingleIcon, 0.9},
        {"timer 5", drawNotchTimerFiveSecondsIcon, 1},
        {"timer 10", drawNotchTimerTenSecondsIcon, 1},
        {"timer 30", drawNotchTimerThirtySecondsIcon, 1},
        {"bracket", drawNotchBracketIcon, 0.95},
        {"depth", drawNotchDepthIcon, 0.9},
        {"dual photo", drawNotchDualPhotoIcon, 0.9},
    };
    return list;
}

// The reduction is applied outside any saved state, so a caller that goes on drawing must save and
// restore the context around these routines.
TEST_F(NotchShootingModeIcons, ReducedMarksLeaveTheirScaleAndTranslationInForce) {
    for (const Mark& mark : marks()) {
        SCOPED_TRACE(mark.name);
        for (const gfx::Rect& frame : {kBounds, gfx::Rect{0, 0, 50, 37}}) {
            auto rec = record(mark.draw, frame);
            const gfx::AffineTransform after = rec->ctm();
            EXPECT_DOUBLE_EQ(after.a, mark.reduced);
            EXPECT_DOUBLE_EQ(after.d, mark.reduced);
            const double s = mark.reduced;
            // The translation acts in the scaled space: a point p lands at s·p + s(1 − s)/2·size.
            EXPECT_NEAR(after.tx, s * (1 - s) / 2 * frame.width(), 1e-12);
            EXPECT_NEAR(after.ty, s * (1 - s) / 2 * frame.height(), 1e-12);
            // Only the bracket saves, and restores what it saved.
            EXPECT_EQ(rec->gStateDepth(), 0);
        }
    }
}

TEST_F(NotchShootingModeIcons, ShapesSitWhereTheBadgePutsThem) {
    struct Case {
        const char* name;
        FrameRoutine draw;
        Op op;
        std::size_t index;  // among the operations of that kind
        gfx::Rect bounds;   // in the routine's drawing space
        // A fraction rounded to five places, such as the sun's 0.63068, can put an edge off by
        // 44·0.000005 = 0.00022, which a tolerance of 1e-3 admits.
        double tolerance;
    };
    const Case cases[] = {
        {"burst head", drawNotchBurstIcon, Op::fill, 0, {41.5, 22.5, 4, 4}, 1e-3},
        {"burst runner", drawNotchBurstIcon, Op::stroke, 2, {29, 25, 17, 15}, 1e-3},  // hand (46, 33), foot (29, 40)
        {"burst rear trail", drawNotchBurstIcon, Op::stroke, 0, {17, 25, 12, 15}, 1e-3},
        {"single sun", drawNotchSingleIcon, Op::fill, 0, {37.75, 21.75, 8.5, 8.5}, 1e-3},
        {"single head", drawNotchSingleIcon, Op::fill, 1, {20.5, 20, 4, 4}, 1e-3},
        {"timer ring", drawNotchTimerTenSecondsIcon, Op::stroke, 0, {19, 19, 26, 26}, 0.01},
        {"bracket left frame", drawNotchBracketIcon, Op::stroke, 0, {13, 23, 18, 18}, 1e-9},
        {"bracket right frame", drawNotchBracketIcon, Op::stroke, 1, {33, 23, 18, 18}, 1e-9},
        {"bracket cut", drawNotchBracketIcon, Op::fill, 0, {17, 17, 30, 30}, 1e-9},
        {"bracket centre frame", drawNotchBracketIcon, Op::stroke, 2, {23, 23, 18, 18}, 1e-9},
        {"bracket square", drawNotchBracketIcon, Op::fill, 1, {26, 26, 12, 12}, 1e-9},
        {"dual divider", drawNotchDualPhotoIcon, Op::fill, 2, {31, 16, 2, 32}, 1e-9},
        {"dual sun", drawNotchDualPhotoIcon, Op::fill, 3, {37.75, 22, 8.5, 8.5}, 1e-3},
        {"dual left half", drawNotchDualPhotoIcon, Op::fill, 0, {13, 17, 14, 30}, 1e-3},
        {"depth outline", drawNotchDepthIcon, Op::stroke, 2, {19.4428, 17.5, 25.1144, 29}, 1e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rec = record(c.draw, kBounds);
        const auto ops = rec->operations(c.op);
        ASSERT_GT(ops.size(), c.index);
        expectRectNear(ops[c.index].path.bounds(), c.bounds, c.tolerance);
    }
}

TEST_F(NotchShootingModeIcons, TimerRingOpensAtHalfPastTenAndTheTickPointsIn) {
    auto rec = record(drawNotchTimerFiveSecondsIcon, kBounds);
    const auto strokes = rec->operations(Op::stroke);
    ASSERT_EQ(strokes.size(), 1u);
    const auto& elements = strokes[0].path.elements();
    // The path starts at the tick's inner end, four points inside the ring, and its second element
    // reaches the top of the ring at (32, 19).
    expectPointNear(elements.front().points[0], {32, 23}, 1e-3);
    expectPointNear(elements[1].points[0], {32, 19}, 1e-3);
    const gfx::Point end = elements.back().endPoint();
    // The ring has its centre at (32, 32) and a radius of 13, so the point halfway between nine
    // and twelve o'clock is 32 − 13·0.7071 = 22.81 on both axes.
    EXPECT_NEAR(end.x, 22.8, 0.05);
    EXPECT_NEAR(end.y, 22.8, 0.05);
    EXPECT_EQ(strokes[0].strokeColor, kDarkGrey);
    EXPECT_EQ(strokes[0].path.lineCapStyle, gfx::LineCap::round);
    // Closing the path would draw a line from the gap back to the tick's inner end.
    EXPECT_FALSE(strokes[0].path.elements().back().type == gfx::PathElementType::closeSubpath);
}

TEST_F(NotchShootingModeIcons, TimerSecondsStayInARectangleFromTheContextsOrigin) {
    // The expected rectangle keeps the frame's full height and is pushed down by half the space
    // that one line leaves free, which centres the seconds vertically. Taking the line height from
    // the font keeps its metrics out of the table.
    const double lineHeight = gfx::Font::named("SofiaSans-Regular_SemiBold", 14)->lineHeight();
    struct Case {
        gfx::Rect frame;
        gfx::Rect text;
    };
    const Case cases[] = {
        {kBounds, {0, (64 - lineHeight) / 2, 64, 64}},
        // The frame's origin moves the ring but not the seconds.
        {{10, 20, 64, 64}, {0, (64 - lineHeight) / 2, 64, 64}},
        {{0, 0, 50, 37}, {0, (37 - lineHeight) / 2, 50, 37}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.frame));
        auto rec = record(drawNotchTimerThirtySecondsIcon, c.frame);
        const auto texts = rec->operations(Op::text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "30");
        expectRectNear(texts[0].rect, c.text, 1e-9);
        EXPECT_TRUE(texts[0].smoothFonts);
        EXPECT_EQ(rec->operations(Op::stroke).at(0).path.bounds().minX() > c.frame.minX(), true);
    }
}

TEST_F(NotchShootingModeIcons, FrameThatIsNotSquareStretchesShapesButNotLines) {
    auto rec = record(drawNotchDualPhotoIcon, {0, 0, 50, 37});
    // The icon square is (8, 6, 34, 25); the sun becomes an ellipse.
    const gfx::Rect sun = rec->operations(Op::fill).at(3).path.bounds();
    // Each side of the icon square scales its own axis: the width is 34·0.19318 = 6.57 and the
    // height 25·0.19318 = 4.83, where the 64-point frame gives 44·0.19318 = 8.5 for both.
    EXPECT_NEAR(sun.width(), 34 * (0.82386 - 0.63068), 1e-4);
    EXPECT_NEAR(sun.height(), 25 * (0.46591 - 0.27273), 1e-4);
    for (const auto& stroke : rec->operations(Op::stroke)) EXPECT_EQ(stroke.lineWidth, 2);
}

TEST_F(NotchShootingModeIcons, BracketErasesTheSideFramesAroundTheMiddle) {
    const gfx::Color ground(0.2, 0.4, 0.9, 1);
    const gfx::Bitmap image = renderIcon({64, 64}, 4, drawNotchBracketIcon, ground);
    // Points of the drawing, placed through the 0.95 reduction.
    auto at = [&](double x, double y) { return image.pixelAtPoint({0.95 * x + 1.52, 0.95 * y + 1.52}); };
    // The right frame's outer side remains, and its top edge outside the cut circle (radius 15
    // about (32, 32)); inside the circle the edge is erased and the ground shows.
    EXPECT_TRUE(pixelNear(at(51, 32), kLightGrey, 3));
    // (46, 23) is 16.6 from the circle's centre and keeps its paint, while (43, 23) is 14.2 away
    // and loses it. The second point also clears the middle frame, whose line ends at x 42.
    EXPECT_TRUE(pixelNear(at(46, 23), kLightGrey, 3));
    // Finding the ground here, and not a hole in it, shows that the erasing is confined to the
    // layer that holds the side frames.
    EXPECT_TRUE(pixelNear(at(43, 23), ground, 3));
    // The left frame is the dark grey at 40 % over the ground.
    const gfx::Color leftOverGround(0.4 * 0.322 + 0.6 * 0.2, 0.4 * 0.337 + 0.6 * 0.4, 0.4 * 0.353 + 0.6 * 0.9, 1);
    EXPECT_TRUE(pixelNear(at(13, 32), leftOverGround, 3));
    // Middle frame and square, drawn after the layer, are whole.
    EXPECT_TRUE(pixelNear(at(23, 32), kDarkGrey, 3));
    // This point and the one before it lie inside the cut circle, so painting the middle before
    // the cut would erase it.
    EXPECT_TRUE(pixelNear(at(32, 32), kLightGrey, 3));
}

TEST_F(NotchShootingModeIcons, DispatchDrawsTheRoutineOfEachModeAndFormat) {
    struct Case {
        const char* name;
        std::function<void()> dispatched;
        std::function<void()> expected;
    };
    // The returned lambdas hold their value by copy, so the drawing happens later, inside record,
    // and not while the table is being built.
    const auto mode = [](ShootingMode m) { return [m] { drawNotchShootingModeIcon(m, kBounds); }; };
    const auto format = [](FileFormat f) { return [f] { drawNotchFileFormatIcon(f); }; };
    // RAW+ and ProRAW+ have no drawing of their own and must match RAW and ProRAW.
    const Case cases[] = {
        {"burst", mode(ShootingMode::burst), [] { drawNotchBurstIcon(kBounds); }},
        {"single shot", mode(ShootingMode::singleShot), [] { drawNotchSingleIcon(kBounds); }},
        {"5 s", mode(ShootingMode::timer5), [] { drawNotchTimerFiveSecondsIcon(kBounds); }},
        {"10 s", mode(ShootingMode::timer10), [] { drawNotchTimerTenSecondsIcon(kBounds); }},
        {"30 s", mode(ShootingMode::timer30), [] { drawNotchTimerThirtySecondsIcon(kBounds); }},
        {"bracket", mode(ShootingMode::bracket), [] { drawNotchBracketIcon(kBounds); }},
        {"Live Photo", mode(ShootingMode::livePhoto), [] { drawNotchLivePhotoIcon(kBounds); }},
        {"depth", mode(ShootingMode::depth), [] { drawNotchDepthIcon(kBounds); }},
        {"dual photo", mode(ShootingMode::dualPhoto), [] { drawNotchDualPhotoIcon(kBounds); }},
        {"JPG", format(FileFormat::jpg), drawNotchFileFormatJPGIcon},
        {"JPG HI", format(FileFormat::jpgHigh), drawNotchFileFormatJPGHIIcon},
        {"TIFF", format(FileFormat::tiff), drawNotchFileFormatTIFFIcon},
        {"PNG", format(FileFormat::png), drawNotchFileFormatPNGIcon},
        {"RAW", format(FileFormat::raw), drawNotchFileFormatRAWIcon},
        {"RAW+", format(FileFormat::rawPlus), drawNotchFileFormatRAWIcon},
        {"HEIF", format(FileFormat::heif), drawNotchFileFormatHEIFIcon},
        {"HEIF HI", format(FileFormat::heifHigh), drawNotchFileFormatHEIFHIIcon},
        {"ProRAW", format(FileFormat::proRaw), drawNotchFileFormatPRORAWIcon},
        {"ProRAW+", format(FileFormat::proRawPlus), drawNotchFileFormatPRORAWIcon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto got = record(c.dispatched);
        auto want = record(c.expected);
        // Two empty recordings would compare equal, so a dispatch that draws nothing has to be
        // caught separately.
        EXPECT_FALSE(got->operations().empty());
        expectSameDrawing(*got, *want);
    }
    // Values cast from numbers that name no mode or format.
    for (int number : {-1, 9, 1000}) {
        SCOPED_TRACE(number);
        EXPECT_TRUE(record(mode(static_cast<ShootingMode>(number)))->operations().empty());
    }
    // The table above covers nine modes and ten formats. Counted from zero, 9 and 10 are therefore
    // the first values past the end and -1 is the last before the start; a new mode or format
    // means raising these numbers.
    for (int number : {-1, 10, 1000}) {
        SCOPED_TRACE(number);
        EXPECT_TRUE(record(format(static_cast<FileFormat>(number)))->operations().empty());
    }
}

TEST_F(NotchShootingModeIcons, EachMarkPaintsItsElementsInOrderAndColour) {
    // In the routine's drawing space at 64 × 64 (icon square (10, 10, 44, 44)): every element,
    // its kind, box (where it is a plain one), colour and width, in paint order.
    const gfx::Color faintDark = kDarkGrey.withAlphaComponent(0.4);
    struct Case {
        const char* name;
        FrameRoutine draw;
        std::vector<PaintedShape> shapes;
    };
    // The bracket's cut appears here as an ordinary light grey fill. Its kind, box and colour do
    // not show that it erases, which is left to the bitmap test.
    const Case cases[] = {
        {"burst", drawNotchBurstIcon,
         {{Op::stroke, gfx::Rect{17, 25, 12, 15}, faintDark, 2},  // the rear trail
          {Op::stroke, gfx::Rect{23, 25, 12, 15}, kDarkGrey, 2},  // the middle trail
          {Op::stroke, gfx::Rect{29, 25, 17, 15}, kLightGrey, 2}, // the runner
          {Op::fill, gfx::Rect{41.5, 22.5, 4, 4}, kLightGrey}}},
        {"single", drawNotchSingleIcon,
         {{Op::fill, gfx::Rect{37.75, 21.75, 8.5, 8.5}, kDarkGrey},
          {Op::stroke, gfx::Rect{17, 35, 30, 5}, kDarkGrey, 2},  // the ground with its peak
          {Op::fill, gfx::Rect{20.5, 20, 4, 4}, kLightGrey},
          {Op::fill, std::nullopt, kLightGrey}}},
        {"timer", drawNotchTimerTenSecondsIcon, {{Op::stroke, gfx::Rect{19, 19, 26, 26}, kDarkGrey, 2}}},
        {"bracket", drawNotchBracketIcon,
         {{Op::stroke, gfx::Rect{13, 23, 18, 18}, faintDark, 2},
          {Op::stroke, gfx::Rect{33, 23, 18, 18}, kLightGrey, 2},
          {Op::fill, gfx::Rect{17, 17, 30, 30}, kLightGrey},  // the cut
          {Op::stroke, gfx::Rect{23, 23, 18, 18}, kDarkGrey, 2},
          {Op::fill, gfx::Rect{26, 26, 12, 12}, kLightGrey}}},
        {"depth", drawNotchDepthIcon,
         {{Op::stroke, gfx::Rect{20, 18.25, 24, 20.5}, kDarkGrey, 2},  // the hidden edges
          {Op::stroke, gfx::Rect{20, 25.25, 24, 20.5}, kLightGrey, 2},
          {Op::stroke, gfx::Rect{19.4428, 17.5, 25.1144, 29}, kLightGrey, 2}}},
        {"dual photo", drawNotchDualPhotoIcon,
         {{Op::fill, gfx::Rect{13, 17, 14, 30}, kDarkGrey},
          {Op::fill, gfx::Rect{37, 17, 14, 30}, kLightGrey},
          {Op::fill, gfx::Rect{31, 16, 2, 32}, kLightGrey},
          {Op::fill, gfx::Rect{37.75, 22, 8.5, 8.5}, kDarkGrey},
          {Op::stroke, gfx::Rect{38, 36, 8, 4}, kDarkGrey, 2},
          {Op::fill, gfx::Rect{20.75, 21.5, 3.5, 3.5}, kLightGrey},
          {Op::fill, std::nullopt, kLightGrey}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectPaintedShapes(*record(c.draw, kBounds), c.shapes);
    }
    // The seconds: light grey, semibold 14, without a kern.
    const auto texts = record(drawNotchTimerTenSecondsIcon, kBounds)->operations(Op::text);
    ASSERT_EQ(texts.size(), 1u);
    const gfx::TextAttributes seconds = texts[0].attributedText.attributesAt(0);
    EXPECT_EQ(seconds.foregroundColor, kLightGrey);
    EXPECT_FALSE(seconds.kern);
    ASSERT_TRUE(seconds.font);
    EXPECT_EQ(seconds.font->name(), "SofiaSans-Regular_SemiBold");
    EXPECT_EQ(seconds.font->pointSize(), 14);
}

// The person of the single-shot and dual-photo marks, from its table: every point and control of
// the outline in the order the outline runs, and the box of the head, in the icon square
// (10, 10, 44, 44) of a 64-point frame.
TEST_F(NotchShootingModeIcons, PersonFollowsItsTableInEachMark) {
    // Positions are fractions of the icon square: x for the sides of the arms and legs, y for the
    // shoulder, armpit, crotch and the ends of the limbs. For the arms, "out" is the side away
    // from the trunk and "in" the side next to it.
    struct Person {
        const char* name;
        FrameRoutine draw;
        double outL, outR, inL, inR, shoulder, cornerStart;
        gfx::Point lc1, lc2, rc1, rc2;
        // armCap and footCap place curve controls, so they lie past the end they round off. For
        // "single" the arm's controls are 44·0.0303 = 1.33 beyond armEnd, and a cubic with both
        // controls there reaches three quarters of that, 1 point, which is half the arm's width of
        // 2.
        double armpit, armEnd, armCap, lLegOut, lLegIn, rLegIn, rLegOut, crotch, foot, footCap;
        // The rectangle's size fields hold the second corner, so the check below subtracts the
        // first one: for "single" the width is 44·(0.32955 − 0.23864) = 4.
        gfx::Rect head;  // x1, y1, x2, y2 as fractions
    };
    const Person people[] = {
        {"single", drawNotchSingleIcon, 0.15909, 0.40909, 0.20455, 0.36364, 0.34091, 0.38636, {0.15909, 0.36126},
         {0.17944, 0.34091}, {0.38874, 0.34091}, {0.40909, 0.36126}, 0.40909, 0.52273, 0.55303, 0.22727, 0.27273,
         0.29545, 0.34091, 0.54545, 0.75, 0.7803, {0.23864, 0.22727, 0.32955, 0.31818}},
        {"dual photo", drawNotchDualPhotoIcon, 0.18182, 0.38636, 0.21901, 0.34917, 0.36364, 0.40431, {0.18182, 0.38184},
         {0.19847, 0.36364}, {0.36971, 0.36364}, {0.38636, 0.38184}, 0.42464, 0.52632, 0.55343, 0.2376, 0.27479,
         0.29339, 0.33058, 0.54665, 0.7183, 0.74541, {0.24432, 0.26136, 0.32386, 0.34091}},
    };
    auto q = [](double fx, double fy) { return gfx::Point{10 + 44 * fx, 10 + 44 * fy}; };
    for (const Person& p : people) {
        SCOPED_TRACE(p.name);
        const auto fills = paints(*record(p.draw, kBounds));
        // With a single paint, the unsigned size() - 2 further down would wrap round to a huge
        // index.
        ASSERT_GE(fills.size(), 2u);
        // Both marks paint the person last, the head and then the body, so an element added after
        // the person would break the lookup of both.
        const gfx::Path& body = fills.back().path;
        // The outline starts at the lower end of the left arm's inner side, rounds the hand,
        // climbs over the shoulders, comes down the right arm, goes round both legs and ends at
        // the left armpit. A curve contributes its two controls and then its end point.
        const std::vector<gfx::Point> want = {
            q(p.inL, p.armEnd), q(p.inL, p.armCap), q(p.outL, p.armCap), q(p.outL, p.armEnd),
            q(p.outL, p.cornerStart), q(p.lc1.x, p.lc1.y), q(p.lc2.x, p.lc2.y), q(p.inL, p.shoulder),
            q(p.inR, p.shoulder), q(p.rc1.x, p.rc1.y), q(p.rc2.x, p.rc2.y), q(p.outR, p.cornerStart),
            q(p.outR, p.armEnd), q(p.outR, p.armCap), q(p.inR, p.armCap), q(p.inR, p.armEnd),
            q(p.inR, p.armpit), q(p.rLegOut, p.armpit), q(p.rLegOut, p.foot), q(p.rLegOut, p.footCap),
            q(p.rLegIn, p.footCap), q(p.rLegIn, p.foot), q(p.rLegIn, p.crotch), q(p.lLegIn, p.crotch),
            q(p.lLegIn, p.foot), q(p.lLegIn, p.footCap), q(p.lLegOut, p.footCap), q(p.lLegOut, p.foot),
            q(p.lLegOut, p.armpit), q(p.inL, p.armpit)};
        const auto got = pathPoints(body);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) expectPointNear(got[i], want[i], 1e-6);
        // The closing segment supplies the last edge, from the left armpit down the inner side of
        // the arm to the start.
        EXPECT_EQ(body.elements().back().type, gfx::PathElementType::closeSubpath);
        expectEdgesNear(fills[fills.size() - 2].path.bounds(),
                        {10 + 44 * p.head.origin.x, 10 + 44 * p.head.origin.y, 44 * (p.head.size.width - p.head.origin.x),
                         44 * (p.head.size.height - p.head.origin.y)},
                        1e-6);
        EXPECT_EQ(fills.back().fillColor, kLightGrey);
    }
}

TEST_F(NotchShootingModeIcons, NothingIsDrawnWithoutAContextFontOrRoom) {
    for (const Mark& mark : marks()) {
        SCOPED_TRACE(mark.name);
        // Comparisons with NaN are false, so a guard written as width <= 0 would let the last
        // frame through; the routines have to reject it all the same.
        for (const gfx::Rect& frame : {gfx::Rect{0, 0, 0, 0}, gfx::Rect{0, 0, 64, -1}, gfx::Rect{0, 0, NAN, 64}})
            EXPECT_TRUE(record(mark.draw, frame)->operations().empty());
        mark.draw(kBounds);  // no context: nothing happens
    }
    // Without its font a timer mark must leave out the ring as well, so the font has to be looked
    // up before anything is stroked. The burst mark has no text and still draws.
    gfx::FontCatalog::shared().remove("SofiaSans-Regular_SemiBold");
    EXPECT_TRUE(record(drawNotchTimerTenSecondsIcon, kBounds)->operations().empty());
    EXPECT_FALSE(record(drawNotchBurstIcon, kBounds)->operations().empty());
}

TEST_F(NotchShootingModeIcons, WritesTheMarksAt3x) {
    writeIconImages("notch-shooting-mode-icons", artwork::notchShootingModeIcons(), kSheetGround);
}

}  // namespace
}  // namespace notch_shooting_mode_icons_tests
