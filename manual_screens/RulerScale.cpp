/*
 * Converts between a ruler's position and an exposure bias, ISO or duration, and works out where
 * drags and flicks leave the ruler. Bias runs linearly; ISO and duration follow a fourth power,
 * which gives their low ends more room. On these scales y runs from -0.5 * height at the minimum
 * to 1.5 * height at the maximum. A value snapped by a flick is mapped back to a position, so that
 * the ruler rests on it.
 */
#include "manual_screens/RulerScale.h"

#include <algorithm>
#include <cmath>

// For -2 to 2 and a height of 400, y = 200 gives a fraction of 0.5 and a bias of 0. The result is
// not clamped, and the span is right only for a biasMin of zero or less.
double RulerScale::rawBiasForPosition(double y, double height, float biasMin, float biasMax) {
    if (!(height > 0)) return 0;
    const double span = std::abs(static_cast<double>(biasMin)) + biasMax;
    const double fraction = (0.5 * y + 0.25 * height) / height;
    return biasMax - span * (1 - fraction);
}

float RulerScale::biasForPosition(double y, double height, float biasMin, float biasMax) {
    if (!(height > 0)) return 0;
    const double raw = rawBiasForPosition(y, height, biasMin, biasMax);
    const double rounded = std::round(raw * 10) / 10;
    // Clamping comes after rounding, so a limit that is not a whole tenth still holds.
    return static_cast<float>(std::clamp(rounded, static_cast<double>(biasMin), static_cast<double>(biasMax)));
}

// The inverse of rawBiasForPosition: for -2 to 2 and a height of 400, bias 1 gives a fraction of
// 0.75 and y = 400. An empty range puts the ruler in the middle.
double RulerScale::positionForBias(double bias, double height, float biasMin, float biasMax) {
    const double span = std::abs(static_cast<double>(biasMin)) + biasMax;
    if (!(span > 0)) return 0.5 * height;
    const double fraction = 1 - (biasMax - bias) / span;
    return 2 * fraction * height - 0.5 * height;
}

float RulerScale::snappedBias(double bias, float biasMin, float biasMax) {
    const double rounded = std::round(bias * 2) / 2;
    return static_cast<float>(std::clamp(rounded, static_cast<double>(biasMin), static_cast<double>(biasMax)));
}

// With 100 to 1700 and a height of 400, y = 200 gives a base of 0.5, a fraction of 0.0625 and ISO
// 200.
float RulerScale::isoForPosition(double y, double height, float min, float max) {
    if (!(height > 0)) return min;
    // Above the top end the base turns negative and its fourth power would climb again: the
    // value stays at the minimum there.
    const float base = std::clamp(static_cast<float>((0.5 * y + 0.25 * height) / height), 0.0f, 1.0f);
    const float fraction = std::pow(base, 4.0f);
    return std::clamp(min + (max - min) * fraction, min, max);
}

double RulerScale::durationForPosition(double y, double height, double min, double max) {
    if (!(height > 0)) return min;
    const double fraction = std::pow(std::clamp((0.5 * y + 0.25 * height) / height, 0.0, 1.0), 4.0);
    return std::clamp(min + (max - min) * fraction, min, max);
}

double RulerScale::positionForValue(double value, double height, double min, double max) {
    const double ratio = max > min ? std::clamp((value - min) / (max - min), 0.0, 1.0) : 0.0;
    return 2 * (height * std::pow(ratio, 0.25) - 0.25 * height);
}

float RulerScale::nearestStandardISO(float iso, float isoMin, float isoMax) {
    if (iso <= isoMin) return isoMin;
    if (iso >= isoMax) return isoMax;
    // Each row holds an exclusive upper bound and its standard value, in rising order, so the
    // first match wins: 110 gives 100, 130 gives 140. A result can fall outside the limits (30
    // with a minimum of 29 gives 24), so callers must clamp it.
    static constexpr float kTable[][2] = {{15, 12},     {21, 18},     {31, 24},     {43, 36},     {61, 50},
                                          {86, 72},     {120, 100},   {170, 140},   {250, 200},   {350, 300},
                                          {500, 400},   {700, 600},   {900, 800},   {1200, 1000}, {1400, 1200},
                                          {2000, 1600}, {2800, 2400}, {4000, 3200}, {5600, 4800}, {7500, 6400},
                                          {11000, 9600}, {16000, 12800}};
    for (const auto& row : kTable)
        if (iso < row[0]) return row[1];
    return iso;
}

double RulerScale::nearestStandardDuration(double duration, double durationMin, double durationMax) {
    if (duration <= durationMin) return durationMin;
    if (duration >= durationMax) return durationMax;
    // Here the bounds are lower ones in falling order: 0.03 s passes 0.0263 and gives 1/30.
    static constexpr double kTable[][2] = {
        {22, 30},           {11, 15},           {6, 8},            {3, 4},             {1.75, 2},
        {1.25, 1.5},        {0.8, 1},           {0.62, 0.75},      {0.4, 0.5},         {0.29, 1.0 / 3},
        {0.2, 1.0 / 4},     {0.14, 1.0 / 6},    {0.1, 1.0 / 8},    {0.0769, 1.0 / 12}, {0.0588, 1.0 / 15},
        {0.04, 1.0 / 20},   {0.0263, 1.0 / 30}, {0.0192, 1.0 / 45}, {0.01333, 1.0 / 60}, {0.00952, 1.0 / 90},
        {0.00645, 1.0 / 125}, {0.00465, 1.0 / 180}, {0.00333, 1.0 / 250}, {0.00235, 1.0 / 350},
        {0.0016, 1.0 / 500}, {0.00114, 1.0 / 750}, {0.0008, 1.0 / 1000}, {0.00057, 1.0 / 1500},
        {0.0004, 1.0 / 2000}, {0.00028, 1.0 / 3000}, {0.0002, 1.0 / 4000}, {0.00014, 1.0 / 6000},
        {0.000083, 1.0 / 8000}, {0.000041, 1.0 / 16000}, {0.000021, 1.0 / 32000}, {0.00001, 1.0 / 64000},
        {0.000005, 1.0 / 128000}};
    for (const auto& row : kTable)
        if (duration > row[0]) return row[1];
    return duration;
}

// Keeps the product with the other quantity constant: going from 1 to 4 is 2 stops, so a reference
// of 100 becomes 25. The guard keeps zero and negative numbers out of the logarithms.
double RulerScale::compensated(double reference, double from, double to) {
    if (!(reference > 0) || !(from > 0) || !(to > 0)) return reference;
    const float stops = std::log2(static_cast<float>(to)) - std::log2(static_cast<float>(from));
    return std::exp2(std::log2(static_cast<float>(reference)) - stops);
}

// Past an end, the overshoot is replaced by its square root: 100 beyond shows as 10.
double RulerScale::rubberBanded(double y, double height) {
    if (y < top(height)) return top(height) - std::sqrt(top(height) - y);
    if (y > bottom(height)) return bottom(height) + std::sqrt(y - bottom(height));
    return y;
}

double RulerScale::fineAdjusted(double dy, double sideways) {
    if (sideways <= 40) return dy;
    // At 100 sideways the divisor is 2, so a dy of 20 becomes 5.
    const double divisor = 0.02 * sideways;
    return dy / (divisor * divisor);
}

// With 100 to 1700 and a height of 400, c = 150 and v = 200 project to 210, about ISO 210, which
// snaps to 200 and moves the target to 200. A target at or before the top carries no snapped value
// and stops at the top.
RulerScale::Flick RulerScale::isoFlick(double c, double v, double height, float min, float max) {
    double target = c + 0.3 * v;
    std::optional<double> snapped;
    if (target > top(height)) {
        const float value = std::clamp(nearestStandardISO(isoForPosition(target, height, min, max), min, max), min, max);
        snapped = value;
        target = positionForValue(value, height, min, max);
    }
    return {std::clamp(target, top(height), bottom(height)), snapped};
}

RulerScale::Flick RulerScale::durationFlick(double c, double v, double height, double min, double max) {
    double target = c + 0.3 * v;
    std::optional<double> snapped;
    if (target > top(height)) {
        // A target beyond the far end gives the maximum here, since durationForPosition clamps its
        // fraction to 1.
        const double value = std::clamp(nearestStandardDuration(durationForPosition(target, height, min, max), min, max), min, max);
        snapped = value;
        target = positionForValue(value, height, min, max);
    }
    return {std::clamp(target, top(height), bottom(height)), snapped};
}

RulerScale::Flick RulerScale::biasFlick(double c, double v, double height, float biasMin, float biasMax) {
    const float bias = snappedBias(rawBiasForPosition(c + 0.3 * v, height, biasMin, biasMax), biasMin, biasMax);
    return {std::clamp(positionForBias(bias, height, biasMin, biasMax), top(height), bottom(height)), bias};
}
