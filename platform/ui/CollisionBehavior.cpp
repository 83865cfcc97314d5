/*
 * Maintains the list of named boundary rectangles, which DynamicAnimator can reach directly as a
 * friend.
 */
#include "platform/ui/CollisionBehavior.h"

#include <algorithm>

namespace ui {

CollisionBehavior::CollisionBehavior(std::vector<std::shared_ptr<View>> items) : DynamicBehavior(std::move(items)) {}

std::shared_ptr<CollisionBehavior> CollisionBehavior::make(std::vector<std::shared_ptr<View>> items) {
    return std::make_shared<CollisionBehavior>(std::move(items));
}

void CollisionBehavior::addBoundary(const std::string& identifier, const gfx::Rect& rect) {
    // Removing first keeps identifiers unique: adding a name again replaces its rectangle and
    // moves it to the end of the list.
    removeBoundary(identifier);
    boundaries_.push_back({identifier, rect.standardized()});
    wake();
}

void CollisionBehavior::removeBoundary(const std::string& identifier) {
    // An unknown identifier leaves the list as it was.
    boundaries_.erase(std::remove_if(boundaries_.begin(), boundaries_.end(),
                                     [&](const Boundary& b) { return b.identifier == identifier; }),
                      boundaries_.end());
}

// Returns copies, in the order the boundaries were last added.
std::vector<std::string> CollisionBehavior::boundaryIdentifiers() const {
    std::vector<std::string> ids;
    for (const auto& b : boundaries_) ids.push_back(b.identifier);
    return ids;
}

}  // namespace ui
