#include "artwork/AutoLockIcons.h"

#include "platform/gfx/ColorCatalog.h"
#include "platform/gfx/Context.h"
#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace auto_lock_icons_tests {
namespace {

using namespace icon_test;
using Draw = std::function<void(const gfx::Rect&)>;

const gfx::Color kGrey(0.6, 0.62, 0.64, 1);
const gfx::Color kOrange(1, 0.6, 0, 1);
const gfx::Color kWhite = gfx::Color::white();
const gfx::Color kGround(0, 0, 1, 1);
const gfx::Rect kBox{0, 0, 40, 40};

class AutoLockIconsTest : public CatalogColoursTest {
protected:
    AutoLockIconsTest() : CatalogColoursTest({{"GreyBright", kGrey}, {"Orange", kOrange}}) {}
};

// A rendering at 3x over a blue ground, read through the pre-transform (device = offset +
// scale * p on both axes).
Rendering renderOnGround(const Draw& draw, double offset, double scale) {
    return {renderIcon({40, 40}, 3, draw, kGround), {offset, offset}, scale};
}

bool isGround(gfx::RGBA8 p) { return pixelNear(p, kGround, 14); }
bool isLit(gfx::RGBA8 p, const gfx::Color& c) { return pixelNear(p, c, 11); }

TEST_F(AutoLockIconsTest, AutoLetterIsOneClosedRoundJoinedStrokeThroughTheSevenPoints) {
    struct Case {
        const char* name;
        Draw draw;
        gfx::Color colour;
    };
    const Case cases[] = {
        {"strip", drawControlStripAutoIcon, kGrey},
        {"preview", drawPreviewButtonAutoIcon, kWhite},
    };
    const gfx::Point expected[] = {{15, 27},      {19.4, 13},    {20.6, 13}, {25, 27},
                                   {23.92, 23.5}, {16.12, 23.5}, {15, 27}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rec = record(c.draw, kBox);
        EXPECT_TRUE(rec->operations(Op::fill).empty());
        const auto strokes = rec->operations(Op::stroke);
        ASSERT_EQ(strokes.size(), 1u);
        const auto& s = strokes[0];
        EXPECT_EQ(s.strokeColor, c.colour);
        EXPECT_DOUBLE_EQ(s.lineWidth, 2);
        EXPECT_EQ(s.path.lineJoinStyle, gfx::LineJoin::round);
        EXPECT_EQ(s.path.lineCapStyle, gfx::LineCap::butt);
        const auto& els = s.path.elements();
        ASSERT_EQ(els.size(), 8u);
        for (std::size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(els[i].type,
                      i == 0 ? gfx::PathElementType::moveTo : gfx::PathElementType::lineTo);
            EXPECT_NEAR(els[i].points[0].x, expected[i].x, 1e-9) << i;
            EXPECT_NEAR(els[i].points[0].y, expected[i].y, 1e-9) << i;
        }
        EXPECT_EQ(els[7].type, gfx::PathElementType::closeSubpath);
    }
}

TEST_F(AutoLockIconsTest, PreTransformsUseTheWidthAndStayInForce) {
    // Where each routine puts a point of its frame: translate 0.07 W then scale 0.86, or scale 0.9
    // then translate 0.05 W (in the scaled space), both about the context's origin.
    struct Case {
        const char* name;
        Draw draw;
        gfx::Rect frame;
        double offsetX, offsetY, scale;
    };
    const gfx::Rect wideOwner{16, 0, 40, 40};  // the box of a 72 x 40 owner
    const gfx::Rect tall{0, 0, 40, 60};        // the height never feeds these transforms
    const Case cases[] = {
        {"auto", drawPreviewButtonAutoIcon, kBox, 2.8, 2.8, 0.86},
        {"auto wide owner", drawControlStripAutoIcon, wideOwner, 2.8, 2.8, 0.86},
        {"auto tall", drawPreviewButtonAutoIcon, tall, 2.8, 2.8, 0.86},
        {"lock", drawControlStripLockIcon, kBox, 1.8, 1.8, 0.9},
        {"lock wide owner", drawPreviewButtonLockIcon, wideOwner, 1.8, 1.8, 0.9},
        {"lock tall", drawPreviewButtonLockIcon, tall, 1.8, 1.8, 0.9},
        {"unlock", drawControlStripUnlockIcon, kBox, 2.8, 2.8, 0.86},
        {"unlock tall", drawPreviewButtonUnlockIcon, tall, 2.8, 2.8, 0.86},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rec = record(c.draw, c.frame);
        const gfx::AffineTransform t = rec->ctm();
        EXPECT_NEAR(t.a, c.scale, 1e-12);
        EXPECT_NEAR(t.d, c.scale, 1e-12);
        EXPECT_NEAR(t.tx, c.offsetX, 1e-12);
        EXPECT_NEAR(t.ty, c.offsetY, 1e-12);
        EXPECT_EQ(rec->gStateDepth(), 0);
    }
    // The box of a 72 x 40 owner: its edges land at 16.56 and 50.96, or 16.2 and 52.2.
    auto letter = record(drawPreviewButtonAutoIcon, wideOwner);
    EXPECT_NEAR(letter->ctm().apply({16, 0}).x, 16.56, 1e-9);
    EXPECT_NEAR(letter->ctm().apply({56, 0}).x, 50.96, 1e-9);
    auto lock = record(drawPreviewButtonLockIcon, wideOwner);
    EXPECT_NEAR(lock->ctm().apply({16, 0}).x, 16.2, 1e-9);
    EXPECT_NEAR(lock->ctm().apply({56, 0}).x, 52.2, 1e-9);
}

TEST_F(AutoLockIconsTest, AutoLockCasesStackThePadlockOnTheLettersTransform) {
    for (const auto& [letter, padlock] :
         {std::pair<Draw, Draw>{drawControlStripAutoIcon, drawControlStripLockIcon},
          std::pair<Draw, Draw>{drawPreviewButtonAutoIcon, drawPreviewButtonLockIcon}}) {
        auto rec = record([&] {
            letter(kBox);
            padlock(kBox);
        });
        const auto fills = rec->operations(Op::fill);
        ASSERT_EQ(fills.size(), 1u);
        // p lands at 4.348 + 0.774 p on both axes; the body's corners (13, 19) and (27, 30).
        const gfx::Rect body = fills[0].devicePath.bounds();
        expectRectNear(body, {4.348 + 0.774 * 13, 4.348 + 0.774 * 19, 0.774 * 14, 0.774 * 11},
                       1e-6);
        // The padlock is wider than the letter (x 15.7 to 24.3) and painted over it.
        const auto strokes = rec->operations(Op::stroke);
        ASSERT_EQ(strokes.size(), 2u);
        const gfx::Rect letterBox = strokes[0].devicePath.bounds();
        EXPECT_NEAR(letterBox.minX(), 15.7, 1e-9);
        EXPECT_NEAR(letterBox.maxX(), 24.3, 1e-9);
        EXPECT_LT(body.minX(), letterBox.minX());
        EXPECT_GT(body.maxX(), letterBox.maxX());
    }
}

TEST_F(AutoLockIconsTest, PadlockIsAnOrangeBodyAndShackleWithNoSavedState) {
    for (const Draw& draw : {Draw(drawControlStripLockIcon), Draw(drawPreviewButtonLockIcon)}) {
        auto rec = record(draw, kBox);
        for (const auto& op : rec->operations())
            EXPECT_TRUE(op.op != Op::save && op.op != Op::restore &&
                        op.op != Op::beginTransparencyLayer);
        const auto fills = rec->operations(Op::fill);
        const auto strokes = rec->operations(Op::stroke);
        ASSERT_EQ(fills.size(), 1u);
        ASSERT_EQ(strokes.size(), 1u);
        // G is (13, 11, 14 x 19): body in its lower part, shackle from its top.
        expectRectNear(fills[0].path.bounds(), {13, 19, 14, 11}, 1e-6);
        EXPECT_DOUBLE_EQ(cornerRadius(fills[0].path), 2.25);
        EXPECT_EQ(fills[0].fillColor, kOrange);
        expectRectNear(strokes[0].path.bounds(), {16, 11, 8, 16}, 1e-6);
        EXPECT_DOUBLE_EQ(cornerRadius(strokes[0].path), 4);
        EXPECT_DOUBLE_EQ(strokes[0].lineWidth, 2);
        EXPECT_EQ(strokes[0].strokeColor, kOrange);
        // Colours stay set when the routine returns.
        EXPECT_EQ(rec->fillColor(), kOrange);
        EXPECT_EQ(rec->strokeColor(), kOrange);
    }
}

TEST_F(AutoLockIconsTest, OpenPadlockErasesTheGapInsideItsLayerOnly) {
    struct Case {
        const char* name;
        Draw draw;
        gfx::Color colour;
    };
    const Case cases[] = {
        {"strip", drawControlStripUnlockIcon, kGrey},
        {"preview", drawPreviewButtonUnlockIcon, kWhite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rec = std::make_shared<gfx::RecordingContext>();
        rec->saveGState();  // the owner's own state
        {
            gfx::ContextScope scope(rec);
            c.draw(kBox);
        }
        // The owner's save, the pre-transform and body, then the shackle and its erased gap in a
        // layer of their own.
        const std::vector<Op> expectedOrder = {
            Op::save, Op::translate, Op::scale, Op::setFillColor, Op::fill,
            Op::save, Op::beginTransparencyLayer, Op::setStrokeColor, Op::stroke,
            Op::save, Op::setBlendMode, Op::setFillColor, Op::fill,
            Op::restore, Op::endTransparencyLayer, Op::restore};
        EXPECT_EQ(kinds(*rec), expectedOrder);

        const auto fills = rec->operations(Op::fill);
        const auto strokes = rec->operations(Op::stroke);
        ASSERT_EQ(fills.size(), 2u);
        ASSERT_EQ(strokes.size(), 1u);
        // Body outside the layer, in the normal blend mode.
        expectRectNear(fills[0].path.bounds(), {13, 19, 14, 11}, 1e-6);
        EXPECT_DOUBLE_EQ(cornerRadius(fills[0].path), 2.25);
        EXPECT_EQ(fills[0].layerDepth, 0);
        EXPECT_EQ(fills[0].blendMode, gfx::BlendMode::normal);
        EXPECT_EQ(fills[0].fillColor, c.colour);
        // Shackle inside the layer.
        expectRectNear(strokes[0].path.bounds(), {16, 11, 8, 16}, 1e-6);
        EXPECT_DOUBLE_EQ(cornerRadius(strokes[0].path), 4);
        EXPECT_DOUBLE_EQ(strokes[0].lineWidth, 2);
        EXPECT_EQ(strokes[0].layerDepth, 1);
        EXPECT_EQ(strokes[0].strokeColor, c.colour);
        // Gap: snapped across, half points down, erased inside the layer with an opaque fill.
        expectRectNear(fills[1].path.bounds(), {22, 14.5, 4, 6}, 1e-6);
        EXPECT_EQ(fills[1].layerDepth, 1);
        EXPECT_EQ(fills[1].blendMode, gfx::BlendMode::destinationOut);
        EXPECT_EQ(fills[1].fillColor, c.colour);

        // Back at the owner's depth and blend mode, the pre-transform and the body's fill in force,
        // the stroke colour as it was.
        EXPECT_EQ(rec->gStateDepth(), 1);
        EXPECT_EQ(rec->blendMode(), gfx::BlendMode::normal);
        EXPECT_NEAR(rec->ctm().tx, 2.8, 1e-12);
        EXPECT_NEAR(rec->ctm().a, 0.86, 1e-12);
        EXPECT_EQ(rec->fillColor(), c.colour);
        EXPECT_EQ(rec->strokeColor(), gfx::Color::black());
    }
}

TEST_F(AutoLockIconsTest, SnappedEdgesFollowAFrameOnAHalfPoint) {
    // A 41-point-wide owner puts the box at x = 0.5: every snapped edge lies on a half point.
    const gfx::Rect box{0.5, 0, 40, 40};
    auto lock = record(drawPreviewButtonLockIcon, box);
    expectRectNear(lock->operations(Op::fill)[0].path.bounds(), {13.5, 19, 14, 11}, 1e-6);
    expectRectNear(lock->operations(Op::stroke)[0].path.bounds(), {16.5, 11, 8, 16}, 1e-6);
    auto unlock = record(drawPreviewButtonUnlockIcon, box);
    const auto fills = unlock->operations(Op::fill);
    ASSERT_EQ(fills.size(), 2u);
    expectRectNear(fills[0].path.bounds(), {13.5, 19, 14, 11}, 1e-6);
    expectRectNear(unlock->operations(Op::stroke)[0].path.bounds(), {16.5, 11, 8, 16}, 1e-6);
    expectRectNear(fills[1].path.bounds(), {22.5, 14.5, 4, 6}, 1e-6);
}

TEST_F(AutoLockIconsTest, SharedPadlocksScaleWithTheirGroup) {
    // In a group 14 wide the shackle is 4 wide, so its corner radius 4 is held to 2.
    const gfx::Rect narrow{4, 8, 14, 24};
    for (const auto& draw :
         {std::function<void()>([&] { artwork::drawOpenPadlock(narrow, kWhite); }),
          std::function<void()>([&] { artwork::drawSidePadlock(narrow, kOrange); })}) {
        auto rec = record(draw);
        const auto shackle = rec->operations(Op::stroke).at(0).path;
        expectRectNear(shackle.bounds(), {9, 11, 4, 16}, 1e-6);
        EXPECT_DOUBLE_EQ(cornerRadius(shackle), 2);
        expectRectNear(rec->operations(Op::fill).at(0).path.bounds(), {7, 19, 8, 11}, 1e-6);
        EXPECT_EQ(rec->gStateDepth(), 0);
        EXPECT_TRUE(rec->ctm().isIdentity());
    }
    // The side padlock is the same body and shackle without layer or gap.
    auto side = record([] { artwork::drawSidePadlock({8, 8, 24, 24}, kOrange); });
    EXPECT_EQ(side->operations(Op::fill).size(), 1u);
    EXPECT_TRUE(side->operations(Op::beginTransparencyLayer).empty());
    EXPECT_TRUE(side->operations(Op::save).empty());
}

TEST_F(AutoLockIconsTest, MissingContextOrColourDrawsNothing) {
    struct Case {
        const char* name;
        Draw draw;
        const char* removed;  // the catalogue colour taken away
        bool draws;           // whether the routine still draws without it
    };
    const Case cases[] = {
        {"strip auto", drawControlStripAutoIcon, "GreyBright", false},
        {"preview auto", drawPreviewButtonAutoIcon, "GreyBright", true},
        {"strip lock", drawControlStripLockIcon, "Orange", false},
        {"preview lock", drawPreviewButtonLockIcon, "Orange", false},
        {"strip unlock", drawControlStripUnlockIcon, "GreyBright", false},
        {"preview unlock", drawPreviewButtonUnlockIcon, "GreyBright", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(gfx::currentContext(), nullptr);
        c.draw(kBox);  // no context: returns quietly

        auto rec = recordWithout(c.removed, [&] { c.draw(kBox); });
        EXPECT_EQ(rec->operations().empty(), !c.draws);
    }
}

TEST_F(AutoLockIconsTest, OpenPadlockPixelsKeepTheBodyAndWhatLiesBeneath) {
    // Preview twin in white over a blue ground; the pre-transform maps p to 2.8 + 0.86 p.
    const Rendering r = renderOnGround(drawPreviewButtonUnlockIcon, 2.8, 0.86);
    EXPECT_TRUE(isLit(r.at(16, 17), kWhite));      // left leg
    EXPECT_TRUE(isLit(r.at(22.8, 12.2), kWhite));  // upper right corner, above the gap
    EXPECT_TRUE(isGround(r.at(24, 17)));           // right leg cut: the ground shows, not a hole
    EXPECT_TRUE(isGround(r.at(25.6, 16)));
    EXPECT_TRUE(isLit(r.at(24, 19.8), kWhite));  // body where the gap overlaps it stays whole
    EXPECT_TRUE(isLit(r.at(20, 25), kWhite));    // body
    EXPECT_TRUE(isGround(r.at(20, 17)));         // inside the loop
}

TEST_F(AutoLockIconsTest, AutoLetterFeetAreRoundAndItsCounterIsOpen) {
    const Rendering r = renderOnGround(drawPreviewButtonAutoIcon, 2.8, 0.86);
    // Half a point beyond the left foot along the leg: covered only by a round join.
    const double dx = 15 - 19.4, dy = 27 - 13, len = std::hypot(dx, dy);
    EXPECT_TRUE(isLit(r.at(15 + 0.5 * dx / len, 27 + 0.5 * dy / len), kWhite));
    EXPECT_TRUE(isLit(r.at(20, 23.5), kWhite));  // crossbar
    EXPECT_TRUE(isLit(r.at(20, 13), kWhite));    // flat top
    EXPECT_TRUE(isGround(r.at(20, 19)));         // between the legs above the bar
    EXPECT_TRUE(isGround(r.at(20, 27)));         // between the feet
}

TEST_F(AutoLockIconsTest, WritesEveryIconAt3x) {
    gfx::ColorCatalog::shared().reset();  // drawn in the catalogue's own colours
    writeIconImages("auto-lock-icons", artwork::autoLockIcons(), kSheetGround);
    EXPECT_EQ(artwork::autoLockIcons().size(), 8u);
}

}  // namespace
}  // namespace auto_lock_icons_tests
