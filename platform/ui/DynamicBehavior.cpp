/*
 * Adds items without nulls or duplicates and wakes the animator after each addition; waking does
 * nothing while the behaviour belongs to no animator.
 */
#include "platform/ui/DynamicBehavior.h"

#include "platform/ui/DynamicAnimator.h"

#include <algorithm>

namespace ui {

void DynamicBehavior::addItemToList(const std::shared_ptr<View>& item) {
    if (item && std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
    wake();
}

void DynamicBehavior::removeItemFromList(const std::shared_ptr<View>& item) {
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
}

void DynamicBehavior::wake() const {
    if (const auto animator = animator_.lock()) animator->resume();
}

}  // namespace ui
