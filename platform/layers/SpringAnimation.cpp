#include "platform/layers/SpringAnimation.h"

#include <cmath>
#include <limits>

namespace layers {

std::shared_ptr<Animation> SpringAnimation::clone() const {
    return std::shared_ptr<Animation>(new SpringAnimation(*this));
}

namespace spring_animation {

// The damped oscillator x'' = −(k/m)·x − (c/m)·x', x being the distance still to go (1 at the
// start, as a fraction of the change) and x'(0) = −v0. Returns x(t), and through `envelope` a bound
// on |x| from t on that only shrinks.
double displacement(double m, double k, double c, double v0, double t, double* envelope) {
    const double w0 = std::sqrt(k / m);
    const double zeta = c / (2 * std::sqrt(k * m));
    if (zeta < 1) {
        const double wd = w0 * std::sqrt(1 - zeta * zeta);
        const double a = 1;
        const double b = (zeta * w0 * a - v0) / wd;
        const double decay = std::exp(-zeta * w0 * t);
        if (envelope) *envelope = std::hypot(a, b) * decay;
        return decay * (a * std::cos(wd * t) + b * std::sin(wd * t));
    }
    if (zeta == 1) {
        const double a = 1;
        const double b = w0 * a - v0;
        const double decay = std::exp(-w0 * t);
        if (envelope) *envelope = (std::fabs(a) + std::fabs(b) * t) * decay;
        return (a + b * t) * decay;
    }
    const double root = std::sqrt(zeta * zeta - 1);
    const double r1 = -w0 * (zeta - root);  // the slow root
    const double r2 = -w0 * (zeta + root);
    const double c2 = (-v0 - r1) / (r2 - r1);
    const double c1 = 1 - c2;
    if (envelope) *envelope = std::fabs(c1) * std::exp(r1 * t) + std::fabs(c2) * std::exp(r2 * t);
    return c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
}

}  // namespace spring_animation

double SpringAnimation::springFraction(double seconds) const {
    // A spring that cannot move (no mass or stiffness, negative damping) jumps to its end.
    if (!(mass > 0) || !(stiffness > 0) || !(damping >= 0) || !std::isfinite(initialVelocity)) return 1;
    if (!(seconds > 0)) return 0;
    return 1 - spring_animation::displacement(mass, stiffness, damping, initialVelocity, seconds, nullptr);
}

double SpringAnimation::settlingDuration() const {
    if (!(mass > 0) || !(stiffness > 0) || !(damping >= 0) || !std::isfinite(initialVelocity)) return 0;
    if (damping == 0) return std::numeric_limits<double>::infinity();
    constexpr double kTolerance = 0.001;
    constexpr double kLimit = 3600;
    // From where the envelope has fallen below the tolerance, step back to the last moment the
    // spring itself was outside it.
    double envelope = 0;
    double bound = 1.0 / 64;
    while (true) {
        spring_animation::displacement(mass, stiffness, damping, initialVelocity, bound, &envelope);
        if (envelope < kTolerance || bound >= kLimit) break;
        bound *= 2;
    }
    const double step = std::min(0.001, bound / 4096);
    for (double t = bound; t > 0; t -= step) {
        if (std::fabs(spring_animation::displacement(mass, stiffness, damping, initialVelocity, t,
                                                     nullptr)) >= kTolerance)
            return std::min(t + step, bound);
    }
    return 0;
}

double SpringAnimation::mapFraction(double /*fraction*/, double localSeconds) const {
    return springFraction(localSeconds);
}

}  // namespace layers
