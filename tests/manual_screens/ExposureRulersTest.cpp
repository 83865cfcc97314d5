// The exposure screens' rulers and top bar: each ruler's tick counts, spacing and side, the
// magnified ticks under the column's middle, and the bar's two halves either side of its gap.
#include "manual_screens/AdjuterBar.h"
#include "manual_screens/BiasRulerBar.h"
#include "manual_screens/DurationRulerBar.h"
#include "manual_screens/ISORulerBar.h"
#include "platform/gfx/Path.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace exposure_rulers_tests {
namespace {

// Checks the geometry of the rulers and the top bar from the paths and rectangles they produce,
// with one rendering of the bar to confirm its pixels. The ruler tests place a ruler in a column,
// have it draw its lines, and turn the resulting layer paths back into a list of ticks to measure.
// Drawing has to follow placement and every change of state under test, because the expectations
// are read from the last path built. A further test follows a ruler's layers past the ruler's own
// lifetime.
struct Tick {
    double y;
    double length;
};

// Rebuilds the ticks from a path in drawing order. Each line is measured from the latest move, so
// it expects one move and one horizontal line per tick; the length is signed and would be negative
// for a line drawn leftwards.
std::vector<Tick> ticks(const layers::ShapeLayer& layer) {
    std::vector<Tick> all;
    gfx::Point start{0, 0};
    for (const auto& element : layer.path().elements()) {
        if (element.type == gfx::PathElementType::moveTo) start = element.points[0];
        if (element.type == gfx::PathElementType::lineTo) all.push_back({start.y, element.points[0].x - start.x});
    }
    return all;
}

class ExposureRulersTest : public ::testing::Test {
protected:
    // The application and screen are shared between tests, so each test starts by resetting both.
    void SetUp() override {
        ui::Application::resetShared();
        ui::Screen::reset();
    }
};

TEST_F(ExposureRulersTest, EachRulerHasItsTicksSpacingAndSide) {
    const struct {
        const char* name;
        std::shared_ptr<RulerBar> ruler;
        // Counts include the ticks at both ends: 800 / 8 + 1 = 101 and 800 / 40 + 1 = 21, or for
        // the bias ruler 800 / 5 + 1 = 161 and 800 / 50 + 1 = 17.
        std::size_t shortTicks, longTicks;
        double smallGap, largeGap;  // for a ruler 800 tall
        bool mirrored;
    } cases[] = {
        {"ISO", std::make_shared<ISORulerBar>(), 101, 21, 8, 40, false},
        {"duration", std::make_shared<DurationRulerBar>(), 101, 21, 8, 40, true},
        {"bias", std::make_shared<BiasRulerBar>(), 161, 17, 5, 50, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto column = ui::View::make({0, 0, 16, 400});
        c.ruler->setBounds({0, 0, 10, 800});
        column->addSubview(c.ruler);
        c.ruler->setCenter({8, 200});
        c.ruler->layoutSubviews();
        c.ruler->drawLines();
        const auto shortTicks = ticks(*c.ruler->shortLineLayer), longTicks = ticks(*c.ruler->longLineLayer);
        // Fatal on a mismatch, since the checks below index the second tick and take the last one.
        ASSERT_EQ(shortTicks.size(), c.shortTicks);
        ASSERT_EQ(longTicks.size(), c.longTicks);
        EXPECT_DOUBLE_EQ(shortTicks[1].y, c.smallGap);
        EXPECT_DOUBLE_EQ(longTicks[1].y, c.largeGap);
        EXPECT_DOUBLE_EQ(shortTicks.back().y, 800);
        EXPECT_DOUBLE_EQ(longTicks.back().y, 800);
        for (const auto& tick : shortTicks) EXPECT_EQ(tick.length, 4);
        for (const auto& tick : longTicks) EXPECT_EQ(tick.length, 8);
        // The mirroring lies in the view's transform, not in the path, which is why the lengths
        // above are positive for the mirrored ruler too.
        EXPECT_EQ(c.ruler->transform().a, c.mirrored ? -1 : 1) << "ticks grow from the right edge only when mirrored";
        EXPECT_DOUBLE_EQ(c.ruler->shortLineLayer->shadowRadius(), 0.3);
        EXPECT_DOUBLE_EQ(c.ruler->longLineLayer->shadowRadius(), 0.2);
        EXPECT_DOUBLE_EQ(c.ruler->longLineLayer->shadowOpacity(), 0.5);

        // Dragged: the short tick at the column's middle (the ruler's top sits 200 above the
        // column, so 400 down the ruler) is the longest, one 80 points away about 5.33, and the
        // long ticks all reach 10.
        c.ruler->doExpand = true;
        c.ruler->drawLines();
        for (const auto& tick : ticks(*c.ruler->shortLineLayer)) {
            // Both spacings divide 400 exactly, so every ruler has a tick at distance 0. Away from
            // it the length falls off as 10 - 6 * exp(-20 / distance): 9.51 at 8 points, 5.33 at
            // 80, then a step down to the resting 4.
            const double distance = std::fabs(tick.y - 400);
            if (distance == 0) EXPECT_EQ(tick.length, 10);
            else if (distance > 80) EXPECT_EQ(tick.length, 4) << tick.y;
            else EXPECT_NEAR(tick.length, 10 - 6 * std::exp(-20 / distance), 1e-9) << tick.y;
        }
        for (const auto& tick : ticks(*c.ruler->longLineLayer)) EXPECT_EQ(tick.length, 10);
        // Moving the ruler keeps its side.
        c.ruler->setCenter({8, 300});
        EXPECT_EQ(c.ruler->transform().a, c.mirrored ? -1 : 1);
    }
}

TEST_F(ExposureRulersTest, TicksTakeTheTintAndAReleasedRulerLetsGoOfItsLayers) {
    std::weak_ptr<RulerBar> gone;
    std::shared_ptr<layers::ShapeLayer> shortLayer, longLayer;
    {
        const auto column = ui::View::make({0, 0, 16, 400});
        auto ruler = std::make_shared<BiasRulerBar>();
        ruler->setBounds({0, 0, 10, 800});
        column->addSubview(ruler);
        ruler->setCenter({8, 200});
        ruler->drawLines();
        EXPECT_EQ(ruler->shortLineLayer->strokeColor(), gfx::Color::fromWhite(1, 0.5));
        EXPECT_EQ(ruler->longLineLayer->strokeColor(), gfx::Color::fromWhite(1, 1));
        EXPECT_EQ(ruler->shortLineLayer->fillColor(), std::nullopt);
        EXPECT_EQ(ruler->longLineLayer->fillColor(), std::nullopt);
        EXPECT_DOUBLE_EQ(ruler->shortLineLayer->lineWidth(), 1);
        EXPECT_DOUBLE_EQ(ruler->shortLineLayer->shadowOpacity(), 1);
        // A new tint shows at the next rebuild of the ticks.
        const auto orange = gfx::Color(1, 0.5, 0, 1);
        ruler->setTintColor(orange);
        EXPECT_EQ(ruler->longLineLayer->strokeColor(), gfx::Color::fromWhite(1, 1));
        ruler->drawLines();
        EXPECT_EQ(ruler->longLineLayer->strokeColor(), orange);
        EXPECT_EQ(ruler->shortLineLayer->strokeColor(), orange.withAlphaComponent(0.5));

        // These references keep the layers alive after the ruler goes, so what its release did to
        // them can be inspected.
        shortLayer = ruler->shortLineLayer;
        longLayer = ruler->longLineLayer;
        auto fade = layers::BasicAnimation::make("opacity");
        // Long enough that the fade cannot have run out by itself when the animation keys are
        // checked.
        fade->duration = 10;
        shortLayer->add(fade, "fade");
        // Drops the column's hold on the ruler, leaving the local pointer as the last one
        // expected; anything else still owning it would keep the weak pointer from expiring.
        ruler->removeFromSuperview();
        gone = ruler;
    }
    ASSERT_TRUE(gone.expired());
    EXPECT_TRUE(shortLayer->path().elements().empty());
    EXPECT_TRUE(longLayer->path().elements().empty());
    EXPECT_EQ(longLayer->superlayer(), nullptr);
    EXPECT_TRUE(shortLayer->animationKeys().empty());
}

TEST_F(ExposureRulersTest, TheTopBarsHalvesStandEitherSideOfASixPointGap) {
    const gfx::Size size{100, 10};
    // Orientation 1 splits the width, (100 - 6) / 2 = 47 with the second half from 53; orientation
    // 2 splits the height, (10 - 6) / 2 = 2 with the second half from 8.
    EXPECT_EQ(AdjuterBar(1, true).segments(size), (std::vector<gfx::Rect>{{0, 0, 47, 10}, {53, 0, 47, 10}}));
    EXPECT_EQ(AdjuterBar(2, true).segments(size), (std::vector<gfx::Rect>{{0, 0, 100, 2}, {0, 8, 100, 2}}));
    EXPECT_EQ(AdjuterBar(1, false).segments(size), (std::vector<gfx::Rect>{{0, 0, 100, 10}}));
    const AdjuterBar plain;
    EXPECT_EQ(plain.orientation, 1);
    EXPECT_TRUE(plain.hasCutout);
    // Drawn: the halves solid dark grey (white 0.2, no stroke), the gap left clear.
    auto bar = std::make_shared<AdjuterBar>(1, true);
    bar->setFrame({0, 0, 100, 10});
    // The gap shows whatever lies behind the bar, so the view must not report itself opaque.
    EXPECT_FALSE(bar->isOpaque());
    const gfx::Bitmap drawn = gfx::renderImage({100, 10}, 1, false, [&] { bar->draw(bar->bounds()); });
    // Pixel centres, two in the left half and one in the right.
    for (const gfx::Point at : {gfx::Point{20.5, 5.5}, gfx::Point{1.5, 1.5}, gfx::Point{80.5, 8.5}}) {
        const auto p = drawn.pixelAtPoint(at);
        EXPECT_EQ(p.a, 255) << at.x;
        // White 0.2 is 0.2 * 255 = 51; one level either way allows for rounding.
        EXPECT_NEAR(p.r, 51, 1) << at.x;
        EXPECT_EQ(p.r, p.g);
        EXPECT_EQ(p.g, p.b);
    }
    EXPECT_EQ(drawn.pixelAtPoint({50.5, 5.5}).a, 0) << "the gap";
}

}  // namespace
}  // namespace exposure_rulers_tests
