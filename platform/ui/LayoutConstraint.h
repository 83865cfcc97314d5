// A linear relation between two layout attributes, first = multiplier × second + constant (or
// first ≤ / ≥ ...), or between one attribute and a constant. Constraints are made from anchors
// and take effect while active.
//
// Priorities run from 1 to 1000. A required constraint (1000) holds whenever it can; an optional
// one holds as far as the required ones and those of higher priority allow, a lower priority
// yielding to a higher. Constraints that cannot hold together never abort a layout: the conflict
// is logged once and the constraint of lower priority (among equals the later activated) is left
// out of the layout, though it stays active.
#pragma once

#include "platform/ui/LayoutAnchor.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class View;

using LayoutPriority = float;
inline constexpr LayoutPriority layoutPriorityRequired = 1000;
inline constexpr LayoutPriority layoutPriorityDefaultHigh = 750;
inline constexpr LayoutPriority layoutPriorityDragThatCanResizeScene = 510;
inline constexpr LayoutPriority layoutPriorityDefaultLow = 250;
inline constexpr LayoutPriority layoutPriorityFittingSizeLevel = 50;

enum class LayoutRelation { lessThanOrEqual = -1, equal = 0, greaterThanOrEqual = 1 };
enum class LayoutConstraintAxis { horizontal = 0, vertical = 1 };

class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
public:
    // Throws std::invalid_argument when the anchors do not pair (an x-axis position with a
    // y-axis one, a position with a size, a constant-only relation of a position) or the first
    // anchor has no item.
    LayoutConstraint(LayoutAnchor first, LayoutRelation relation, std::optional<LayoutAnchor> second,
                     double multiplier, double constant);
    static std::shared_ptr<LayoutConstraint> make(LayoutAnchor first, LayoutRelation relation,
                                                  std::optional<LayoutAnchor> second, double multiplier,
                                                  double constant);

    // Activates or deactivates several at once (one relayout).
    static void activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
    static void deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

    // Activating a constraint whose items share no common ancestor view is refused with an error
    // in the log; the constraint stays inactive.
    bool isActive() const { return active_; }
    void setActive(bool active);

    const LayoutAnchor& firstAnchor() const { return first_; }
    const std::optional<LayoutAnchor>& secondAnchor() const { return second_; }
    LayoutRelation relation() const { return relation_; }
    double multiplier() const { return multiplier_; }
    double constant() const { return constant_; }
    void setConstant(double constant);
    LayoutPriority priority() const { return priority_; }
    // Clamped to 1 ... 1000.
    void setPriority(LayoutPriority priority);

    std::string identifier;

    // The view that holds the constraint while it is active: the nearest common ancestor of its
    // items' views.
    std::shared_ptr<View> container() const { return container_.lock(); }

private:
    friend class View;
    friend class LayoutEngine;
    void markLayoutDirty() const;
    void detach();

    LayoutAnchor first_;
    std::optional<LayoutAnchor> second_;
    LayoutRelation relation_;
    double multiplier_;
    double constant_;
    LayoutPriority priority_ = layoutPriorityRequired;
    bool active_ = false;
    // When it was last activated, for telling which of two conflicting constraints came later.
    std::uint64_t activationOrder_ = 0;
    std::weak_ptr<View> container_;
};

}  // namespace ui
