// How the focus and white-balance rulers turn their positions into values and back, the rulers'
// ticks, the near/far read-out, and the presets' rows.
#include "manual_screens/FocusRulerBar.h"
#include "manual_screens/FocusScreenVC.h"
#include "manual_screens/PostLabelLayer.h"
#include "manual_screens/TemperatureRulerBar.h"
#include "manual_screens/TintRulerBar.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "platform/dispatch/Clock.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/RecordingContext.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ruler_mapping_tests {
namespace {

// The length of each tick a ruler layer strokes, in order.
std::vector<double> tickLengths(const layers::ShapeLayer& layer, bool vertical) {
    std::vector<double> lengths;
    gfx::Point start{0, 0};
    for (const auto& element : layer.path().elements()) {
        if (element.type == gfx::PathElementType::moveTo) start = element.points[0];
        if (element.type == gfx::PathElementType::lineTo)
            lengths.push_back(vertical ? element.points[0].x - start.x : element.points[0].y - start.y);
    }
    return lengths;
}

TEST(RulerMappingTest, LensPositionFollowsTheRulerCentreAndBack) {
    // A 290-point column on a 390-point phone: the ruler runs from −145 (0) to 435 (1).
    struct Case {
        double centre, lens;
    } cases[] = {{-145, 0}, {0, 0.25}, {145, 0.5}, {290, 0.75}, {435, 1}, {-200, 0}, {500, 1}, {174, 0.55}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.centre);
        EXPECT_NEAR(FocusScreenVC::lensPosition(c.centre, 290), c.lens, 1e-9);
        if (c.centre >= -145 && c.centre <= 435) {
            EXPECT_NEAR(FocusScreenVC::rulerCentre(c.lens, 290), c.centre, 1e-9);
        }
    }
    // A 29-point drag moves the lens by 0.05; an empty column reads 0.
    EXPECT_NEAR(FocusScreenVC::lensPosition(174, 290) - FocusScreenVC::lensPosition(145, 290), 0.05, 1e-9);
    EXPECT_EQ(FocusScreenVC::lensPosition(100, 0), 0);
}

TEST(RulerMappingTest, TemperatureAndTintFollowTheirRulersAndBack) {
    struct Case {
        double y;
        float kelvin;
    } temperatures[] = {{-145, 2000}, {0, 4000}, {145, 6000}, {435, 10000}, {-400, 2000}, {900, 10000}, {72.5, 5000}};
    for (const auto& c : temperatures) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(WhiteBalanceScreenVC::temperature(c.y, 290), c.kelvin);
        if (c.y >= -145 && c.y <= 435) {
            EXPECT_NEAR(WhiteBalanceScreenVC::temperatureCentre(c.kelvin, 290), c.y, 1e-9);
        }
    }
    // Each kelvin of the inverse lands back on itself.
    for (float kelvin = 2000; kelvin <= 10000; kelvin += 137)
        EXPECT_EQ(WhiteBalanceScreenVC::temperature(WhiteBalanceScreenVC::temperatureCentre(kelvin, 290), 290), kelvin);

    // The tint ruler (160 wide): left end +150, middle 0, right end −150, always whole.
    struct TintCase {
        double x;
        float tint;
    } tints[] = {{-80, 150}, {80, 0}, {240, -150}, {-500, 150}, {500, -150}, {81, -1}, {79, 1}, {80.2, 0}};
    for (const auto& c : tints) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(WhiteBalanceScreenVC::tintValue(c.x, 160), c.tint);
        EXPECT_FALSE(std::signbit(WhiteBalanceScreenVC::tintValue(c.x, 160)) && c.tint == 0) << "a negative zero";
    }
    for (float tint = -150; tint <= 150; tint += 7)
        EXPECT_EQ(WhiteBalanceScreenVC::tintValue(WhiteBalanceScreenVC::tintCentre(tint, 160), 160), tint);
}

TEST(RulerMappingTest, ThePresetButtonOpensOnTheNearestPresetsRow) {
    struct Case {
        float kelvin;
        int row;
    } cases[] = {{2000, 0}, {3600, 0}, {3601, 1}, {4600, 1}, {4601, 2}, {5600, 2}, {6500, 3}, {6501, 4}, {10000, 4}};
    for (const auto& c : cases) EXPECT_EQ(WhiteBalanceScreenVC::presetRow(c.kelvin), c.row) << c.kelvin;
    EXPECT_EQ(WhiteBalanceScreenVC::kPresetTemperatures[static_cast<std::size_t>(WhiteBalanceScreenVC::presetRow(3600))], 3200);
    EXPECT_EQ(WhiteBalanceScreenVC::presetFromRaw(2), WhiteBalanceScreenVC::WhiteBalancePreset::flourescentButton);
    EXPECT_EQ(WhiteBalanceScreenVC::presetFromRaw(6), std::nullopt);
    EXPECT_EQ(WhiteBalanceScreenVC::presetFromRaw(-1), std::nullopt);
}

class RulerTicksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::resetShared();
        ui::Screen::reset();
    }
};

TEST_F(RulerTicksTest, PlainTicksDoNotDependOnThePositionAndMagnifiedOnesPeakUnderTheIndicator) {
    // A focus ruler 600 long in a 300-point column, centred at y 150: the focal point is 300 in.
    const auto container = ui::View::make({0, 0, 8, 300});
    const auto ruler = FocusRulerBar::make();
    ruler->setFrame({0, 0, 10, 600});
    container->addSubview(ruler);
    ruler->setCenter({5, 150});
    ruler->drawLines();
    auto shortTicks = tickLengths(*ruler->shortLineLayer, true);
    ASSERT_EQ(shortTicks.size(), 101u);
    for (double length : shortTicks) EXPECT_EQ(length, 4);
    for (double length : tickLengths(*ruler->longLineLayer, true)) EXPECT_EQ(length, 8);
    EXPECT_EQ(tickLengths(*ruler->longLineLayer, true).size(), 11u);

    ruler->doExpand = true;
    ruler->drawLines();
    shortTicks = tickLengths(*ruler->shortLineLayer, true);
    EXPECT_EQ(shortTicks[50], 10);  // at 300, the focal point
    EXPECT_NEAR(shortTicks[52], 10 - 6 * std::exp(-20.0 / 12), 1e-9);
    EXPECT_EQ(shortTicks[36], 4);  // 84 points away: outside the 80-point window
    EXPECT_NEAR(RulerBar::magnifiedTickLength(220, 300, 80), 5.33, 0.01);
    EXPECT_EQ(RulerBar::magnifiedTickLength(219.5, 300, 80), 4);
    for (double length : tickLengths(*ruler->longLineLayer, true)) EXPECT_EQ(length, 10);
    // The short ticks take the tint at half opacity, the long ones as it is.
    ruler->setTintColor(gfx::Color(1, 0.6, 0, 1));
    ruler->drawLines();
    EXPECT_EQ(ruler->shortLineLayer->strokeColor(), gfx::Color(1, 0.6, 0, 0.5));
    EXPECT_EQ(ruler->longLineLayer->strokeColor(), gfx::Color(1, 0.6, 0, 1));
}

TEST_F(RulerTicksTest, TheWhiteBalanceRulersHaveTheirOwnScales) {
    const auto temperatureRuler = TemperatureRulerBar::make();
    temperatureRuler->setFrame({0, 0, 10, 640});
    temperatureRuler->drawLines();
    EXPECT_EQ(tickLengths(*temperatureRuler->shortLineLayer, true).size(), 81u);
    EXPECT_EQ(tickLengths(*temperatureRuler->longLineLayer, true).size(), 17u);
    EXPECT_DOUBLE_EQ(*temperatureRuler->largeGap, 40);

    // The tint ruler hangs its ticks down from its top edge; its magnified window is 40 points.
    const auto container = ui::View::make({0, 0, 160, 8});
    const auto tintRuler = TintRulerBar::make();
    tintRuler->setFrame({0, 0, 320, 10});
    container->addSubview(tintRuler);
    tintRuler->setCenter({80, 5});
    tintRuler->doExpand = true;
    tintRuler->drawLines();
    const auto ticks = tickLengths(*tintRuler->shortLineLayer, false);
    ASSERT_EQ(ticks.size(), 61u);
    EXPECT_EQ(ticks[30], 10);  // 160 in: the middle of the container
    EXPECT_EQ(ticks[22], 4);   // 42.7 points away
    EXPECT_EQ(tickLengths(*tintRuler->longLineLayer, false).size(), 16u);
}

TEST_F(RulerTicksTest, EveryRulerIsClearWhiteAndShadowedItsTicksEvenlySpacedAndItsTeardownLeavesNothing) {
    const std::vector<std::shared_ptr<RulerBar>> rulers{FocusRulerBar::make(), TemperatureRulerBar::make(), TintRulerBar::make()};
    struct Spacing {
        double small, large;  // for a ruler 600 long
    } spacings[] = {{6, 60}, {7.5, 37.5}, {10, 40}};
    for (std::size_t k = 0; k < rulers.size(); ++k) {
        const auto& ruler = rulers[k];
        const bool vertical = ruler->scale().axis == RulerBar::Axis::vertical;
        SCOPED_TRACE(k);
        EXPECT_EQ(ruler->backgroundColor(), gfx::Color::fromWhite(0, 0));
        EXPECT_EQ(ruler->tintColor(), gfx::Color::fromWhite(1, 1));
        EXPECT_EQ(ruler->shortLineLayer, ruler->layer());
        EXPECT_EQ(ruler->longLineLayer->superlayer(), ruler->layer());
        EXPECT_EQ(ruler->shortLineLayer->shadowRadius(), 0.3);
        EXPECT_EQ(ruler->shortLineLayer->shadowOpacity(), 1.0);
        EXPECT_EQ(ruler->longLineLayer->shadowRadius(), 0.2);
        EXPECT_EQ(ruler->longLineLayer->shadowOpacity(), 0.5);
        for (const auto& layer : {ruler->shortLineLayer, ruler->longLineLayer}) {
            EXPECT_EQ(layer->shadowOffset(), (gfx::Size{0, 0}));
            EXPECT_EQ(layer->contentsScale(), ui::Screen::main()->scale());
        }
        // Laid out 600 long: the long layer covers the ruler and the ticks run from 0 to the end.
        ruler->setFrame(vertical ? gfx::Rect{0, 0, 10, 600} : gfx::Rect{0, 0, 600, 10});
        ruler->layoutIfNeeded();
        ruler->drawLines();
        EXPECT_EQ(ruler->longLineLayer->frame(), ruler->bounds());
        EXPECT_DOUBLE_EQ(*ruler->smallGap, spacings[k].small);
        EXPECT_DOUBLE_EQ(*ruler->largeGap, spacings[k].large);
        std::vector<double> starts;
        for (const auto& element : ruler->longLineLayer->path().elements())
            if (element.type == gfx::PathElementType::moveTo) starts.push_back(vertical ? element.points[0].y : element.points[0].x);
        ASSERT_FALSE(starts.empty());
        EXPECT_EQ(starts.front(), 0);
        EXPECT_DOUBLE_EQ(starts.back(), 600);

        // A ruler of no length stacks its ticks at 0.
        ruler->setFrame({0, 0, 0, 0});
        ruler->layoutIfNeeded();
        ruler->drawLines();
        for (const auto& element : ruler->shortLineLayer->path().elements())
            if (element.type == gfx::PathElementType::moveTo) {
                EXPECT_EQ(element.points[0], (gfx::Point{0, 0}));
            }

        ruler->tearDown();
        EXPECT_TRUE(ruler->shortLineLayer->path().elements().empty());
        EXPECT_TRUE(ruler->longLineLayer->path().elements().empty());
        EXPECT_EQ(ruler->longLineLayer->superlayer(), nullptr);
    }
}

TEST(PostLabelLayerTest, DrawsTheNearTextOrTheInfinitySignAndNothingElse) {
    PostLabelLayer layer;
    layer.setBounds({0, 0, 60, 14});
    const auto texts = [&layer] {
        gfx::RecordingContext recording;
        layer.drawLabel(recording);
        return recording.operations(gfx::RecordingContext::Op::text);
    };
    layer.labelText = PostLabelLayer::centimetresText(120);
    EXPECT_EQ(layer.labelText, "12\u00a0cm");
    EXPECT_TRUE(texts().empty());  // imageType 0
    // The near text wears the screen's attributes exactly, whatever the highlight colour.
    gfx::TextAttributes screenAttributes;
    screenAttributes.font = gfx::Font::systemFont(11, gfx::FontWeight::semibold);
    screenAttributes.foregroundColor = gfx::Color(0.5, 0.5, 0.5, 1);
    screenAttributes.kern = 0.3;
    layer.postLabelAttributes = screenAttributes;
    layer.highlightColor = gfx::Color(0, 0, 1, 1);
    layer.imageType = 1;
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].text, "12\u00a0cm");
    EXPECT_EQ(texts()[0].rect, (gfx::Rect{0, 0, 60, 14}));
    EXPECT_EQ(texts()[0].attributedText.attributesAt(0), screenAttributes);
    // The infinity sign: left-aligned, 16-point medium system font, the highlight colour; the
    // text and its attributes play no part.
    layer.imageType = 2;
    layer.highlightColor = gfx::Color(1, 0.58, 0, 1);
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].text, "\u221e");
    EXPECT_EQ(texts()[0].rect, (gfx::Rect{1, -4, 59, 14}));
    gfx::TextAttributes infinity;
    infinity.alignment = gfx::TextAlignment::left;
    infinity.font = gfx::Font::systemFont(16, gfx::FontWeight::medium);
    infinity.foregroundColor = gfx::Color(1, 0.58, 0, 1);
    EXPECT_EQ(texts()[0].attributedText.attributesAt(0), infinity);
    layer.imageType = 7;
    EXPECT_TRUE(texts().empty());
    layer.imageType = 1;
    layer.labelText.clear();
    EXPECT_TRUE(texts().empty());
    // Changing a field asks for no redisplay: whoever changes it does.
    layer.displayIfNeeded();
    ASSERT_FALSE(layer.needsDisplay());
    layer.imageType = 1;
    layer.labelText = "x";
    layer.highlightColor = gfx::Color(0, 1, 0, 1);
    EXPECT_FALSE(layer.needsDisplay());
    // A copy starts empty, whatever the original shows.
    layer.imageType = 2;
    const auto copy = std::static_pointer_cast<PostLabelLayer>(layer.clone());
    EXPECT_EQ(copy->imageType, 0);
    EXPECT_FALSE(copy->highlightColor);
    EXPECT_TRUE(copy->labelText.empty());
    EXPECT_EQ(copy->postLabelAttributes, gfx::TextAttributes{});
}

}  // namespace
}  // namespace ruler_mapping_tests
