// A continuous gesture: two fingers moving apart or together. It begins once the distance between
// the first two fingers down has changed by kMinimumDistanceChange points, changes with every
// move and ends when either finger lifts. The scale is the distance now over the distance when
// the fingers came down (or, after setScale, scaled so that it reads the value set then); the
// velocity is the scale's change per second over the latest kVelocityWindow seconds.
#pragma once

#include "platform/ui/GestureRecognizer.h"

#include <deque>

namespace ui {

class PinchGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kMinimumDistanceChange = 8;
    static constexpr double kVelocityWindow = 0.1;

    using GestureRecognizer::GestureRecognizer;

    double scale() const { return scale_; }
    void setScale(double scale);
    double velocity() const;

    void reset() override;

protected:
    void onTouchesBegan(const TouchSet& touches, const Event& event) override;
    void onTouchesMoved(const TouchSet& touches, const Event& event) override;
    void onTouchesEnded(const TouchSet& touches, const Event& event) override;

private:
    struct Sample {
        double time;
        double span;
    };
    double spanNow() const;

    double initialSpan_ = 0;
    // scale = factor_ * span / initialSpan_
    double factor_ = 1;
    double scale_ = 1;
    std::deque<Sample> samples_;
};

}  // namespace ui
