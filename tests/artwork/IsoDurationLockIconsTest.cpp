/*
 * Checks the icons for held values, an orange padlock beside a dot ramp or a dial, and the white
 * lock-open icon that stands alone in a square box. Recorded operations are compared for geometry,
 * paint order, transforms and the state left in the context; rendered pixels then confirm what
 * blending leaves visible. The held locks must paint directly, without saved states or layers,
 * whereas the lock-open icon needs a layer to erase part of its shackle. The fixture pins the two
 * catalogue colours, and the last test resets the catalogue before it writes the images.
 */
#include "artwork/IsoDurationLockIcons.h"

#include "platform/gfx/ColorCatalog.h"
#include "platform/gfx/Context.h"
#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/ExpectedShape.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace iso_duration_lock_icons_tests {
namespace {

using namespace icon_test;
using Draw = std::function<void(const gfx::Rect&, double)>;
using DrawBox = std::function<void(const gfx::Rect&)>;

const gfx::Color kGrey(0.6, 0.62, 0.64, 1);
const gfx::Color kOrange(1, 0.6, 0, 1);
// Kept out of the fixture's colours, because the preview icons draw their lines in it even when
// "GreyBright" is missing.
const gfx::Color kBlueGrey(0.69, 0.722, 0.753, 1);
const gfx::Color kWhite = gfx::Color::white();
// Has no red, so a line's red value can be read straight from a pixel.
const gfx::Color kGround(0, 0, 1, 1);
const gfx::Rect kDrawRect{0, 0, 72, 40};
// The lock-open icon's own frame; its 24 x 24 group starts at (8, 8).
const gfx::Rect kBox{0, 0, 40, 40};

class IsoDurationLockIconsTest : public CatalogColoursTest {
protected:
    IsoDurationLockIconsTest() : CatalogColoursTest({{"GreyBright", kGrey}, {"Orange", kOrange}}) {}
};

// The orange padlock in a 24 x 24 group at x = gx: body, then shackle at its fixed width 2.
std::vector<ExpectedShape> padlock(double gx) {
    // Only two shapes: a held lock has no gap, so nothing follows the shackle.
    return {{Op::fill, {gx + 5, 19, 14, 11}, kOrange},
            {Op::stroke, {gx + 8, 11, 8, 16}, kOrange, 2}};
}

struct Variant {
    const char* name;
    Draw iso;
    Draw duration;
    // Takes no line width, unlike the other two: the shackle's width is fixed and there is no
    // value picture beside it.
    DrawBox lockOpen;
    // Colour of the ramp and the dial only; the held padlock is orange in both variants and the
    // open one white.
    gfx::Color line;
};
const Variant kVariants[] = {
    {"strip", drawControlStripIsoLockIcon, drawControlStripDurationLockIcon,
     drawControlStripDurationLockOpenIcon, kGrey},
    {"preview", drawPreviewButtonIsoLockIcon, drawPreviewButtonDurationLockIcon,
     drawPreviewButtonDurationLockOpenIcon, kBlueGrey},
};

TEST_F(IsoDurationLockIconsTest, PadlockBesideTheValuePictureWithNothingBlended) {
    for (const auto& v : kVariants) {
        for (double lineWidth : {2.0, 3.0}) {
            SCOPED_TRACE(std::string(v.name) + " width " + std::to_string(lineWidth));
            auto iso = record([&] { v.iso(kDrawRect, lineWidth); });
            // Equal padlock shapes at both line widths prove that the shackle ignores lineWidth.
            expectShapes(*iso, concat(padlock(8), dotRampShapes(v.line, lineWidth)));
            auto duration = record([&] { v.duration(kDrawRect, lineWidth); });
            expectShapes(*duration, concat(dialShapes(v.line, lineWidth), padlock(40)));
            for (const auto* rec : {iso.get(), duration.get()}) {
                // With nothing saved, layered or clipped, the shapes go straight onto whatever is
                // already in the context.
                EXPECT_TRUE(rec->operations(Op::save).empty());
                EXPECT_TRUE(rec->operations(Op::beginTransparencyLayer).empty());
                EXPECT_TRUE(rec->operations(Op::clip).empty());
            }
        }
    }
}

TEST_F(IsoDurationLockIconsTest, GroupsFollowEachAxisOfTheFrame) {
    struct Case {
        const char* name;
        gfx::Rect frame;
        gfx::Rect shackle;  // of the ISO lock's padlock, in the left group
        double shackleRadius;
        double rampLeft, rampWidth;
    };
    // Each edge is scaled to its group and then rounded. In the 27-wide group at x = 9 the
    // shackle's sides, 8 and 16 of 24, become 9 and 18, so the box starts at 18 and is 9 wide. The
    // ramp's sides, 2 and 22 of 24, become 2.25 and 24.75, rounded to 2 and 25: from 44 that gives
    // 46 and a width of 23.
    const Case cases[] = {
        // Groups 14 x 24 at x 4 and 22: the 4-wide shackle rounds with radius 2.
        {"40 x 40", {0, 0, 40, 40}, {9, 11, 4, 16}, 2, 23, 12},
        // Groups 27 x 24 at x 9 and 44.
        {"80 x 40", {0, 0, 80, 40}, {18, 11, 9, 16}, 4, 46, 23},
        {"72 x 40 at (0.5, 0)", {0.5, 0, 72, 40}, {16.5, 11, 8, 16}, 4, 42.5, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rec = record([&] { drawPreviewButtonIsoLockIcon(c.frame, 2); });
        const auto strokes = rec->operations(Op::stroke);
        ASSERT_EQ(strokes.size(), 2u);
        EXPECT_EQ(strokes[0].path.bounds(), c.shackle);
        // The radius is 4 unless half the shackle's width is less, as with the 4-wide one.
        EXPECT_DOUBLE_EQ(cornerRadius(strokes[0].path), c.shackleRadius);
        EXPECT_DOUBLE_EQ(strokes[0].lineWidth, 2);
        EXPECT_DOUBLE_EQ(strokes[1].path.bounds().minX(), c.rampLeft);
        EXPECT_DOUBLE_EQ(strokes[1].path.bounds().width(), c.rampWidth);
        // The outline keeps its radius of 4 even where it is only 12 wide, since half of that is
        // still 6.
        EXPECT_DOUBLE_EQ(cornerRadius(strokes[1].path), 4);
    }
    // In the square frame the dial squeezes but its faint arc stays round.
    auto dial = record([] { drawPreviewButtonDurationLockIcon({0, 0, 40, 40}, 2); });
    const gfx::Rect arc = dial->operations(Op::stroke)[1].path.bounds();
    // The arc is the right half of a circle, so a height of twice the width means it is round.
    // Scaled with the 14 x 24 group it would be taller.
    EXPECT_NEAR(arc.height(), 2 * arc.width(), 1e-9);
}

TEST_F(IsoDurationLockIconsTest, PreTransformsAndStateLeftBehind) {
    struct Case {
        const char* name;
        DrawBox draw;
        gfx::Rect frame;
        double tx, ty;  // the translation after the 0.9 scale
    };
    // The two-part locks take 0.05 of each side, so 72 x 60 gives 3.6 and 3. The 40 x 60 lock-open
    // case gives 2 and 2, where the height would have given 3. The preview box at x = 16 shows
    // that the origin adds nothing.
    const Case cases[] = {
        {"ISO lock",
         [](const gfx::Rect& f) { drawControlStripIsoLockIcon(f, 2); },
         {0, 0, 72, 60},
         3.6,
         3},
        {"duration lock",
         [](const gfx::Rect& f) { drawPreviewButtonDurationLockIcon(f, 2); },
         {0, 0, 72, 40},
         3.6,
         2},
        // The lock-open icon takes both offsets from the width.
        {"lock-open", drawControlStripDurationLockOpenIcon, {0, 0, 40, 60}, 2, 2},
        {"lock-open preview", drawPreviewButtonDurationLockOpenIcon, {16, 0, 40, 40}, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rec = record(c.draw, c.frame);
        const auto& ops = rec->operations();
        ASSERT_GE(ops.size(), 2u);
        EXPECT_EQ(ops[0].op, Op::scale);
        EXPECT_DOUBLE_EQ(ops[0].x, 0.9);
        EXPECT_EQ(ops[1].op, Op::translate);
        EXPECT_NEAR(ops[1].x, c.tx, 1e-12);
        EXPECT_NEAR(ops[1].y, c.ty, 1e-12);
        // The translation follows the scale, so it reaches the matrix scaled: 3.6 becomes 3.24.
        EXPECT_NEAR(rec->ctm().tx, 0.9 * c.tx, 1e-12);
        EXPECT_NEAR(rec->ctm().ty, 0.9 * c.ty, 1e-12);
        EXPECT_EQ(rec->gStateDepth(), 0);
        EXPECT_EQ(rec->blendMode(), gfx::BlendMode::normal);
    }
    // The 40 x 40 box of a 72 x 40 owner lands at (16.2, 1.8).
    auto open = record([] { drawPreviewButtonDurationLockOpenIcon({16, 0, 40, 40}); });
    // 0.9 x 16 + 1.8 = 16.2.
    EXPECT_NEAR(open->ctm().apply({16, 0}).x, 16.2, 1e-9);
    EXPECT_NEAR(open->ctm().apply({16, 0}).y, 1.8, 1e-9);
}

TEST_F(IsoDurationLockIconsTest, LockOpenCutsTheShackleInItsOwnLayer) {
    for (const auto& v : kVariants) {
        SCOPED_TRACE(v.name);
        auto rec = record(v.lockOpen, kBox);
        // The order carries the effect. The body is filled before the layer opens, so the erasing
        // fill cannot reach it. The inner save holds the blend mode and is restored before the
        // layer ends, so the mode does not outlive the gap; the outer pair encloses the layer and
        // the stroke colour.
        const std::vector<Op> expectedOrder = {
            Op::scale, Op::translate, Op::setFillColor, Op::fill,
            Op::save, Op::beginTransparencyLayer, Op::setStrokeColor, Op::stroke,
            Op::save, Op::setBlendMode, Op::setFillColor, Op::fill,
            Op::restore, Op::endTransparencyLayer, Op::restore};
        EXPECT_EQ(kinds(*rec), expectedOrder);

        const auto shapes = paints(*rec);
        ASSERT_EQ(shapes.size(), 3u);
        // The group starts at x = 8, so these are the padlock's usual offsets: body at 8 + 5,
        // shackle at 8 + 8, gap at 8 + 14.
        EXPECT_EQ(shapes[0].path.bounds(), (gfx::Rect{13, 19, 14, 11}));
        EXPECT_DOUBLE_EQ(cornerRadius(shapes[0].path), 2.25);
        EXPECT_EQ(shapes[0].layerDepth, 0);
        EXPECT_EQ(shapes[1].path.bounds(), (gfx::Rect{16, 11, 8, 16}));
        EXPECT_DOUBLE_EQ(cornerRadius(shapes[1].path), 4);
        EXPECT_DOUBLE_EQ(shapes[1].lineWidth, 2);
        EXPECT_EQ(shapes[1].layerDepth, 1);
        EXPECT_EQ(shapes[2].path.bounds(), (gfx::Rect{22, 14.5, 4, 6}));
        // This mode removes what is already in the layer in proportion to the alpha of the new
        // paint. The gap's white therefore never shows; it only has to be opaque.
        EXPECT_EQ(shapes[2].blendMode, gfx::BlendMode::destinationOut);
        EXPECT_EQ(shapes[2].layerDepth, 1);
        for (const auto& s : shapes)
            EXPECT_EQ(s.op == Op::fill ? s.fillColor : s.strokeColor, kWhite);
        // The body's white fill stays set; the stroke colour set inside the saved state does not.
        EXPECT_EQ(rec->fillColor(), kWhite);
        // Black is the stroke colour from before the save, brought back by the outer restore.
        EXPECT_EQ(rec->strokeColor(), gfx::Color::black());
    }
}

TEST_F(IsoDurationLockIconsTest, MissingContextOrColourDrawsNothing) {
    struct Case {
        const char* name;
        DrawBox draw;
        const char* removed;
        // Whether anything is still recorded once the named colour is gone.
        bool draws;
    };
    // A strip lock needs both catalogue colours and a preview lock only the orange one, as its
    // line colour is not looked up. The lock-open icons are all white and need neither.
    const Case cases[] = {
        {"strip ISO lock, no orange", [](const gfx::Rect& f) { drawControlStripIsoLockIcon(f, 2); },
         "Orange", false},
        {"strip ISO lock, no grey", [](const gfx::Rect& f) { drawControlStripIsoLockIcon(f, 2); },
         "GreyBright", false},
        {"preview ISO lock, no orange",
         [](const gfx::Rect& f) { drawPreviewButtonIsoLockIcon(f, 2); }, "Orange", false},
        {"preview ISO lock, no grey",
         [](const gfx::Rect& f) { drawPreviewButtonIsoLockIcon(f, 2); }, "GreyBright", true},
        {"strip duration lock, no grey",
         [](const gfx::Rect& f) { drawControlStripDurationLockIcon(f, 2); }, "GreyBright", false},
        {"preview duration lock, no orange",
         [](const gfx::Rect& f) { drawPreviewButtonDurationLockIcon(f, 2); }, "Orange", false},
        {"strip lock-open, no grey", drawControlStripDurationLockOpenIcon, "GreyBright", true},
        {"preview lock-open, no orange", drawPreviewButtonDurationLockOpenIcon, "Orange", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(gfx::currentContext(), nullptr);
        // Run with no current context, this call only has to return; the recorded call after it
        // checks the missing colour.
        c.draw(kDrawRect);
        auto rec = recordWithout(c.removed, [&] { c.draw(kDrawRect); });
        // Empty means that not even the scale was recorded, so an icon lacking a colour leaves the
        // context's transform alone.
        EXPECT_EQ(rec->operations().empty(), !c.draws);
    }
}

bool isGround(gfx::RGBA8 p) { return pixelNear(p, kGround, 14); }
bool isWhite(gfx::RGBA8 p) { return pixelNear(p, kWhite, 14); }
bool isOrange(gfx::RGBA8 p) { return pixelNear(p, kOrange, 7); }

TEST_F(IsoDurationLockIconsTest, LockOpenPixelsKeepTheBodyAndTheGround) {
    // The pre-transform maps p to 1.8 + 0.9 p.
    const Rendering image{renderIcon({40, 40}, 3, drawPreviewButtonDurationLockOpenIcon, kGround),
                          {1.8, 1.8}, 0.9};
    auto at = [&](double x, double y) { return image.at(x, y); };
    EXPECT_TRUE(isWhite(at(16, 17)));
    EXPECT_TRUE(isGround(at(24, 17)));
    EXPECT_TRUE(isWhite(at(24, 19.8)));
    // On the shackle's top right bend, which is centred on (20, 15) with radius 4: the point is
    // 2.8 off each way, about 3.96 in all. It lies above the gap's top at 14.5 and must survive.
    EXPECT_TRUE(isWhite(at(22.8, 12.2)));
    // Between the legs, where the ground shows through.
    EXPECT_TRUE(isGround(at(20, 17)));
}

TEST_F(IsoDurationLockIconsTest, LockPixelsShowTheWholeShackle) {
    const Rendering image{
        renderIcon({72, 40}, 3, [](const gfx::Rect& f) { drawPreviewButtonIsoLockIcon(f, 2); },
                   kGround),
        {3.24, 1.8}, 0.9};
    auto at = [&](double x, double y) { return image.at(x, y); };
    EXPECT_TRUE(isOrange(at(16, 17)));
    // The lock-open icon is cut to the ground at this same point.
    EXPECT_TRUE(isOrange(at(24, 17)));  // no gap in a held lock
    EXPECT_TRUE(isOrange(at(20, 25)));
    EXPECT_TRUE(isGround(at(20, 17)));
    // The ramp's outline, at 40 + 2. Its red of 0.69 differs from both the orange, which has full
    // red, and the ground, which has none.
    EXPECT_NEAR(at(42, 20).r, 0.69 * 255, 6);
}

TEST_F(IsoDurationLockIconsTest, WritesEveryIconAt3x) {
    gfx::ColorCatalog::shared().reset();  // drawn in the catalogue's own colours
    const auto icons = artwork::isoDurationLockIcons();
    // Three icons in each of the two variants.
    EXPECT_EQ(icons.size(), 6u);
    writeIconImages("iso-duration-lock-icons", icons, kSheetGround);
}

}  // namespace
}  // namespace iso_duration_lock_icons_tests
