// A discrete gesture: a number of taps, each of a number of fingers that come down and lift
// without moving far. Recognised when the last required tap lifts. It fails when a finger moves
// more than kAllowableMovement points, when more fingers than required come down (or fewer make
// a tap), or when the next tap does not come down within kMaximumTapInterval seconds of the last
// one lifting and within kMaximumTapDistance points of the first. A single one-finger tap on a
// control inside the recogniser's view (not the view itself) is left to the control.
#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

class TapGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kAllowableMovement = 10;
    static constexpr double kMaximumTapInterval = 0.35;
    static constexpr double kMaximumTapDistance = 45;

    using GestureRecognizer::GestureRecognizer;

    // At least 1; smaller values count as 1.
    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps);
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches);

    void reset() override;

protected:
    void onTouchesBegan(const TouchSet& touches, const Event& event) override;
    void onTouchesMoved(const TouchSet& touches, const Event& event) override;
    void onTouchesEnded(const TouchSet& touches, const Event& event) override;
    bool waitsForMoreTouches() const override;

private:
    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
    int tapsDone_ = 0;
    int fingersThisTap_ = 0;
    bool tapUnderway_ = false;
    gfx::Point firstTapLocation_;
    std::vector<std::pair<const Touch*, gfx::Point>> starts_;
};

}  // namespace ui
