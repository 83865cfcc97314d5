// A view that lines up its arranged subviews along an axis. The stack lays them out in its layout
// pass with constraints of its own, solved with every other constraint of the tree, so outside
// constraints on the stack or on its arranged views (a width, a size range of the stack) hold
// together with the arrangement. Hidden arranged views take no space.
//
// Distribution along the axis:
//   fill               the views fill the stack; when they do not fit or leave room, the one
//                      with the lowest compression resistance / hugging priority gives (the
//                      last among equals)
//   fillEqually        every view the same length, filling the stack
//   fillProportionally lengths in proportion to the intrinsic lengths, filling the stack
//   equalSpacing       views at their length, the free room shared equally between them (at
//                      least `spacing`)
//   equalCentering     the centres equally far apart as far as the views' natural sizes and
//                      the optional constraints of default priorities allow (gaps at least
//                      `spacing`)
// Alignment across the axis: fill (the stack's breadth), leading/top, center, trailing/bottom at
// their intrinsic breadth (or their constrained one); firstBaseline and lastBaseline align the
// views' bottoms (the views have no baselines of their own) for a horizontal stack.
// Views without an intrinsic length along the axis and without constraints of their own get
// nothing but what the distribution gives.
#pragma once

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui {

class StackView : public View {
public:
    enum class Alignment {
        fill = 0,
        leading = 1,
        top = 1,
        firstBaseline = 2,
        center = 3,
        trailing = 4,
        bottom = 4,
        lastBaseline = 5,
    };
    static std::optional<Alignment> alignmentFromRaw(int raw);

    enum class Distribution {
        fill = 0,
        fillEqually = 1,
        fillProportionally = 2,
        equalSpacing = 3,
        equalCentering = 4,
    };
    static std::optional<Distribution> distributionFromRaw(int raw);

    StackView();
    static std::shared_ptr<StackView> make(const std::vector<std::shared_ptr<View>>& arrangedSubviews = {});
    ~StackView() override;

    LayoutConstraintAxis axis() const { return axis_; }
    void setAxis(LayoutConstraintAxis axis);
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment alignment);
    Distribution distribution() const { return distribution_; }
    void setDistribution(Distribution distribution);
    double spacing() const { return spacing_; }
    void setSpacing(double spacing);

    const std::vector<std::shared_ptr<View>>& arrangedSubviews() const { return arranged_; }
    // Adds the view at the end (and as a subview when it is not one); a view already arranged
    // moves to the end.
    void addArrangedSubview(const std::shared_ptr<View>& view);
    // At `index` (clamped to the count).
    void insertArrangedSubview(const std::shared_ptr<View>& view, std::size_t index);
    // Takes the view out of the arrangement; it stays a subview.
    void removeArrangedSubview(const std::shared_ptr<View>& view);

    void layoutSubviews() override;
    void willRemoveSubview(const std::shared_ptr<View>& subview) override;
    // The stack's size follows its arranged views': when one's natural size changes, the stack's
    // does, and whatever lays the stack out lays it out again.
    void subviewIntrinsicContentSizeDidChange(View& subview) override;

private:
    friend class LayoutEngine;
    void invalidateArrangement();
    // Makes the arrangement's constraints again when something changed (the arrangement, or an
    // arranged view shown or hidden). Returns whether it did.
    bool refreshArrangement();
    void rebuildConstraints(const std::vector<std::shared_ptr<View>>& visible);
    // How much lower the natural-size priorities of an arranged view count along the axis of a
    // filling stack, so that among equals the later views give first.
    static double intrinsicPriorityBias(const View& view, LayoutConstraintAxis axis);

    LayoutConstraintAxis axis_ = LayoutConstraintAxis::horizontal;
    Alignment alignment_ = Alignment::fill;
    Distribution distribution_ = Distribution::fill;
    double spacing_ = 0;
    std::vector<std::shared_ptr<View>> arranged_;
    std::vector<std::shared_ptr<LayoutConstraint>> arrangement_;
    std::vector<std::shared_ptr<LayoutGuide>> spacers_;
    std::vector<const View*> laidOut_;  // the visible arranged views the constraints were made for
    bool arrangementValid_ = false;
};

}  // namespace ui
