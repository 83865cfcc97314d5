#include "artwork/AutoLockIcons.h"

#include "platform/gfx/ColorCatalog.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageContext.h"
#include "platform/gfx/RecordingContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Op = gfx::RecordingContext::Op;
using Draw = std::function<void(const gfx::Rect&)>;

const gfx::Color kGrey(0.6, 0.62, 0.64, 1);
const gfx::Color kOrange(1, 0.6, 0, 1);
const gfx::Color kWhite(1, 1, 1, 1);
const gfx::Color kGround(0, 0, 1, 1);
const gfx::Rect kBox{0, 0, 40, 40};

class AutoLockIconsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gfx::ColorCatalog::shared().set("GreyBright", kGrey);
        gfx::ColorCatalog::shared().set("Orange", kOrange);
    }
    void TearDown() override { gfx::ColorCatalog::shared().reset(); }
};

std::shared_ptr<gfx::RecordingContext> record(const std::function<void()>& draw) {
    auto rec = std::make_shared<gfx::RecordingContext>();
    gfx::ContextScope scope(rec);
    draw();
    return rec;
}

::testing::AssertionResult rectNear(const gfx::Rect& actual, const gfx::Rect& expected) {
    const double tol = 1e-6;
    if (std::fabs(actual.minX() - expected.minX()) < tol &&
        std::fabs(actual.minY() - expected.minY()) < tol &&
        std::fabs(actual.width() - expected.width()) < tol &&
        std::fabs(actual.height() - expected.height()) < tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

// The radius of a rounded rectangle path: its first point lies that far right of its left edge.
double cornerRadius(const gfx::Path& p) {
    return p.elements().front().points[0].x - p.bounds().minX();
}

// A white-on-blue rendering at 3x, with a way to read the pixel under a point of the icon's own
// coordinates given the pre-transform (device = offset + scale * p).
struct Rendering {
    gfx::Bitmap image;
    double offset;
    double scale;
    gfx::RGBA8 at(double x, double y) const {
        return image.pixelAtPoint({offset + scale * x, offset + scale * y});
    }
};

Rendering renderOnGround(const Draw& draw, double offset, double scale) {
    auto image = gfx::renderImage({40, 40}, 3, false, [&] {
        auto ctx = gfx::currentContext();
        ctx->setFillColor(kGround);
        ctx->fillRect(kBox);
        draw(kBox);
    });
    return {image, offset, scale};
}

bool isGround(gfx::RGBA8 p) { return p.b > 240 && p.r < 15 && p.a == 255; }
bool isLit(gfx::RGBA8 p, const gfx::Color& c) {
    return std::abs(p.r - c.red() * 255) < 12 && std::abs(p.g - c.green() * 255) < 12 &&
           std::abs(p.b - c.blue() * 255) < 12 && p.a == 255;
}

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
        auto rec = record([&] { c.draw(kBox); });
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
        auto rec = record([&] { c.draw(c.frame); });
        const gfx::AffineTransform t = rec->ctm();
        EXPECT_NEAR(t.a, c.scale, 1e-12);
        EXPECT_NEAR(t.d, c.scale, 1e-12);
        EXPECT_NEAR(t.tx, c.offsetX, 1e-12);
        EXPECT_NEAR(t.ty, c.offsetY, 1e-12);
        EXPECT_EQ(rec->gStateDepth(), 0);
    }
    // The box of a 72 x 40 owner: its edges land at 16.56 and 50.96, or 16.2 and 52.2.
    auto letter = record([&] { drawPreviewButtonAutoIcon(wideOwner); });
    EXPECT_NEAR(letter->ctm().apply({16, 0}).x, 16.56, 1e-9);
    EXPECT_NEAR(letter->ctm().apply({56, 0}).x, 50.96, 1e-9);
    auto lock = record([&] { drawPreviewButtonLockIcon(wideOwner); });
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
        EXPECT_TRUE(
            rectNear(body, {4.348 + 0.774 * 13, 4.348 + 0.774 * 19, 0.774 * 14, 0.774 * 11}));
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
        auto rec = record([&] { draw(kBox); });
        for (const auto& op : rec->operations())
            EXPECT_TRUE(op.op != Op::save && op.op != Op::restore &&
                        op.op != Op::beginTransparencyLayer);
        const auto fills = rec->operations(Op::fill);
        const auto strokes = rec->operations(Op::stroke);
        ASSERT_EQ(fills.size(), 1u);
        ASSERT_EQ(strokes.size(), 1u);
        // G is (13, 11, 14 x 19): body in its lower part, shackle from its top.
        EXPECT_TRUE(rectNear(fills[0].path.bounds(), {13, 19, 14, 11}));
        EXPECT_DOUBLE_EQ(cornerRadius(fills[0].path), 2.25);
        EXPECT_EQ(fills[0].fillColor, kOrange);
        EXPECT_TRUE(rectNear(strokes[0].path.bounds(), {16, 11, 8, 16}));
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
        const auto& ops = rec->operations();
        std::vector<Op> kinds;
        for (const auto& op : ops) kinds.push_back(op.op);
        // The owner's save, the pre-transform and body, then the shackle and its erased gap in a
        // layer of their own.
        const std::vector<Op> expectedOrder = {
            Op::save, Op::translate, Op::scale, Op::setFillColor, Op::fill,
            Op::save, Op::beginTransparencyLayer, Op::setStrokeColor, Op::stroke,
            Op::save, Op::setBlendMode, Op::setFillColor, Op::fill,
            Op::restore, Op::endTransparencyLayer, Op::restore};
        EXPECT_EQ(kinds, expectedOrder);

        const auto fills = rec->operations(Op::fill);
        const auto strokes = rec->operations(Op::stroke);
        ASSERT_EQ(fills.size(), 2u);
        ASSERT_EQ(strokes.size(), 1u);
        // Body outside the layer, in the normal blend mode.
        EXPECT_TRUE(rectNear(fills[0].path.bounds(), {13, 19, 14, 11}));
        EXPECT_DOUBLE_EQ(cornerRadius(fills[0].path), 2.25);
        EXPECT_EQ(fills[0].layerDepth, 0);
        EXPECT_EQ(fills[0].blendMode, gfx::BlendMode::normal);
        EXPECT_EQ(fills[0].fillColor, c.colour);
        // Shackle inside the layer.
        EXPECT_TRUE(rectNear(strokes[0].path.bounds(), {16, 11, 8, 16}));
        EXPECT_DOUBLE_EQ(cornerRadius(strokes[0].path), 4);
        EXPECT_DOUBLE_EQ(strokes[0].lineWidth, 2);
        EXPECT_EQ(strokes[0].layerDepth, 1);
        EXPECT_EQ(strokes[0].strokeColor, c.colour);
        // Gap: snapped across, half points down, erased inside the layer with an opaque fill.
        EXPECT_TRUE(rectNear(fills[1].path.bounds(), {22, 14.5, 4, 6}));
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
    auto lock = record([&] { drawPreviewButtonLockIcon(box); });
    EXPECT_TRUE(rectNear(lock->operations(Op::fill)[0].path.bounds(), {13.5, 19, 14, 11}));
    EXPECT_TRUE(rectNear(lock->operations(Op::stroke)[0].path.bounds(), {16.5, 11, 8, 16}));
    auto unlock = record([&] { drawPreviewButtonUnlockIcon(box); });
    const auto fills = unlock->operations(Op::fill);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_TRUE(rectNear(fills[0].path.bounds(), {13.5, 19, 14, 11}));
    EXPECT_TRUE(rectNear(unlock->operations(Op::stroke)[0].path.bounds(), {16.5, 11, 8, 16}));
    EXPECT_TRUE(rectNear(fills[1].path.bounds(), {22.5, 14.5, 4, 6}));
}

TEST_F(AutoLockIconsTest, SharedPadlocksScaleWithTheirGroup) {
    // In a group 14 wide the shackle is 4 wide, so its corner radius 4 is held to 2.
    const gfx::Rect narrow{4, 8, 14, 24};
    for (const auto& draw :
         {std::function<void()>([&] { artwork::drawOpenPadlock(narrow, kWhite); }),
          std::function<void()>([&] { artwork::drawSidePadlock(narrow, kOrange); })}) {
        auto rec = record(draw);
        const auto shackle = rec->operations(Op::stroke).at(0).path;
        EXPECT_TRUE(rectNear(shackle.bounds(), {9, 11, 4, 16}));
        EXPECT_DOUBLE_EQ(cornerRadius(shackle), 2);
        EXPECT_TRUE(rectNear(rec->operations(Op::fill).at(0).path.bounds(), {7, 19, 8, 11}));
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

        ASSERT_TRUE(gfx::ColorCatalog::shared().remove(c.removed));
        auto rec = record([&] { c.draw(kBox); });
        EXPECT_EQ(rec->operations().empty(), !c.draws);
        gfx::ColorCatalog::shared().set(c.removed,
                                        c.removed == std::string("Orange") ? kOrange : kGrey);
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
    const std::filesystem::path dir =
        std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "auto-lock-icons";
    std::filesystem::create_directories(dir);
    for (const auto& icon : artwork::autoLockIcons()) {
        const gfx::Rect frame{{0, 0}, icon.designSize};
        const auto image = gfx::renderImage(icon.designSize, 3, true, [&] {
            auto ctx = gfx::currentContext();
            ctx->setFillColor(gfx::Color(0.16, 0.16, 0.17, 1));
            ctx->fillRect(frame);
            icon.draw(frame);
        });
        std::string error;
        EXPECT_TRUE(image.writePNG(dir / (icon.name + ".png"), &error)) << error;
    }
    EXPECT_EQ(artwork::autoLockIcons().size(), 8u);
}

}  // namespace
