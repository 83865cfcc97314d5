#include "artwork/FocusIcons.h"

#include "artwork/IconGeometry.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ColorCatalog.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageContext.h"
#include "platform/gfx/RecordingContext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Op = gfx::RecordingContext::Op;
using Operation = gfx::RecordingContext::Operation;

const gfx::Color kGreyBright(0.5, 0.55, 0.6, 1);
const gfx::Color kCyan(0.2, 0.6, 1.0, 1);
const gfx::Color kWhite(1, 1, 1, 1);

using FrameRoutine = std::function<void(const gfx::Rect&)>;

struct Routine {
    const char* name;
    FrameRoutine draw;
    bool strip;
    bool heightFeedsX;        // translation x from the frame's height (strip near and far)
    const char* assetColour;  // the asset colour it cannot draw without, if any
};

const std::vector<Routine>& routines() {
    static const std::vector<Routine> all = {
        {"strip near", drawControlStripFocusNearIcon, true, true, "GreyBright"},
        {"preview near", drawPreviewButtonFocusNearIcon, false, false, nullptr},
        {"strip far", drawControlStripFocusFarIcon, true, true, "GreyBright"},
        {"preview far", drawPreviewButtonFocusFarIcon, false, false, nullptr},
        {"strip magnifier", [](const gfx::Rect& f) { drawControlStripFocusMagnifierIcon(f, 2, 1); },
         true, false, "GreyBright"},
        {"preview magnifier",
         [](const gfx::Rect& f) { drawPreviewButtonFocusMagnifierIcon(f, 2, 1); }, false, false,
         nullptr},
        {"strip peaking", drawControlStripFocusPeakingIcon, true, false, "Cyan"},
        {"preview peaking", drawPreviewButtonFocusPeakingIcon, false, false, "Cyan"},
    };
    return all;
}

class FocusIconsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gfx::ColorCatalog::shared().set("GreyBright", kGreyBright);
        gfx::ColorCatalog::shared().set("Cyan", kCyan);
    }
    void TearDown() override { gfx::ColorCatalog::shared().reset(); }

    static std::shared_ptr<gfx::RecordingContext> record(const std::function<void()>& draw) {
        auto rec = std::make_shared<gfx::RecordingContext>();
        gfx::ContextScope scope(rec);
        draw();
        return rec;
    }
    static std::vector<Operation> paints(const gfx::RecordingContext& rec) {
        std::vector<Operation> out;
        for (const auto& op : rec.operations())
            if (op.op == Op::fill || op.op == Op::stroke) out.push_back(op);
        return out;
    }
    // The icon over a dark ground, at 3 pixels per point, in a 40 × 40 box at (0, 0).
    static gfx::Bitmap render(const FrameRoutine& draw) {
        return gfx::renderImage({40, 40}, 3, false, [&] {
            auto ctx = gfx::currentContext();
            ctx->setFillColor(gfx::Color(0.08, 0.08, 0.1, 1));
            ctx->fillRect({0, 0, 40, 40});
            draw({0, 0, 40, 40});
        });
    }
    static gfx::Bitmap renderBare(const FrameRoutine& draw, double scale) {
        return gfx::renderImage({40, 40}, scale, false, [&] { draw({0, 0, 40, 40}); });
    }
    // The pixel under a point p of the routine's coordinates, for the 40 × 40 box at (0, 0).
    static gfx::RGBA8 at(const gfx::Bitmap& image, double px, double py) {
        return image.pixelAtPoint({2.8 + 0.86 * px, 2.8 + 0.86 * py});
    }
};

void expectRect(const gfx::Rect& actual, const gfx::Rect& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.minX(), expected.minX(), tolerance) << actual;
    EXPECT_NEAR(actual.minY(), expected.minY(), tolerance) << actual;
    EXPECT_NEAR(actual.width(), expected.width(), tolerance) << actual;
    EXPECT_NEAR(actual.height(), expected.height(), tolerance) << actual;
}

void expectColor(const gfx::Color& actual, double r, double g, double b, double a) {
    EXPECT_NEAR(actual.red(), r, 1e-9) << actual;
    EXPECT_NEAR(actual.green(), g, 1e-9) << actual;
    EXPECT_NEAR(actual.blue(), b, 1e-9) << actual;
    EXPECT_NEAR(actual.alpha(), a, 1e-9) << actual;
}

bool near(const gfx::RGBA8& p, int r, int g, int b, int tolerance = 6) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
           std::abs(p.b - b) <= tolerance && p.a == 255;
}

TEST_F(FocusIconsTest, PreTransformTranslatesBySevenPercentThenScalesAndIsLeftInForce) {
    // A non-square frame tells the width and height sources apart.
    for (const gfx::Rect frame : {gfx::Rect(0, 0, 40, 40), gfx::Rect(5, 3, 60, 30)}) {
        for (const Routine& routine : routines()) {
            SCOPED_TRACE(std::string(routine.name) + " in " + ::testing::PrintToString(frame));
            auto rec = record([&] { routine.draw(frame); });
            const auto& ops = rec->operations();
            ASSERT_GE(ops.size(), 2u);
            const double tx = 0.07 * (routine.heightFeedsX ? frame.height() : frame.width());
            const double ty = 0.07 * frame.width();
            EXPECT_EQ(ops[0].op, Op::translate);
            EXPECT_DOUBLE_EQ(ops[0].x, tx);
            EXPECT_DOUBLE_EQ(ops[0].y, ty);
            EXPECT_EQ(ops[1].op, Op::scale);
            EXPECT_DOUBLE_EQ(ops[1].x, 0.86);
            EXPECT_DOUBLE_EQ(ops[1].y, 0.86);
            // No state is saved, and the transform stays: a point p lands at t + 0.86 p.
            EXPECT_TRUE(rec->operations(Op::save).empty());
            EXPECT_EQ(rec->gStateDepth(), 0);
            const gfx::Point p = rec->ctm().apply({10, 20});
            EXPECT_NEAR(p.x, tx + 8.6, 1e-9);
            EXPECT_NEAR(p.y, ty + 17.2, 1e-9);
        }
    }
}

TEST_F(FocusIconsTest, StripPaintsInGreyBrightAndPreviewInWhite) {
    for (const Routine& routine : routines()) {
        if (std::string(routine.name).find("peaking") != std::string::npos) continue;
        SCOPED_TRACE(routine.name);
        auto rec = record([&] { routine.draw({0, 0, 40, 40}); });
        const gfx::Color expected = routine.strip ? kGreyBright : kWhite;
        const auto ops = paints(*rec);
        ASSERT_FALSE(ops.empty());
        for (const auto& op : ops)
            EXPECT_EQ(op.op == Op::fill ? op.fillColor : op.strokeColor, expected);
    }
}

TEST_F(FocusIconsTest, FocusNearIsTwoLeavesAndABloomEachFilledThenStroked) {
    struct Case {
        gfx::Rect frame;
        gfx::Rect bloom, leftLeaf, rightLeaf;
    };
    const Case cases[] = {
        // Three-quarter edges put the bloom's top and bottom on n + 0.75.
        {{0, 0, 40, 40}, {16, 10.75, 8, 8}, {10.75, 20.25, 7, 7}, {22.25, 20.25, 7, 7}},
        // A box at x = 0.5: snapped sides on half points, the oval 9 wide.
        {{0.5, 0, 41, 41},
         {16.5, 10.75, 9, 8},
         {11.51875, 20.75625, 7.175, 7.175},
         {23.30625, 20.75625, 7.175, 7.175}},
    };
    for (const Case& c : cases) {
        for (const FrameRoutine& draw : {FrameRoutine(drawControlStripFocusNearIcon),
                                         FrameRoutine(drawPreviewButtonFocusNearIcon)}) {
            SCOPED_TRACE(::testing::PrintToString(c.frame));
            auto rec = record([&] { draw(c.frame); });
            const auto ops = paints(*rec);
            ASSERT_EQ(ops.size(), 6u);
            const gfx::Rect expected[] = {c.leftLeaf, c.rightLeaf, c.bloom};
            for (int shape = 0; shape < 3; ++shape) {
                EXPECT_EQ(ops[2 * shape].op, Op::fill);
                EXPECT_EQ(ops[2 * shape + 1].op, Op::stroke);
                EXPECT_DOUBLE_EQ(ops[2 * shape + 1].lineWidth, 1.5);
                expectRect(ops[2 * shape].path.bounds(), expected[shape], 1e-4);
            }
            // The leaves are pointed: each runs from its outer tip to its inner tip.
            const auto& leaf = ops[0].path;
            EXPECT_TRUE(leaf.contains(artwork::freePoint(c.frame, 0.35625, 0.59375)));
        }
    }
}

TEST_F(FocusIconsTest, FocusFarPeaksStandOnTheGroupBaseWithAGapBetweenThem) {
    for (const FrameRoutine& draw : {FrameRoutine(drawControlStripFocusFarIcon),
                                     FrameRoutine(drawPreviewButtonFocusFarIcon)}) {
        auto rec = record([&] { draw({0, 0, 40, 40}); });
        const auto ops = paints(*rec);
        ASSERT_EQ(ops.size(), 2u);
        // G is (7, 10, 26 × 18): both peaks stand on y = 28.
        const gfx::Rect large = ops[0].path.bounds();
        const gfx::Rect small = ops[1].path.bounds();
        EXPECT_EQ(ops[0].op, Op::fill);
        EXPECT_EQ(ops[1].op, Op::fill);
        EXPECT_NEAR(large.maxY(), 28, 1e-9);
        EXPECT_NEAR(small.maxY(), 28, 1e-9);
        // The rounded summit and outer corners reach G's top, left and right edges.
        EXPECT_NEAR(large.minY(), 10, 0.01);
        EXPECT_NEAR(large.minX(), 7, 0.01);
        EXPECT_NEAR(small.maxX(), 33, 0.01);
        EXPECT_NEAR(small.minY(), 10 + 18 * 0.44444, 0.01);
    }
    // The narrow gap between the large peak's cut edge and the small peak's left flank.
    const gfx::Bitmap image = render(drawPreviewButtonFocusFarIcon);
    auto g = [&](double fx, double fy) { return at(image, 7 + 26 * fx, 10 + 18 * fy); };
    EXPECT_TRUE(near(g(0.3, 0.8), 255, 255, 255));
    EXPECT_TRUE(near(g(0.75, 0.8), 255, 255, 255));
    EXPECT_FALSE(near(g(0.5435, 0.8), 255, 255, 255, 60));
}

TEST_F(FocusIconsTest, MagnifierRingIsAnEvenOddBandAndThePlusHasRoundEnds) {
    auto rec = record([] { drawPreviewButtonFocusMagnifierIcon({0, 0, 40, 40}, 3, 0.5); });
    const auto ops = paints(*rec);
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(ops[0].op, Op::fill);
    EXPECT_TRUE(ops[0].path.usesEvenOddFillRule);
    EXPECT_EQ(ops[0].path.subpathCount(), 2u);
    expectRect(ops[0].path.bounds(), {10, 10, 20, 20}, 1e-3);
    EXPECT_EQ(ops[1].op, Op::stroke);
    EXPECT_DOUBLE_EQ(ops[1].lineWidth, 0.5);  // secondLineWidth
    for (int bar : {2, 3}) {
        EXPECT_EQ(ops[bar].op, Op::stroke);
        EXPECT_DOUBLE_EQ(ops[bar].lineWidth, 3);  // lineWidth
        EXPECT_EQ(ops[bar].path.lineJoinStyle, gfx::LineJoin::round);
    }
    // Each bar is 9 long from end point to end point.
    expectRect(ops[2].path.bounds(), {15.5, 20, 9, 0});
    expectRect(ops[3].path.bounds(), {20, 15.5, 0, 9});

    const gfx::Bitmap image =
        renderBare([](const gfx::Rect& f) { drawPreviewButtonFocusMagnifierIcon(f, 2, 1); }, 10);
    auto painted = [&](double x, double y) { return at(image, x, y).a > 200; };
    auto clear = [&](double x, double y) { return at(image, x, y).a < 30; };
    EXPECT_TRUE(painted(20, 10.5));    // on the ring, between radius 9 and 10
    EXPECT_TRUE(painted(29.6, 29.6));  // the squared lower-right corner
    EXPECT_TRUE(clear(10.4, 29.6));    // outside the round lower-left quarter
    EXPECT_TRUE(clear(16, 16));        // inside the ring, off the plus
    EXPECT_TRUE(painted(24.9, 20));    // a round end reaches past the bar's end point
    EXPECT_TRUE(clear(25.3, 20.85));   // but is round: a square end would cover this
}

TEST_F(FocusIconsTest, FocusPeakingIsAnEyeInCyanTonesInARoundedFrame) {
    for (const FrameRoutine& draw : {FrameRoutine(drawControlStripFocusPeakingIcon),
                                     FrameRoutine(drawPreviewButtonFocusPeakingIcon)}) {
        auto rec = record([&] { draw({0, 0, 40, 40}); });
        const auto ops = paints(*rec);
        ASSERT_EQ(ops.size(), 5u);
        // Cyan (0.2, 0.6, 1.0, 1): the dark tone keeps 0.6 of it, the deep tone 0.2.
        EXPECT_EQ(ops[0].op, Op::stroke);
        expectRect(ops[0].path.bounds(), {9, 9, 22, 22});
        EXPECT_DOUBLE_EQ(ops[0].lineWidth, 2);
        expectColor(ops[0].strokeColor, 0.12, 0.36, 0.6, 1);

        EXPECT_EQ(ops[1].op, Op::fill);
        expectColor(ops[1].fillColor, 0.04, 0.12, 0.2, 1);
        EXPECT_EQ(ops[2].op, Op::stroke);
        EXPECT_EQ(ops[2].strokeColor, kWhite);
        EXPECT_DOUBLE_EQ(ops[2].lineWidth, 2);
        EXPECT_EQ(ops[2].path.lineJoinStyle, gfx::LineJoin::round);
        const auto& eye = ops[1].path.elements();
        ASSERT_GE(eye.size(), 5u);
        EXPECT_NEAR(eye[0].endPoint().x, 20, 1e-9);
        EXPECT_NEAR(eye[0].endPoint().y, 13.00004, 1e-9);
        EXPECT_NEAR(eye[2].endPoint().y, 26.99996, 1e-9);
        expectRect(ops[1].path.bounds(), {8, 13.00004, 24, 13.99992}, 1e-3);

        EXPECT_EQ(ops[3].op, Op::fill);
        expectRect(ops[3].path.bounds(), {14, 14, 12, 12});
        EXPECT_EQ(ops[3].fillColor, kCyan);
        EXPECT_EQ(ops[4].op, Op::fill);
        expectRect(ops[4].path.bounds(), {16, 16, 8, 8});
        expectColor(ops[4].fillColor, 0.12, 0.36, 0.6, 1);
    }
    // The two twins are the same picture.
    auto strip = paints(*record([] { drawControlStripFocusPeakingIcon({3, 4, 50, 44}); }));
    auto preview = paints(*record([] { drawPreviewButtonFocusPeakingIcon({3, 4, 50, 44}); }));
    ASSERT_EQ(strip.size(), preview.size());
    for (std::size_t i = 0; i < strip.size(); ++i)
        EXPECT_EQ(strip[i].devicePath, preview[i].devicePath);
}

TEST_F(FocusIconsTest, NoContextOrAMissingColourDrawsNothing) {
    for (const Routine& routine : routines()) {
        SCOPED_TRACE(routine.name);
        routine.draw({0, 0, 40, 40});  // no current context: nothing happens
        for (const char* name : {"GreyBright", "Cyan"}) {
            gfx::ColorCatalog::shared().set("GreyBright", kGreyBright);
            gfx::ColorCatalog::shared().set("Cyan", kCyan);
            ASSERT_TRUE(gfx::ColorCatalog::shared().remove(name));
            auto rec = record([&] { routine.draw({0, 0, 40, 40}); });
            const bool needed = routine.assetColour && std::string(routine.assetColour) == name;
            if (needed)
                EXPECT_TRUE(rec->operations().empty()) << "without " << name;
            else
                EXPECT_FALSE(paints(*rec).empty()) << "without " << name;
        }
    }
}

TEST_F(FocusIconsTest, WritesEveryIconAtThreeTimes) {
    gfx::ColorCatalog::shared().reset();  // the catalogue's own colours
    const std::filesystem::path dir = ORVELA_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(dir);
    const auto icons = artwork::focusIcons();
    ASSERT_EQ(icons.size(), 8u);
    for (const auto& icon : icons) {
        EXPECT_EQ(icon.designSize, (gfx::Size{40, 40}));
        const gfx::Bitmap image = render(icon.draw);
        std::string error;
        EXPECT_TRUE(image.writePNG(dir / ("FocusIcons-" + icon.name + "@3x.png"), &error)) << error;
        // A good part of the box is drawn over the ground.
        int drawn = 0;
        for (int y = 0; y < image.pixelHeight(); ++y)
            for (int x = 0; x < image.pixelWidth(); ++x)
                if (!near(image.pixel(x, y), 20, 20, 26, 2)) ++drawn;
        EXPECT_GT(drawn, image.pixelWidth() * image.pixelHeight() / 20) << icon.name;
    }
}

}  // namespace
