/*
 * Evaluates a cubic bezier timing curve that runs from (0, 0) to (1, 1). evaluate() first solves
 * for the curve parameter t at which the curve's x equals the given x, then reads y at that t; one
 * polynomial helper serves both coordinates. The solver relies on the constructor clamping both
 * control x values to 0...1, since that keeps x(t) from ever turning back.
 */
#include "platform/layers/MediaTimingFunction.h"

#include <algorithm>
#include <cmath>

namespace layers {

// Only x is clamped; y may leave 0...1, so a curve can overshoot its end or dip below its start.
MediaTimingFunction::MediaTimingFunction(double c1x, double c1y, double c2x, double c2y)
    : c1x_(std::clamp(c1x, 0.0, 1.0)), c1y_(c1y), c2x_(std::clamp(c2x, 0.0, 1.0)), c2y_(c2y) {}

MediaTimingFunction MediaTimingFunction::named(Name name) {
    switch (name) {
        case Name::linear: return {0, 0, 1, 1};
        case Name::easeIn: return {0.42, 0, 1, 1};
        case Name::easeOut: return {0, 0, 0.58, 1};
        case Name::easeInEaseOut: return {0.42, 0, 0.58, 1};
        case Name::defaultCurve: return {0.25, 0.1, 0.25, 1};
    }
    return {};
}

namespace media_timing_function {

double bezier(double p1, double p2, double t) {
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

double bezierSlope(double p1, double p2, double t) {
    const double u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

}  // namespace media_timing_function

double MediaTimingFunction::evaluate(double x) const {
    // Written as a negation so that NaN also gives 0.
    if (!(x > 0)) return 0;
    if (x >= 1) return 1;
    if (c1x_ == c1y_ && c2x_ == c2y_) return x;  // linear
    // Solve bezier_x(t) = x: Newton steps, then bisection when they stall.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        // For easeIn at x = 0.5, the first pass finds x(0.5) = 0.6575 and slope 1.185, so t moves
        // to about 0.367.
        const double err = media_timing_function::bezier(c1x_, c2x_, t) - x;
        if (std::fabs(err) < 1e-9) return media_timing_function::bezier(c1y_, c2y_, t);
        const double d = media_timing_function::bezierSlope(c1x_, c2x_, t);
        // On a nearly flat stretch the division would throw t far off, so bisection takes over.
        if (std::fabs(d) < 1e-7) break;
        t -= err / d;
    }
    double lo = 0, hi = 1;
    t = x;
    for (int i = 0; i < 60; ++i) {
        const double v = media_timing_function::bezier(c1x_, c2x_, t);
        if (std::fabs(v - x) < 1e-9) break;
        if (v < x) lo = t; else hi = t;
        t = (lo + hi) / 2;
    }
    return media_timing_function::bezier(c1y_, c2y_, t);
}

void MediaTimingFunction::getControlPoint(int index, double* x, double* y) const {
    double px = 0, py = 0;
    switch (index) {
        case 1: px = c1x_; py = c1y_; break;
        case 2: px = c2x_; py = c2y_; break;
        case 3: px = 1; py = 1; break;
        default: break;
    }
    if (x) *x = px;
    if (y) *y = py;
}

std::ostream& operator<<(std::ostream& os, const MediaTimingFunction& f) {
    double a, b, c, d;
    f.getControlPoint(1, &a, &b);
    f.getControlPoint(2, &c, &d);
    return os << "timing(" << a << ", " << b << ", " << c << ", " << d << ")";
}

}  // namespace layers
