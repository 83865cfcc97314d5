#pragma once
// The arithmetic of the adjuster rulers. A ruler is twice as tall as its column (height H); its
// centre travels from −0.5 H (the low end) to 1.5 H (the high end), and its position encodes the
// value.
//
// Bias: linear over the device's range, one scale both ways, the value rounded to 0.1 EV.
// ISO and duration: quartic, so that the low end of each range gets most of the travel.

#include <optional>

class RulerScale {
public:
    // ---- Bias ----
    // The bias at a position, rounded to 0.1 EV (half away from zero) and kept in range.
    static float biasForPosition(double y, double height, float biasMin, float biasMax);
    // The same without rounding or limits.
    static double rawBiasForPosition(double y, double height, float biasMin, float biasMax);
    // The position of a bias (the inverse of the unrounded scale).
    static double positionForBias(double bias, double height, float biasMin, float biasMax);
    // A bias rounded to 0.5 EV and kept in the device's range.
    static float snappedBias(double bias, float biasMin, float biasMax);

    // ---- ISO and duration ----
    // f = ((0.5 y + 0.25 H) / H)^4; value = min + (max − min) f, kept in range. ISO works in single
    // precision, the duration in double.
    static float isoForPosition(double y, double height, float min, float max);
    static double durationForPosition(double y, double height, double min, double max);
    // y = 2 H r^(1/4) − 0.5 H with r the value's fraction of the range (0 for an empty range).
    static double positionForValue(double value, double height, double min, double max);
    // The standard values a released or flung ruler snaps to (the caller keeps them in range).
    static float nearestStandardISO(float iso, float isoMin, float isoMax);
    static double nearestStandardDuration(double duration, double durationMin, double durationMax);
    // Holding the exposure while the other value changes from `from` to `to` by hand: the
    // reference moves by as many stops the other way (single precision, as the screen works).
    static double compensated(double reference, double from, double to);

    // Where a flung ruler (centre c, vertical speed v) settles: 0.3 s of travel ahead, snapped to
    // the nearest standard value (or half stop of bias) and kept within the travel. `snapped` is
    // the value it shows there, none when the aim lies above the top end.
    struct Flick {
        double target;
        std::optional<double> snapped;
    };
    static Flick isoFlick(double c, double v, double height, float min, float max);
    static Flick durationFlick(double c, double v, double height, double min, double max);
    static Flick biasFlick(double c, double v, double height, float biasMin, float biasMax);
    // A release this fast (points per second, either way) is a flick.
    static bool isFlick(double v) { return v < -100 || v > 100; }

    // The ends of the travel.
    static double top(double height) { return -0.5 * height; }
    static double bottom(double height) { return 1.5 * height; }
    // The centre a drag shows for an unclamped position past an end (the square root of the
    // excess beyond it), or the position itself inside the travel.
    static double rubberBanded(double y, double height);
    // The vertical movement of a drag with the finger `sideways` points across: more than 40
    // points divides it by (0.02 · sideways)².
    static double fineAdjusted(double dy, double sideways);
};
