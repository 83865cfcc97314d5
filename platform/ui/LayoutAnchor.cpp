/*
 * Implements the anchor as a weak reference to one item, a view or a layout guide, plus an
 * attribute. The axis and size tests sort the attributes into three kinds, which LayoutConstraint
 * uses to decide which anchors may be related. The constraint builders differ only in relation,
 * multiplier and constant, and all hand over to LayoutConstraint::make, so its checks and
 * exceptions apply to each of them. The result is inactive until setActive or activate is called
 * on it.
 */
#include "platform/ui/LayoutAnchor.h"

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/View.h"

namespace ui {

// Each constructor fills one of the two weak pointers and leaves the other empty, so an anchor
// refers to a view or to a guide, not both.
LayoutAnchor::LayoutAnchor(std::weak_ptr<View> view, LayoutAttribute attribute)
    : view_(std::move(view)), attribute_(attribute) {}

LayoutAnchor::LayoutAnchor(std::weak_ptr<LayoutGuide> guide, LayoutAttribute attribute)
    : guide_(std::move(guide)), attribute_(attribute) {}

// Returns null once the item has been destroyed, since the anchor does not keep it alive; callers
// must test the result.
std::shared_ptr<View> LayoutAnchor::itemView() const {
    if (auto v = view_.lock()) return v;
    if (auto g = guide_.lock()) return g->owningView();
    return nullptr;
}

// For a guide this asks only whether the guide itself is alive, not whether it has an owning view.
bool LayoutAnchor::hasItem() const { return view_.lock() != nullptr || guide_.lock() != nullptr; }

bool LayoutAnchor::isDimension() const {
    return attribute_ == LayoutAttribute::width || attribute_ == LayoutAttribute::height;
}

bool LayoutAnchor::isXAxis() const {
    switch (attribute_) {
        case LayoutAttribute::left:
        case LayoutAttribute::right:
        case LayoutAttribute::leading:
        case LayoutAttribute::trailing:
        case LayoutAttribute::centerX:
            return true;
        default:
            return false;
    }
}

bool LayoutAnchor::isYAxis() const {
    return attribute_ == LayoutAttribute::top || attribute_ == LayoutAttribute::bottom ||
           attribute_ == LayoutAttribute::centerY;
}

// With two arguments the number is the constant: (anchor, 8) means first = second + 8. A
// multiplier needs the three-argument overload, where (anchor, 2, 8) means first = 2 × second + 8.
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintEqualTo(const LayoutAnchor& anchor, double constant) const {
    return LayoutConstraint::make(*this, LayoutRelation::equal, anchor, 1.0, constant);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintGreaterThanOrEqualTo(const LayoutAnchor& anchor,
                                                                               double constant) const {
    return LayoutConstraint::make(*this, LayoutRelation::greaterThanOrEqual, anchor, 1.0, constant);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintLessThanOrEqualTo(const LayoutAnchor& anchor,
                                                                            double constant) const {
    return LayoutConstraint::make(*this, LayoutRelation::lessThanOrEqual, anchor, 1.0, constant);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintEqualTo(const LayoutAnchor& anchor, double multiplier,
                                                                  double constant) const {
    return LayoutConstraint::make(*this, LayoutRelation::equal, anchor, multiplier, constant);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintGreaterThanOrEqualTo(const LayoutAnchor& anchor,
                                                                               double multiplier,
                                                                               double constant) const {
    return LayoutConstraint::make(*this, LayoutRelation::greaterThanOrEqual, anchor, multiplier, constant);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintLessThanOrEqualTo(const LayoutAnchor& anchor,
                                                                            double multiplier, double constant) const {
    return LayoutConstraint::make(*this, LayoutRelation::lessThanOrEqual, anchor, multiplier, constant);
}
// With no second anchor the 1.0 multiplies nothing. On a position such as left or centerY this
// throws, because the constraint accepts a lone constant only for a width or height.
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintEqualToConstant(double constant) const {
    return LayoutConstraint::make(*this, LayoutRelation::equal, std::nullopt, 1.0, constant);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintGreaterThanOrEqualToConstant(double constant) const {
    return LayoutConstraint::make(*this, LayoutRelation::greaterThanOrEqual, std::nullopt, 1.0, constant);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintLessThanOrEqualToConstant(double constant) const {
    return LayoutConstraint::make(*this, LayoutRelation::lessThanOrEqual, std::nullopt, 1.0, constant);
}

bool LayoutAnchor::operator==(const LayoutAnchor& other) const {
    if (attribute_ != other.attribute_) return false;
    auto v = view_.lock();
    auto g = guide_.lock();
    // An anchor whose item is gone equals no anchor, itself included; otherwise two dead anchors
    // would match through their null pointers.
    if (!v && !g) return false;
    return v == other.view_.lock() && g == other.guide_.lock();
}

}  // namespace ui
