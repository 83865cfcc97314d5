#pragma once
// Keeps items inside boundaries: each boundary is a rectangle, with an identifier, that an item's
// frame (its bounds' size about its centre) may not leave. Only boundary collisions are modelled
// (items do not collide with one another). An item that reaches a boundary stops moving into it
// (keeping the share of its speed its elasticity gives, turned back) and slides along it; the
// delegate hears of each contact once when it begins and once when the item leaves it, during a
// glide or while an attachment drags the item into the boundary alike.

#include "platform/gfx/Geometry.h"
#include "platform/ui/DynamicBehavior.h"

#include <string>
#include <vector>

namespace ui {

class CollisionBehavior;

class CollisionBehaviorDelegate {
public:
    virtual ~CollisionBehaviorDelegate() = default;
    virtual void beganContact(CollisionBehavior& behavior, View& item, const std::string& boundaryIdentifier,
                              gfx::Point point) = 0;
    virtual void endedContact(CollisionBehavior& behavior, View& item, const std::string& boundaryIdentifier) {}
};

class CollisionBehavior : public DynamicBehavior {
public:
    explicit CollisionBehavior(std::vector<std::shared_ptr<View>> items = {});
    static std::shared_ptr<CollisionBehavior> make(std::vector<std::shared_ptr<View>> items = {});

    void addItem(const std::shared_ptr<View>& item) { addItemToList(item); }
    void removeItem(const std::shared_ptr<View>& item) { removeItemFromList(item); }

    void addBoundary(const std::string& identifier, const gfx::Rect& rect);
    void removeBoundary(const std::string& identifier);
    std::vector<std::string> boundaryIdentifiers() const;

    std::weak_ptr<CollisionBehaviorDelegate> collisionDelegate;

private:
    friend class DynamicAnimator;
    struct Boundary {
        std::string identifier;
        gfx::Rect rect;
    };
    std::vector<Boundary> boundaries_;
};

}  // namespace ui
