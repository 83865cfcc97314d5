// A continuous gesture: fingers held down for a while. It begins once the required fingers have
// stayed down minimumPressDuration seconds (on the dispatch clock; at once for 0) without
// moving more than allowableMovement points, then changes with every move (no limit once begun)
// and ends when a finger lifts. Lifting or moving too far before that makes it fail, and so do
// more fingers than required.
#pragma once

#include "platform/ui/GestureRecognizer.h"

#include <utility>
#include <vector>

namespace ui {

class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    double minimumPressDuration() const { return minimumPressDuration_; }
    // Negative or non-finite durations count as 0.
    void setMinimumPressDuration(double seconds);
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points);
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches);

    void reset() override;

protected:
    void onTouchesBegan(const TouchSet& touches, const Event& event) override;
    void onTouchesMoved(const TouchSet& touches, const Event& event) override;
    void onTouchesEnded(const TouchSet& touches, const Event& event) override;

private:
    void pressHeld();

    double minimumPressDuration_ = 0.5;
    double allowableMovement_ = 10;
    int touchesRequired_ = 1;
    std::vector<std::pair<const Touch*, gfx::Point>> starts_;
};

}  // namespace ui
