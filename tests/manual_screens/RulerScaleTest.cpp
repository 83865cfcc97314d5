// The rulers' arithmetic: the quartic ISO and duration scales and their inverses, the bias scale
// both ways, standard values, compensation, flicks, the rubber band and fine adjustment.
#include "manual_screens/RulerScale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ruler_scale_tests {
namespace {

TEST(RulerScaleTest, QuarticScalesAndTheirInverses) {
    // A column 300 points high and the ISO range 32 ... 3072.
    const struct {
        double y;
        double iso;
    } cases[] = {{-150, 32}, {0, 32 + 3040.0 / 256}, {150, 32 + 3040.0 / 16}, {300, 32 + 3040.0 * 81 / 256}, {450, 3072},
                 // Past the ends the value stays at the limit (above the top the curve's base
                 // would turn negative and its fourth power climb again).
                 {-160, 32}, {-400, 32}, {900, 3072}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        const float iso = RulerScale::isoForPosition(c.y, 300, 32, 3072);
        EXPECT_NEAR(iso, c.iso, 0.01);
        const double duration = RulerScale::durationForPosition(c.y, 300, 0.000125, 1.0);
        EXPECT_NEAR(duration, 0.000125 + (1.0 - 0.000125) * (c.iso - 32) / 3040, 1e-9);
        if (c.y < -150 || c.y > 450) continue;
        EXPECT_NEAR(RulerScale::positionForValue(iso, 300, 32, 3072), c.y, 0.01);
        EXPECT_NEAR(RulerScale::positionForValue(duration, 300, 0.000125, 1.0), c.y, 1e-6);
    }
    // A value outside the range, or an empty range, gives an end.
    EXPECT_DOUBLE_EQ(RulerScale::positionForValue(5000, 300, 32, 3072), 450);
    EXPECT_DOUBLE_EQ(RulerScale::positionForValue(10, 300, 32, 3072), -150);
    EXPECT_DOUBLE_EQ(RulerScale::positionForValue(100, 300, 100, 100), -150);
}

TEST(RulerScaleTest, BiasScaleBothWaysForMaximumBiasesTwoAndEight) {
    for (const float max : {2.0f, 8.0f}) {
        SCOPED_TRACE(max);
        const double h = 290;
        // The ends and the middle.
        EXPECT_FLOAT_EQ(RulerScale::biasForPosition(-0.5 * h, h, -max, max), -max);
        EXPECT_FLOAT_EQ(RulerScale::biasForPosition(0.5 * h, h, -max, max), 0);
        EXPECT_FLOAT_EQ(RulerScale::biasForPosition(1.5 * h, h, -max, max), max);
        // Every tenth of a stop survives the round trip.
        for (int tenths = static_cast<int>(-max * 10); tenths <= max * 10; ++tenths) {
            const double bias = tenths / 10.0;
            EXPECT_NEAR(RulerScale::biasForPosition(RulerScale::positionForBias(bias, h, -max, max), h, -max, max), bias, 1e-5);
        }
        // Past the ends the bias stays at the device's limits.
        EXPECT_FLOAT_EQ(RulerScale::biasForPosition(-3 * h, h, -max, max), -max);
        EXPECT_FLOAT_EQ(RulerScale::biasForPosition(3 * h, h, -max, max), max);
    }
    // A drag of 90 points down the 290-point column of a ±8 EV camera: 90 / 580 × 16 = 2.48 EV.
    EXPECT_FLOAT_EQ(RulerScale::biasForPosition(145 + 90, 290, -8, 8), 2.5f);
    // Half stops, rounded half away from zero and kept within the camera's limits.
    EXPECT_FLOAT_EQ(RulerScale::snappedBias(1.3, -8, 8), 1.5f);
    EXPECT_FLOAT_EQ(RulerScale::snappedBias(1.2, -8, 8), 1.0f);
    EXPECT_FLOAT_EQ(RulerScale::snappedBias(-1.25, -8, 8), -1.5f);
    EXPECT_FLOAT_EQ(RulerScale::snappedBias(2.4, -2, 2), 2.0f);
}

TEST(RulerScaleTest, StandardValues) {
    const struct {
        float iso;
        float standard;
    } isos[] = {{470, 400}, {32, 32}, {33, 36}, {99, 100}, {3100, 3072}, {16000, 16000}, {20, 32}};
    for (const auto& c : isos) {
        SCOPED_TRACE(c.iso);
        // The caller keeps the result within the range.
        const float min = c.iso == 16000 ? 32 : 32, max = c.iso == 16000 ? 25600 : 3072;
        EXPECT_FLOAT_EQ(std::fmin(std::fmax(RulerScale::nearestStandardISO(c.iso, min, max), min), max), c.standard);
    }
    const struct {
        double duration;
        double max;
        double standard;
    } durations[] = {{0.0071, 1, 1.0 / 125}, {0.02, 1, 1.0 / 45}, {0.9, 1, 1}, {0.295, 0.3, 0.3}, {0.000004, 1, 0.000004},
                     {25, 30, 30}};
    for (const auto& c : durations) {
        SCOPED_TRACE(c.duration);
        const double value = RulerScale::nearestStandardDuration(c.duration, 0.000001, c.max);
        EXPECT_DOUBLE_EQ(std::fmin(std::fmax(value, 0.000001), c.max), c.standard);
    }
}

TEST(RulerScaleTest, CompensationHoldsTheExposureAndComesBackPastTheLimits) {
    // One stop more ISO halves the duration.
    EXPECT_NEAR(RulerScale::compensated(1.0 / 60, 100, 200), 1.0 / 120, 1e-7);
    EXPECT_NEAR(RulerScale::compensated(400, 1.0 / 60, 1.0 / 30), 200, 1e-3);
    // The reference runs on past the limit and the way back gives the start again.
    double reference = 0.5;
    reference = RulerScale::compensated(reference, 400, 25);
    EXPECT_GT(reference, 1.0);
    reference = RulerScale::compensated(reference, 25, 400);
    EXPECT_NEAR(reference, 0.5, 1e-5);
    // Nothing to hold against a value that is not positive.
    EXPECT_DOUBLE_EQ(RulerScale::compensated(0.01, 0, 100), 0.01);
}

TEST(RulerScaleTest, FlicksEndOnStandardValuesWithinTheTravel) {
    const double h = 300;
    // ISO: from the middle at 500 pt/s downwards, aiming 150 points lower, at ISO 993.9.
    const auto down = RulerScale::isoFlick(150, 500, h, 32, 3072);
    ASSERT_TRUE(down.snapped);
    EXPECT_FLOAT_EQ(static_cast<float>(*down.snapped), 1000);
    EXPECT_NEAR(down.target, RulerScale::positionForValue(1000, h, 32, 3072), 1e-9);
    // Upwards past the top: the minimum, no snapped value.
    const auto up = RulerScale::isoFlick(150, -1000, h, 32, 3072);
    EXPECT_DOUBLE_EQ(up.target, -150);
    EXPECT_FALSE(up.snapped);
    // Past the bottom: the maximum, shown.
    const auto far = RulerScale::isoFlick(400, 3000, h, 32, 3072);
    EXPECT_DOUBLE_EQ(far.target, 450);
    EXPECT_FLOAT_EQ(static_cast<float>(*far.snapped), 3072);
    // Duration: a standard fraction.
    const auto glide = RulerScale::durationFlick(0, 400, h, 0.000125, 1.0);
    ASSERT_TRUE(glide.snapped);
    EXPECT_DOUBLE_EQ(*glide.snapped, RulerScale::nearestStandardDuration(RulerScale::durationForPosition(120, h, 0.000125, 1.0), 0.000125, 1.0));
    // Bias: half stops, within the camera's limits.
    const auto bias = RulerScale::biasFlick(150, 1000, h, -8, 8);
    EXPECT_DOUBLE_EQ(*bias.snapped, 8);
    EXPECT_DOUBLE_EQ(bias.target, 450);
    const auto small = RulerScale::biasFlick(150, 200, h, -2, 2);
    EXPECT_DOUBLE_EQ(*small.snapped, 0.5);
    EXPECT_NEAR(small.target, RulerScale::positionForBias(0.5, h, -2, 2), 1e-9);
    EXPECT_TRUE(RulerScale::isFlick(-101));
    EXPECT_FALSE(RulerScale::isFlick(100));
}

TEST(RulerScaleTest, RubberBandAndFineAdjustment) {
    // 100 points past the top shows 10 beyond it; inside the travel nothing changes.
    EXPECT_DOUBLE_EQ(RulerScale::rubberBanded(-250, 300), -160);
    EXPECT_DOUBLE_EQ(RulerScale::rubberBanded(454, 300), 452);
    EXPECT_DOUBLE_EQ(RulerScale::rubberBanded(20, 300), 20);
    // 60 points aside divides by 1.44, 45 by 0.81, 100 by 4; 40 or less, or the other way, not at all.
    EXPECT_DOUBLE_EQ(RulerScale::fineAdjusted(1.44, 60), 1);
    EXPECT_NEAR(RulerScale::fineAdjusted(0.81, 45), 1, 1e-12);
    EXPECT_DOUBLE_EQ(RulerScale::fineAdjusted(4, 100), 1);
    EXPECT_DOUBLE_EQ(RulerScale::fineAdjusted(4, 40), 4);
    EXPECT_DOUBLE_EQ(RulerScale::fineAdjusted(4, -100), 4);
}

}  // namespace
}  // namespace ruler_scale_tests
