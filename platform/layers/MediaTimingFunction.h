#pragma once
// A timing curve: a cubic bezier from (0, 0) to (1, 1) through two control points, mapping the
// fraction of time elapsed to the fraction of the change applied.

#include <ostream>

namespace layers {

class MediaTimingFunction {
public:
    enum class Name { linear, easeIn, easeOut, easeInEaseOut, defaultCurve };

    MediaTimingFunction() = default;  // linear
    MediaTimingFunction(double c1x, double c1y, double c2x, double c2y);
    static MediaTimingFunction named(Name name);
    static MediaTimingFunction linear() { return named(Name::linear); }
    static MediaTimingFunction easeIn() { return named(Name::easeIn); }
    static MediaTimingFunction easeOut() { return named(Name::easeOut); }
    static MediaTimingFunction easeInEaseOut() { return named(Name::easeInEaseOut); }
    static MediaTimingFunction defaultCurve() { return named(Name::defaultCurve); }

    // The curve's y at x (x clamped to 0...1).
    double evaluate(double x) const;

    // Control point 1 or 2 (index 0 and 3 are the fixed end points).
    void getControlPoint(int index, double* x, double* y) const;

    friend bool operator==(const MediaTimingFunction&, const MediaTimingFunction&) = default;

private:
    double c1x_ = 0, c1y_ = 0, c2x_ = 1, c2y_ = 1;
};

std::ostream& operator<<(std::ostream& os, const MediaTimingFunction& f);

}  // namespace layers
