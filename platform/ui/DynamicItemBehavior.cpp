/*
 * Passes velocities on to the animator, which keeps them, or holds them here until addBehavior
 * collects them.
 */
#include "platform/ui/DynamicItemBehavior.h"

#include "platform/ui/DynamicAnimator.h"

namespace ui {

DynamicItemBehavior::DynamicItemBehavior(std::vector<std::shared_ptr<View>> items) : DynamicBehavior(std::move(items)) {}

std::shared_ptr<DynamicItemBehavior> DynamicItemBehavior::make(std::vector<std::shared_ptr<View>> items) {
    return std::make_shared<DynamicItemBehavior>(std::move(items));
}

void DynamicItemBehavior::addLinearVelocity(gfx::Point velocity, const std::shared_ptr<View>& item) {
    if (!item) return;
    if (const auto animator = dynamicAnimator()) {
        animator->addVelocity(*item, velocity);
        return;
    }
    // Holds the view itself, so it stays alive while the velocity waits. Several entries for one
    // item add up when handed over: 100 and 50 give 150.
    pendingVelocities_.emplace_back(item, velocity);
}

gfx::Point DynamicItemBehavior::linearVelocity(const std::shared_ptr<View>& item) const {
    const auto animator = dynamicAnimator();
    return animator && item ? animator->velocity(*item) : gfx::Point{0, 0};
}

}  // namespace ui
