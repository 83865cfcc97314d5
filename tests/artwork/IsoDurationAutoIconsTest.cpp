#include "artwork/IsoDurationAutoIcons.h"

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
using Draw = std::function<void(const gfx::Rect&, double)>;

const gfx::Color kGrey(0.6, 0.62, 0.64, 1);
const gfx::Color kBlueGrey(0.69, 0.722, 0.753, 1);
const gfx::Color kWhite(1, 1, 1, 1);
const gfx::Color kGround(0, 0, 1, 1);
const gfx::Rect kDrawRect{0, 0, 72, 40};

class IsoDurationAutoIconsTest : public ::testing::Test {
protected:
    void SetUp() override { gfx::ColorCatalog::shared().set("GreyBright", kGrey); }
    void TearDown() override { gfx::ColorCatalog::shared().reset(); }
};

std::shared_ptr<gfx::RecordingContext> record(const std::function<void()>& draw) {
    auto rec = std::make_shared<gfx::RecordingContext>();
    gfx::ContextScope scope(rec);
    draw();
    return rec;
}

double cornerRadius(const gfx::Path& p) {
    return p.elements().front().points[0].x - p.bounds().minX();
}

// One painted shape as the recording should show it, in paint order.
struct Shape {
    Op op;
    gfx::Rect bounds;
    gfx::Color colour;
    double lineWidth = 0;  // strokes only
    bool erases = false;   // filled under destination-out inside the padlock's layer
};

void expectShapes(const gfx::RecordingContext& rec, const std::vector<Shape>& expected) {
    std::vector<gfx::RecordingContext::Operation> painted;
    for (const auto& op : rec.operations())
        if (op.op == Op::fill || op.op == Op::stroke) painted.push_back(op);
    ASSERT_EQ(painted.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("shape " + std::to_string(i));
        const auto& got = painted[i];
        const auto& want = expected[i];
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
        if (want.erases) {
            EXPECT_EQ(got.layerDepth, 1);
        }
    }
}

// The open padlock, all white, in a group of the 72 x 40 draw rect at x = gx.
std::vector<Shape> openPadlock(double gx) {
    return {{Op::fill, {gx + 5, 19, 14, 11}, kWhite},
            {Op::stroke, {gx + 8, 11, 8, 16}, kWhite, 2},
            {Op::fill, {gx + 14, 14.5, 4, 6}, kWhite, 0, true}};
}

// The dot ramp in the right group (40, 8, 24, 24): outline, then columns right to left.
std::vector<Shape> dotRamp(const gfx::Color& line, double lineWidth) {
    return {{Op::stroke, {42, 10, 20, 20}, line, lineWidth},
            {Op::fill, {57, 13, 2, 14}, line},
            {Op::fill, {53, 17, 2, 10}, line.withAlphaComponent(0.8)},
            {Op::fill, {49, 21, 2, 6}, line.withAlphaComponent(0.6)},
            {Op::fill, {45, 25, 2, 2}, line.withAlphaComponent(0.4)}};
}

// The dial in the left group (8, 8, 24, 24): ring, faint arc, hub, hand.
std::vector<Shape> dial(const gfx::Color& line, double lineWidth) {
    return {{Op::stroke, {10, 10, 20, 20}, line, lineWidth},
            {Op::stroke, {20, 14.5, 5.5, 11}, line.withAlphaComponent(0.2), 3},
            {Op::fill, {18, 18, 4, 4}, line},
            {Op::stroke, {20, 20, 0, 24 * 0.79167 - 12}, line, lineWidth}};
}

std::vector<Shape> concat(std::vector<Shape> a, const std::vector<Shape>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Variant {
    const char* name;
    Draw iso;
    Draw duration;
    gfx::Color line;
};
const Variant kVariants[] = {
    {"strip", drawControlStripIsoAutoIcon, drawControlStripDurationAutoIcon, kGrey},
    {"preview", drawPreviewButtonIsoAutoIcon, drawPreviewButtonDurationAutoIcon, kBlueGrey},
};

TEST_F(IsoDurationAutoIconsTest, TwoSquareGroupsInTheScreensButtons) {
    for (const auto& v : kVariants) {
        for (double lineWidth : {2.0, 3.0}) {
            SCOPED_TRACE(std::string(v.name) + " width " + std::to_string(lineWidth));
            auto iso = record([&] { v.iso(kDrawRect, lineWidth); });
            expectShapes(*iso, concat(openPadlock(8), dotRamp(v.line, lineWidth)));
            auto duration = record([&] { v.duration(kDrawRect, lineWidth); });
            expectShapes(*duration, concat(dial(v.line, lineWidth), openPadlock(40)));
        }
    }
}

TEST_F(IsoDurationAutoIconsTest, ScaleThenTranslateByBothDimensionsAndBalancedState) {
    struct Case {
        const char* name;
        gfx::Rect frame;
    };
    const Case cases[] = {
        {"72 x 40", kDrawRect}, {"40 x 40", {0, 0, 40, 40}}, {"at (5, 7)", {5, 7, 72, 60}}};
    for (const auto& c : cases) {
        for (const auto& v : kVariants) {
            for (const Draw& draw : {v.iso, v.duration}) {
                SCOPED_TRACE(std::string(c.name) + " " + v.name);
                auto rec = record([&] { draw(c.frame, 2); });
                const auto& ops = rec->operations();
                ASSERT_GE(ops.size(), 2u);
                EXPECT_EQ(ops[0].op, Op::scale);
                EXPECT_DOUBLE_EQ(ops[0].x, 0.9);
                EXPECT_EQ(ops[1].op, Op::translate);
                EXPECT_NEAR(ops[1].x, 0.05 * c.frame.width(), 1e-12);
                EXPECT_NEAR(ops[1].y, 0.05 * c.frame.height(), 1e-12);
                // A point lands at 0.9 p + 0.045 of the frame's size; the transform stays.
                const gfx::Point far = rec->ctm().apply({c.frame.width(), c.frame.height()});
                EXPECT_NEAR(far.x, 0.945 * c.frame.width(), 1e-9);
                EXPECT_NEAR(far.y, 0.945 * c.frame.height(), 1e-9);
                EXPECT_EQ(rec->gStateDepth(), 0);
                EXPECT_EQ(rec->operations(Op::save).size(), 2u);
                EXPECT_EQ(rec->operations(Op::restore).size(), 2u);
                EXPECT_EQ(rec->blendMode(), gfx::BlendMode::normal);
            }
        }
    }
}

TEST_F(IsoDurationAutoIconsTest, ASquareFrameNarrowsEveryPicture) {
    // At 40 x 40 the groups are (4, 8, 14, 24) and (22, 8, 14, 24).
    const gfx::Rect square{0, 0, 40, 40};
    auto iso = record([&] { drawPreviewButtonIsoAutoIcon(square, 2); });
    const auto isoStrokes = iso->operations(Op::stroke);
    ASSERT_EQ(isoStrokes.size(), 2u);
    const gfx::Path& shackle = isoStrokes[0].path;
    EXPECT_EQ(shackle.bounds(), (gfx::Rect{9, 11, 4, 16}));
    EXPECT_DOUBLE_EQ(cornerRadius(shackle), 2);  // radius 4 held to half the width
    const auto isoFills = iso->operations(Op::fill);
    EXPECT_EQ(isoFills[0].path.bounds(), (gfx::Rect{7, 19, 8, 11}));
    EXPECT_DOUBLE_EQ(cornerRadius(isoFills[0].path), 2.25);
    EXPECT_EQ(isoFills[1].path.bounds(), (gfx::Rect{12, 14.5, 3, 6}));
    EXPECT_EQ(isoStrokes[1].path.bounds(), (gfx::Rect{23, 10, 12, 20}));
    EXPECT_DOUBLE_EQ(cornerRadius(isoStrokes[1].path), 4);
    const gfx::Rect dot = isoFills[5].path.bounds();  // the lone dot of the left column
    EXPECT_LT(dot.width(), dot.height());

    auto duration = record([&] { drawPreviewButtonDurationAutoIcon(square, 2); });
    const auto strokes = duration->operations(Op::stroke);
    ASSERT_EQ(strokes.size(), 4u);
    const gfx::Rect ring = strokes[0].path.bounds();
    EXPECT_NEAR(ring.width(), 12, 1e-9);
    EXPECT_NEAR(ring.height(), 20, 1e-9);
    // The arc's box is 7 wide and 11 high; it stays a circle of radius 3.5 about (11, 20).
    const gfx::Rect arc = strokes[1].path.bounds();
    EXPECT_NEAR(arc.minX(), 11, 1e-9);
    EXPECT_NEAR(arc.width(), 3.5, 1e-9);
    EXPECT_NEAR(arc.minY(), 16.5, 1e-9);
    EXPECT_NEAR(arc.height(), 7, 1e-9);
    const gfx::Rect hub = duration->operations(Op::fill)[0].path.bounds();
    EXPECT_NEAR(hub.minX(), 10, 1e-9);
    EXPECT_NEAR(hub.minY(), 18, 1e-9);
    EXPECT_NEAR(hub.width(), 2, 1e-9);
    EXPECT_NEAR(hub.height(), 4, 1e-9);
    EXPECT_EQ(strokes[3].path.bounds(), (gfx::Rect{27, 11, 4, 16}));
}

TEST_F(IsoDurationAutoIconsTest, MissingContextOrColourDrawsNothing) {
    for (const auto& v : kVariants) {
        for (const Draw& draw : {v.iso, v.duration}) {
            SCOPED_TRACE(v.name);
            ASSERT_EQ(gfx::currentContext(), nullptr);
            draw(kDrawRect, 2);
            ASSERT_TRUE(gfx::ColorCatalog::shared().remove("GreyBright"));
            auto rec = record([&] { draw(kDrawRect, 2); });
            EXPECT_EQ(rec->operations().empty(), std::string(v.name) == "strip");
            gfx::ColorCatalog::shared().set("GreyBright", kGrey);
        }
    }
}

// Renders a 72 x 40 icon at 3x over a blue ground; reads the pixel under a point of the draw
// rect (the pre-transform maps (x, y) to (0.9 x + 3.24, 0.9 y + 1.8)).
struct Rendering {
    gfx::Bitmap image;
    gfx::RGBA8 at(double x, double y) const {
        return image.pixelAtPoint({0.9 * x + 3.24, 0.9 * y + 1.8});
    }
};

Rendering render(const Draw& draw) {
    return {gfx::renderImage({72, 40}, 3, false, [&] {
        auto ctx = gfx::currentContext();
        ctx->setFillColor(kGround);
        ctx->fillRect(kDrawRect);
        draw(kDrawRect, 2);
    })};
}

bool isGround(gfx::RGBA8 p) { return p.b > 240 && p.r < 15 && p.a == 255; }
bool isWhite(gfx::RGBA8 p) { return p.r > 240 && p.g > 240 && p.b > 240; }

TEST_F(IsoDurationAutoIconsTest, PadlockGapErasesOnlyTheShackle) {
    const Rendering iso = render(drawPreviewButtonIsoAutoIcon);
    EXPECT_TRUE(isWhite(iso.at(16, 17)));          // left leg
    EXPECT_TRUE(isGround(iso.at(24, 17)));         // right leg cut to the ground
    EXPECT_TRUE(isWhite(iso.at(24, 19.8)));        // body under the gap stays whole
    EXPECT_NEAR(iso.at(42, 20).r, 0.69 * 255, 6);  // the ramp's outline beside it
    EXPECT_NEAR(iso.at(58, 26).r, 0.69 * 255, 6);  // and its bottom-right dot

    const Rendering duration = render(drawPreviewButtonDurationAutoIcon);
    EXPECT_TRUE(isWhite(duration.at(48, 17)));
    EXPECT_TRUE(isGround(duration.at(56, 17)));
    EXPECT_TRUE(isWhite(duration.at(56, 19.8)));
    EXPECT_NEAR(duration.at(10, 20).r, 0.69 * 255, 6);  // ring
}

TEST_F(IsoDurationAutoIconsTest, WritesEveryIconAt3x) {
    gfx::ColorCatalog::shared().reset();  // drawn in the catalogue's own colours
    const std::filesystem::path dir =
        std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "iso-duration-auto-icons";
    std::filesystem::create_directories(dir);
    const auto icons = artwork::isoDurationAutoIcons();
    EXPECT_EQ(icons.size(), 4u);
    for (const auto& icon : icons) {
        EXPECT_EQ(icon.designSize, (gfx::Size{72, 40}));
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
}

}  // namespace
