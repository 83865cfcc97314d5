// A continuous gesture: fingers dragging. It begins once the centroid of the fingers has moved
// kMinimumDistance points from where it came down, with between the minimum and maximum number
// of fingers down; it changes with every move and ends when the last finger lifts. Too few
// fingers lifting, or too many coming down, before it begins make it fail.
//
// The translation is the movement of the centroid since the fingers came down (or since the last
// setTranslation), in a view's coordinate space; fingers joining or leaving do not make it jump.
// The velocity is measured over the latest kVelocityWindow seconds of movement.
#pragma once

#include "platform/ui/GestureRecognizer.h"

#include <deque>
#include <limits>

namespace ui {

class PanGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kMinimumDistance = 10;
    static constexpr double kVelocityWindow = 0.1;

    using GestureRecognizer::GestureRecognizer;

    int minimumNumberOfTouches() const { return minimumTouches_; }
    // At least 1.
    void setMinimumNumberOfTouches(int touches);
    int maximumNumberOfTouches() const { return maximumTouches_; }
    void setMaximumNumberOfTouches(int touches);

    // In the view's coordinate space (nullptr: the window's), points.
    gfx::Point translation(const View* view) const;
    void setTranslation(gfx::Point translation, const View* view);
    // Points per second in the view's coordinate space.
    gfx::Point velocity(const View* view) const;

    void reset() override;

protected:
    void onTouchesBegan(const TouchSet& touches, const Event& event) override;
    void onTouchesMoved(const TouchSet& touches, const Event& event) override;
    void onTouchesEnded(const TouchSet& touches, const Event& event) override;

private:
    struct Sample {
        double time;
        gfx::Point centroid;  // window coordinates
    };
    void addSample(double time);

    int minimumTouches_ = 1;
    int maximumTouches_ = std::numeric_limits<int>::max();
    // The centroid (window coordinates) from which the translation is measured.
    gfx::Point origin_;
    bool tracking_ = false;
    std::deque<Sample> samples_;
};

}  // namespace ui
