#pragma once
// A behaviour of a dynamic animator: what acts on its items at each step. The animator owns the
// integration; behaviours hold parameters and the items they act on. `action` runs after every
// step in which the behaviour's animator moved anything. Main thread.

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class DynamicAnimator;
class View;

class DynamicBehavior : public std::enable_shared_from_this<DynamicBehavior> {
public:
    virtual ~DynamicBehavior() = default;

    const std::vector<std::shared_ptr<View>>& items() const { return items_; }
    // The animator the behaviour is added to, if any.
    std::shared_ptr<DynamicAnimator> dynamicAnimator() const { return animator_.lock(); }
    std::function<void()> action;

protected:
    DynamicBehavior() = default;
    explicit DynamicBehavior(std::vector<std::shared_ptr<View>> items) : items_(std::move(items)) {}
    void addItemToList(const std::shared_ptr<View>& item);
    void removeItemFromList(const std::shared_ptr<View>& item);
    // A change that may set resting items moving again.
    void wake() const;

private:
    friend class DynamicAnimator;
    std::vector<std::shared_ptr<View>> items_;
    std::weak_ptr<DynamicAnimator> animator_;
};

}  // namespace ui
