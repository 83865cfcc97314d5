#include "artwork/WhiteBalanceLightSourceIcons.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ColorCatalog.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageContext.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/RecordingContext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using gfx::Color;
using gfx::Path;
using gfx::PathElementType;
using gfx::Point;
using gfx::Rect;
using Op = gfx::RecordingContext::Op;
using Routine = void (*)(const Rect&);

struct Twins {
    const char* picture;
    Routine strip;
    Routine preview;
    bool offsetYFromHeight;
};

const Twins kTwins[] = {
    {"tungsten", drawControlStripWhiteBalanceTungstenIcon, drawPreviewButtonWhiteBalanceTungstenIcon, true},
    {"fluorescent", drawControlStripWhiteBalanceFlourescentIcon, drawPreviewButtonWhiteBalanceFlourescentIcon, false},
    {"daylight", drawControlStripWhiteBalanceDaylightIcon, drawPreviewButtonWhiteBalanceDaylightIcon, false},
    {"cloudy", drawControlStripWhiteBalanceCloudyIcon, drawPreviewButtonWhiteBalanceCloudyIcon, false},
    {"shade", drawControlStripWhiteBalanceShadeIcon, drawPreviewButtonWhiteBalanceShadeIcon, false},
};

std::shared_ptr<gfx::RecordingContext> record(Routine draw, const Rect& frame) {
    auto rec = std::make_shared<gfx::RecordingContext>();
    gfx::ContextScope scope(rec);
    draw(frame);
    return rec;
}

void expectRectNear(const Rect& actual, const Rect& expected, double tolerance = 1e-6) {
    EXPECT_NEAR(actual.minX(), expected.minX(), tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.minY(), expected.minY(), tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.width(), expected.width(), tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.height(), expected.height(), tolerance) << actual << " vs " << expected;
}

void expectPointNear(Point actual, Point expected, double tolerance = 1e-6) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The painted shapes of a recording in order, with how each was painted.
struct Painted {
    Op op;
    Path path;
};

std::vector<Painted> painted(const gfx::RecordingContext& rec) {
    std::vector<Painted> out;
    for (const auto& op : rec.operations())
        if (op.op == Op::fill || op.op == Op::stroke) out.push_back({op.op, op.path});
    return out;
}

// Takes a colour out of the catalogue for the life of the guard.
class WithoutCatalogColor {
public:
    explicit WithoutCatalogColor(std::string name)
        : name_(std::move(name)), saved_(gfx::ColorCatalog::shared().find(name_)) {
        gfx::ColorCatalog::shared().remove(name_);
    }
    ~WithoutCatalogColor() {
        if (saved_) gfx::ColorCatalog::shared().set(name_, *saved_);
    }
    WithoutCatalogColor(const WithoutCatalogColor&) = delete;
    WithoutCatalogColor& operator=(const WithoutCatalogColor&) = delete;

private:
    std::string name_;
    std::optional<Color> saved_;
};

TEST(WhiteBalanceLightSourceIcons, TwinsScaleThenTranslateAndPaintTheSameShapesInOrange) {
    const std::optional<Color> orange = Color::named("Orange");
    ASSERT_TRUE(orange);
    const Rect frame{3, 5, 40, 50};  // not square: shows which dimension feeds the y offset
    for (const Twins& twins : kTwins) {
        SCOPED_TRACE(twins.picture);
        const auto strip = record(twins.strip, frame);
        const auto preview = record(twins.preview, frame);
        for (const auto& rec : {strip, preview}) {
            const auto& ops = rec->operations();
            ASSERT_GE(ops.size(), 3u);
            EXPECT_EQ(ops[0].op, Op::scale);
            EXPECT_DOUBLE_EQ(ops[0].x, 0.9);
            EXPECT_DOUBLE_EQ(ops[0].y, 0.9);
            EXPECT_EQ(ops[1].op, Op::translate);
            EXPECT_DOUBLE_EQ(ops[1].x, 2);
            EXPECT_DOUBLE_EQ(ops[1].y, twins.offsetYFromHeight ? 2.5 : 2);
            const double ty = twins.offsetYFromHeight ? 2.5 : 2;
            expectPointNear(rec->ctm().apply({10, 10}), {0.9 * 12, 0.9 * (10 + ty)});
            EXPECT_EQ(rec->gStateDepth(), 0);
            for (const auto& op : ops) {
                if (op.op == Op::fill) { EXPECT_EQ(op.fillColor, orange->resolved()); }
                if (op.op == Op::stroke) { EXPECT_EQ(op.strokeColor, orange->resolved()); }
            }
            EXPECT_EQ(rec->fillColor(), orange->resolved());
        }
        const auto a = painted(*strip), b = painted(*preview);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].op, b[i].op);
            EXPECT_EQ(a[i].path, b[i].path);
        }
    }
}

TEST(WhiteBalanceLightSourceIcons, ShapeFiguresInTheOwnersBox) {
    const Rect box{0, 0, 40, 40};
    struct Expected {
        Op op;
        Rect bounds;
        double lineWidth = 0;  // strokes only
    };
    struct Case {
        const char* picture;
        Routine draw;
        std::vector<Expected> shapes;
    };
    const double crossbar = 8 + 0.3913 * 23;
    const Case cases[] = {
        {"tungsten", drawPreviewButtonWhiteBalanceTungstenIcon,
         {{Op::fill, {17, 8, 6, 4}},
          {Op::fill, {12.5, 14, 15, 18}}}},   // glass from 0.25 to 1 of G (12.5, 8, 15, 24)
        {"fluorescent", drawPreviewButtonWhiteBalanceFlourescentIcon,
         {{Op::fill, {17, 8, 6, 4}},
          {Op::fill, {15, 12, 10, 2}},
          {Op::stroke, {17.5, crossbar, 5, 31 - crossbar}, 2}}},
        {"daylight", drawPreviewButtonWhiteBalanceDaylightIcon,
         {{Op::fill, {15, 15, 10, 10}},
          {Op::stroke, {15, 15, 10, 10}, 1},
          {Op::stroke, {9, 9, 22, 22}, 2}}},
        {"cloudy", drawPreviewButtonWhiteBalanceCloudyIcon,
         {{Op::fill, {12, 24, 15, 4.5}},
          {Op::fill, {12, 11.5, 16, 16}},
          {Op::fill, {21.5, 17.5, 11, 11}},
          {Op::fill, {7.5, 19.5, 9, 9}}}},
        {"shade", drawPreviewButtonWhiteBalanceShadeIcon,
         {{Op::fill, {8, 11, 27 * 0.66667, 19 * 0.94737}},
          {Op::stroke, {8, 11, 27 * 0.66667, 19 * 0.94737}, 2},
          {Op::fill, {12.5, 28, 2, 2}},
          {Op::fill, {19.5, 28, 2, 2}},
          {Op::stroke, {8 + 27 * 0.75926, 11 + 19 * 0.60526, 27 * 0.24074, 19 * 0.34211}, 2},
          {Op::stroke, {8 + 27 * 0.7037, 11 + 19 * 0.78947, 27 * 0.11111, 19 * 0.1579}, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const auto rec = record(c.draw, box);
        const auto shapes = painted(*rec);
        ASSERT_EQ(shapes.size(), c.shapes.size());
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(shapes[i].op, c.shapes[i].op);
            expectRectNear(shapes[i].path.bounds(), c.shapes[i].bounds, 1e-3);
            if (c.shapes[i].op == Op::stroke) { EXPECT_EQ(shapes[i].path.lineWidth, c.shapes[i].lineWidth); }
            EXPECT_FALSE(shapes[i].path.usesEvenOddFillRule);
        }
    }
}

TEST(WhiteBalanceLightSourceIcons, StrokeStylesAndOutlines) {
    const Rect box{0, 0, 40, 40};

    // Tungsten: the base rounds only its top corners; the glass is one closed outline.
    const auto tungsten = painted(*record(drawControlStripWhiteBalanceTungstenIcon, box));
    const Path& base = tungsten[0].path;
    EXPECT_TRUE(base.contains({17.2, 11.8}));    // bottom-left corner square
    EXPECT_FALSE(base.contains({17.2, 8.2}));    // top-left corner rounded away
    const Path& glass = tungsten[1].path;
    EXPECT_EQ(glass.subpathCount(), 1u);
    EXPECT_EQ(glass.elements().back().type, PathElementType::closeSubpath);
    expectPointNear(glass.elements()[0].endPoint(), {12.5 + 15 * 0.7, 14});

    // Fluorescent: the legs turn back on themselves, so round joins show at their feet.
    const auto fluorescent = painted(*record(drawControlStripWhiteBalanceFlourescentIcon, box));
    EXPECT_EQ(fluorescent[2].path.lineJoinStyle, gfx::LineJoin::round);
    EXPECT_EQ(fluorescent[2].path.lineCapStyle, gfx::LineCap::butt);

    // Daylight: eight closed rays with round joins, a top ray from 5/12 to 1/2 of G from centre.
    const auto daylight = painted(*record(drawControlStripWhiteBalanceDaylightIcon, box));
    const Path& rays = daylight[2].path;
    EXPECT_EQ(rays.subpathCount(), 8u);
    EXPECT_EQ(rays.lineJoinStyle, gfx::LineJoin::round);
    expectPointNear(rays.elements()[0].endPoint(), {20, 9 + 22 * 0.08333});
    expectPointNear(rays.elements()[1].endPoint(), {20, 9});

    // Shade: roof and walls are open subpaths, stroked with round caps and joins.
    const auto shade = painted(*record(drawControlStripWhiteBalanceShadeIcon, box));
    const Path& house = shade[1].path;
    EXPECT_EQ(house.subpathCount(), 2u);
    EXPECT_EQ(house.lineCapStyle, gfx::LineCap::round);
    EXPECT_EQ(house.lineJoinStyle, gfx::LineJoin::round);
    for (const auto& e : house.elements()) EXPECT_NE(e.type, PathElementType::closeSubpath);
    EXPECT_EQ(shade[4].path.lineJoinStyle, gfx::LineJoin::round);
    expectPointNear(shade[4].path.elements()[0].endPoint(), {35, 11 + 19 * 0.94737});
}

TEST(WhiteBalanceLightSourceIcons, SnappingStepsInWholePoints) {
    // 44 x 44: the sun's group grows to 24 x 24 while its disc stays 10 x 10.
    const auto sun = painted(*record(drawControlStripWhiteBalanceDaylightIcon, {0, 0, 44, 44}));
    expectRectNear(sun[0].path.bounds(), {17, 17, 10, 10});
    expectRectNear(sun[2].path.bounds(), {10, 10, 24, 24});
    // A box at x = 0.5 puts the tungsten's half-point edges on whole points.
    const auto bulb = painted(*record(drawControlStripWhiteBalanceTungstenIcon, {0.5, 0, 40, 40}));
    expectRectNear(bulb[0].path.bounds(), {17.5, 8, 6, 4});
}

// Pixel probes at 3x: a point p of the routine lands at 0.9 · (p + 2) in the owner.
class LightSourcePixels : public ::testing::Test {
protected:
    static gfx::Bitmap render(Routine draw) {
        return gfx::renderImage({40, 40}, 3, false, [&] { draw({0, 0, 40, 40}); });
    }
    static int alphaAt(const gfx::Bitmap& image, Point p) {
        return image.pixelAtPoint({0.9 * (p.x + 2), 0.9 * (p.y + 2)}).a;
    }
};

TEST_F(LightSourcePixels, TungstenFilamentAndBandStayOpen) {
    const gfx::Bitmap image = render(drawPreviewButtonWhiteBalanceTungstenIcon);
    // G is (12.5, 8, 15, 24).
    EXPECT_EQ(alphaAt(image, {20, 10}), 255);     // base
    EXPECT_EQ(alphaAt(image, {20, 13}), 0);       // band between base and neck
    EXPECT_EQ(alphaAt(image, {20, 20}), 0);       // slot
    EXPECT_EQ(alphaAt(image, {17.6, 24.5}), 0);   // crossbar, left of the slot
    EXPECT_EQ(alphaAt(image, {22.4, 24.5}), 0);   // crossbar, right of the slot
    EXPECT_EQ(alphaAt(image, {17.5, 16}), 255);   // neck beside the slot
    EXPECT_EQ(alphaAt(image, {20, 29}), 255);     // glass under the filament
    EXPECT_EQ(alphaAt(image, {14, 24.5}), 255);   // glass beside the crossbar's end
}

TEST_F(LightSourcePixels, ShadeDoorwayIsOpenAndSlopesEndRound) {
    const gfx::Bitmap image = render(drawPreviewButtonWhiteBalanceShadeIcon);
    // G is (8, 11, 27, 19).
    EXPECT_EQ(alphaAt(image, {17, 25}), 0);       // doorway
    EXPECT_EQ(alphaAt(image, {17, 16}), 255);     // roof
    EXPECT_EQ(alphaAt(image, {11.5, 24}), 255);   // left wall
    EXPECT_GT(alphaAt(image, {7.5, 20.6}), 128);  // the left eave's round cap
    EXPECT_EQ(alphaAt(image, {30, 20}), 0);       // between the house and the shadow strokes
}

TEST_F(LightSourcePixels, FluorescentLegsEndRound) {
    const gfx::Bitmap image = render(drawPreviewButtonWhiteBalanceFlourescentIcon);
    // Legs at x 17.5 and 22.5 down to y 31; the turn-back rounds them 1 point further.
    EXPECT_EQ(alphaAt(image, {17.5, 30}), 255);
    EXPECT_GT(alphaAt(image, {17.5, 31.5}), 128);
    EXPECT_GT(alphaAt(image, {22.5, 31.5}), 128);
    EXPECT_EQ(alphaAt(image, {20, 28}), 0);       // between the legs
}

TEST_F(LightSourcePixels, SunRaysStandApartFromTheDisc) {
    const gfx::Bitmap image = render(drawPreviewButtonWhiteBalanceDaylightIcon);
    EXPECT_EQ(alphaAt(image, {20, 20}), 255);     // disc
    EXPECT_EQ(alphaAt(image, {20, 12.5}), 0);     // between the disc and the top ray
    EXPECT_EQ(alphaAt(image, {20, 9.9}), 255);    // top ray
    EXPECT_EQ(alphaAt(image, {25, 10}), 0);       // between rays
}

TEST(WhiteBalanceLightSourceIcons, MissingOrangeDrawsNothingAndLeavesTheTransform) {
    WithoutCatalogColor guard("Orange");
    for (const Twins& twins : kTwins) {
        SCOPED_TRACE(twins.picture);
        EXPECT_TRUE(record(twins.strip, {0, 0, 40, 40})->operations().empty());
        EXPECT_TRUE(record(twins.preview, {0, 0, 40, 40})->operations().empty());
    }
}

TEST(WhiteBalanceLightSourceIcons, WithoutAContextNothingHappens) {
    ASSERT_EQ(gfx::currentContext(), nullptr);
    for (const Twins& twins : kTwins) {
        twins.strip({0, 0, 40, 40});
        twins.preview({0, 0, 40, 40});
    }
    EXPECT_EQ(gfx::currentContext(), nullptr);
}

TEST(WhiteBalanceLightSourceIcons, FamilyTableListsEveryRoutine) {
    const auto icons = artwork::whiteBalanceLightSourceIcons();
    ASSERT_EQ(icons.size(), 2 * std::size(kTwins));
    for (std::size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(icons[i].name);
        EXPECT_EQ(icons[i].designSize, (gfx::Size{40, 40}));
        const Twins& twins = kTwins[i / 2];
        const Routine direct = i % 2 == 0 ? twins.strip : twins.preview;
        auto fromTable = std::make_shared<gfx::RecordingContext>();
        {
            gfx::ContextScope scope(fromTable);
            icons[i].draw({0, 0, 40, 40});
        }
        const auto expected = painted(*record(direct, {0, 0, 40, 40}));
        const auto actual = painted(*fromTable);
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t k = 0; k < actual.size(); ++k) EXPECT_EQ(actual[k].path, expected[k].path);
        EXPECT_EQ(icons[i].name.find(i % 2 == 0 ? "drawControlStrip" : "drawPreviewButton"), 0u);
    }
}

TEST(WhiteBalanceLightSourceIcons, WritesEachIconAt3x) {
    const std::filesystem::path dir = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "WhiteBalanceLightSourceIcons";
    std::filesystem::create_directories(dir);
    for (const auto& icon : artwork::whiteBalanceLightSourceIcons()) {
        const gfx::Bitmap image = gfx::renderImage(icon.designSize, 3, true, [&] {
            auto ctx = gfx::currentContext();
            ctx->setFillColor({0.12, 0.12, 0.14, 1});
            ctx->fillRect({0, 0, icon.designSize.width, icon.designSize.height});
            icon.draw({0, 0, icon.designSize.width, icon.designSize.height});
        });
        std::string error;
        EXPECT_TRUE(image.writePNG(dir / (icon.name + ".png"), &error)) << error;
    }
}

}  // namespace
