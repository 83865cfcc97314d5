// One layout attribute (an edge, the centre or a size) of a view or a layout guide, from which
// constraints are made. Anchors are small values that refer to their item weakly.
#pragma once

#include <memory>

namespace ui {

class LayoutConstraint;
class LayoutGuide;
class View;

enum class LayoutAttribute {
    notAnAttribute = 0,
    left = 1,
    right = 2,
    top = 3,
    bottom = 4,
    leading = 5,
    trailing = 6,
    width = 7,
    height = 8,
    centerX = 9,
    centerY = 10,
};

class LayoutAnchor {
public:
    LayoutAnchor(std::weak_ptr<View> view, LayoutAttribute attribute);
    LayoutAnchor(std::weak_ptr<LayoutGuide> guide, LayoutAttribute attribute);

    LayoutAttribute attribute() const { return attribute_; }
    std::shared_ptr<View> view() const { return view_.lock(); }
    std::shared_ptr<LayoutGuide> guide() const { return guide_.lock(); }
    // The view the anchor lays out against: its own view, or the guide's owning view.
    std::shared_ptr<View> itemView() const;
    bool hasItem() const;

    bool isDimension() const;
    bool isXAxis() const;  // left, right, leading, trailing, centerX
    bool isYAxis() const;  // top, bottom, centerY

    // first = second + constant (≤, ≥). The anchors must be of one kind (see LayoutConstraint).
    std::shared_ptr<LayoutConstraint> constraintEqualTo(const LayoutAnchor& anchor, double constant = 0) const;
    std::shared_ptr<LayoutConstraint> constraintGreaterThanOrEqualTo(const LayoutAnchor& anchor,
                                                                     double constant = 0) const;
    std::shared_ptr<LayoutConstraint> constraintLessThanOrEqualTo(const LayoutAnchor& anchor,
                                                                  double constant = 0) const;
    // first = multiplier × second + constant (≤, ≥).
    std::shared_ptr<LayoutConstraint> constraintEqualTo(const LayoutAnchor& anchor, double multiplier,
                                                        double constant) const;
    std::shared_ptr<LayoutConstraint> constraintGreaterThanOrEqualTo(const LayoutAnchor& anchor,
                                                                     double multiplier, double constant) const;
    std::shared_ptr<LayoutConstraint> constraintLessThanOrEqualTo(const LayoutAnchor& anchor, double multiplier,
                                                                  double constant) const;
    // Sizes only: first = constant (≤, ≥).
    std::shared_ptr<LayoutConstraint> constraintEqualToConstant(double constant) const;
    std::shared_ptr<LayoutConstraint> constraintGreaterThanOrEqualToConstant(double constant) const;
    std::shared_ptr<LayoutConstraint> constraintLessThanOrEqualToConstant(double constant) const;

    // Same item (compared by identity) and attribute.
    bool operator==(const LayoutAnchor& other) const;

private:
    std::weak_ptr<View> view_;
    std::weak_ptr<LayoutGuide> guide_;
    LayoutAttribute attribute_;
};

}  // namespace ui
