#pragma once
// The physical properties of items: resistance (the speed decays as e^(−resistance·t), so a free
// item given velocity v travels v / resistance), elasticity (the share of the speed kept on
// bouncing off a boundary, 0...1), friction (the share of the speed along a boundary lost per
// second of contact, 0...1) and whether items turn (they never do here: rotation is not modelled).

#include "platform/gfx/Geometry.h"
#include "platform/ui/DynamicBehavior.h"

namespace ui {

class DynamicItemBehavior : public DynamicBehavior {
public:
    explicit DynamicItemBehavior(std::vector<std::shared_ptr<View>> items = {});
    static std::shared_ptr<DynamicItemBehavior> make(std::vector<std::shared_ptr<View>> items = {});

    void addItem(const std::shared_ptr<View>& item) { addItemToList(item); }
    void removeItem(const std::shared_ptr<View>& item) { removeItemFromList(item); }

    double resistance = 0;
    double elasticity = 0;
    double friction = 0;
    bool allowsRotation = true;

    // Adds to the item's velocity (points per second); the item moves again if it rested. Before
    // the behaviour is added to an animator the velocity waits and is given when it is.
    void addLinearVelocity(gfx::Point velocity, const std::shared_ptr<View>& item);
    // The item's velocity now (zero when the behaviour has no animator).
    gfx::Point linearVelocity(const std::shared_ptr<View>& item) const;

private:
    friend class DynamicAnimator;
    std::vector<std::pair<std::shared_ptr<View>, gfx::Point>> pendingVelocities_;
};

}  // namespace ui
