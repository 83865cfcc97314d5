/*
 * Builds, checks and switches layout constraints. The constructor rejects anchors that cannot be
 * related, so an existing constraint was well formed when made. Activation finds the common
 * ancestor of the items and hands the constraint to that view, while deactivation takes it back
 * out. Changes to the constant or priority of an active constraint mark the affected views for
 * layout rather than solving anything at once.
 */
#include "platform/ui/LayoutConstraint.h"

#include "platform/foundation/Log.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace ui {

namespace layout_constraint {

const char* attributeName(LayoutAttribute attribute) {
    switch (attribute) {
        case LayoutAttribute::left: return "left";
        case LayoutAttribute::right: return "right";
        case LayoutAttribute::top: return "top";
        case LayoutAttribute::bottom: return "bottom";
        case LayoutAttribute::leading: return "leading";
        case LayoutAttribute::trailing: return "trailing";
        case LayoutAttribute::width: return "width";
        case LayoutAttribute::height: return "height";
        case LayoutAttribute::centerX: return "centerX";
        case LayoutAttribute::centerY: return "centerY";
        case LayoutAttribute::notAnAttribute: break;
    }
    return "notAnAttribute";
}

}  // namespace layout_constraint

// The checks run on the stored members, as the parameters have been moved from. Items need to be
// alive only at this point: the anchors hold them weakly, so they may disappear later.
LayoutConstraint::LayoutConstraint(LayoutAnchor first, LayoutRelation relation, std::optional<LayoutAnchor> second,
                                   double multiplier, double constant)
    : first_(std::move(first)),
      second_(std::move(second)),
      relation_(relation),
      multiplier_(multiplier),
      constant_(constant) {
    if (!first_.hasItem() || first_.attribute() == LayoutAttribute::notAnAttribute) {
        throw std::invalid_argument("layout constraint: the first anchor has no item");
    }
    if (second_) {
        if (!second_->hasItem() || second_->attribute() == LayoutAttribute::notAnAttribute) {
            throw std::invalid_argument("layout constraint: the second anchor has no item");
        }
        // Both anchors must be of the same kind. Leading with centerX passes and so does width
        // with height, but width with left throws.
        const bool pairs = (first_.isDimension() && second_->isDimension()) ||
                           (first_.isXAxis() && second_->isXAxis()) || (first_.isYAxis() && second_->isYAxis());
        if (!pairs) {
            throw std::invalid_argument(std::string("layout constraint: ") + layout_constraint::attributeName(first_.attribute()) +
                                        " cannot be related to " + layout_constraint::attributeName(second_->attribute()));
        }
    } else if (!first_.isDimension()) {
        throw std::invalid_argument(std::string("layout constraint: a position (") +
                                    layout_constraint::attributeName(first_.attribute()) + ") cannot equal a constant");
    }
    if (!std::isfinite(multiplier_) || !std::isfinite(constant_)) {
        throw std::invalid_argument("layout constraint: the multiplier and constant must be finite");
    }
}

std::shared_ptr<LayoutConstraint> LayoutConstraint::make(LayoutAnchor first, LayoutRelation relation,
                                                         std::optional<LayoutAnchor> second, double multiplier,
                                                         double constant) {
    // setActive and detach call shared_from_this, which needs an object owned by a shared_ptr, so
    // constraints should be created here and not on the stack.
    return std::make_shared<LayoutConstraint>(std::move(first), relation, std::move(second), multiplier, constant);
}

// Goes through the list in order, so later entries get higher activation numbers and count as
// later in a conflict. Null entries are skipped, and a refused constraint does not stop the rest.
void LayoutConstraint::activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (const auto& c : constraints) {
        if (c) c->setActive(true);
    }
}

void LayoutConstraint::deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (const auto& c : constraints) {
        if (c) c->setActive(false);
    }
}

void LayoutConstraint::setActive(bool active) {
    // Activating an active constraint changes nothing: it keeps its holder and its activation
    // number.
    if (active == active_) return;
    if (!active) {
        // Must come before detach, which clears container_; afterwards the holder could no longer
        // be reached to be marked.
        markLayoutDirty();
        detach();
        return;
    }
    auto holder = LayoutEngine::commonAncestor(*this);
    if (!holder) {
        std::string text = "Unable to activate constraint";
        if (!identifier.empty()) text += " \"" + identifier + "\"";
        text += std::string(" (") + layout_constraint::attributeName(first_.attribute());
        if (second_) text += std::string(" to ") + layout_constraint::attributeName(second_->attribute());
        text += "): its items have no common ancestor.";
        foundation::logMessage(foundation::LogLevel::Error, text);
        return;
    }
    static std::uint64_t activations = 0;
    // The counter is shared by all constraints and starts at 1. If A gets 1 and B gets 2,
    // switching A off and on gives it 3, so A then counts as the later one.
    activationOrder_ = ++activations;
    holder->addConstraint(shared_from_this());
    markLayoutDirty();
}

void LayoutConstraint::setConstant(double constant) {
    // A non-finite value is ignored here without an error, whereas the constructor throws for it.
    if (!std::isfinite(constant) || constant == constant_) return;
    constant_ = constant;
    if (active_) markLayoutDirty();
}

void LayoutConstraint::setPriority(LayoutPriority priority) {
    // Clamping comes before the comparison, so setting 1200 on a required constraint becomes 1000
    // and causes no relayout.
    priority = std::clamp(priority, LayoutPriority{1}, layoutPriorityRequired);
    if (priority == priority_) return;
    priority_ = priority;
    if (active_) markLayoutDirty();
}

void LayoutConstraint::markLayoutDirty() const {
    // The holder lays out its tree; the views of the items are placed by their superviews.
    if (auto c = container_.lock()) c->setNeedsLayout();
    // The second entry is null for a constraint without a second anchor. Items that have been
    // destroyed are passed over as well.
    for (const LayoutAnchor* anchor : {&first_, second_ ? &*second_ : nullptr}) {
        if (!anchor) continue;
        if (auto v = anchor->itemView()) {
            v->setNeedsLayout();
            if (auto s = v->superview()) s->setNeedsLayout();
        }
    }
}

// Safe to reach with the holder already destroyed: the removal is skipped and the state is still
// reset to inactive.
void LayoutConstraint::detach() {
    if (auto c = container_.lock()) {
        c->removeConstraint(shared_from_this());
    }
    active_ = false;
    container_.reset();
}

}  // namespace ui
