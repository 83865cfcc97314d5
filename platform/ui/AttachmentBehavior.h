#pragma once
// An item held to a movable anchor point. With frequency 0 (the default) the hold is rigid: at
// every step the item's centre sits at the anchor plus its offset at `length` (0 by default), and
// the item carries no velocity of its own while held. With a frequency the hold is a damped spring.

#include "platform/gfx/Geometry.h"
#include "platform/ui/DynamicBehavior.h"

namespace ui {

class AttachmentBehavior : public DynamicBehavior {
public:
    AttachmentBehavior(const std::shared_ptr<View>& item, gfx::Point anchor);
    static std::shared_ptr<AttachmentBehavior> make(const std::shared_ptr<View>& item, gfx::Point anchor);

    gfx::Point anchorPoint() const { return anchor_; }
    // Moving the anchor wakes a resting animator.
    void setAnchorPoint(gfx::Point anchor);
    double length = 0;
    // Oscillations per second of the spring; 0 is rigid.
    double frequency = 0;
    double damping = 0;

private:
    gfx::Point anchor_;
};

}  // namespace ui
