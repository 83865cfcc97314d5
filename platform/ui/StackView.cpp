/*
 * Turns a list of views into constraints along one axis and across it. Changes to the list or the
 * settings only mark the arrangement stale and ask for layout. The next layoutSubviews has
 * refreshArrangement compare the visible views with laidOut_ and, if the views or the settings
 * changed, rebuildConstraints discards the old constraints and spacer guides and makes new ones.
 * intrinsicPriorityBias reads the same laidOut_ order to rank views.
 */
#include "platform/ui/StackView.h"

#include <algorithm>

namespace ui {

namespace stack_view {

// The anchors of one axis of an item.
struct AxisAnchors {
    // anchorsOf fills these by position, so their order must match its braces; a swap would still
    // compile.
    LayoutAnchor start, end, center, length;
};

AxisAnchors anchorsOf(View& view, LayoutConstraintAxis axis) {
    if (axis == LayoutConstraintAxis::horizontal) {
        return {view.leadingAnchor(), view.trailingAnchor(), view.centerXAnchor(), view.widthAnchor()};
    }
    return {view.topAnchor(), view.bottomAnchor(), view.centerYAnchor(), view.heightAnchor()};
}

AxisAnchors anchorsOf(LayoutGuide& guide, LayoutConstraintAxis axis) {
    if (axis == LayoutConstraintAxis::horizontal) {
        return {guide.leadingAnchor(), guide.trailingAnchor(), guide.centerXAnchor(), guide.widthAnchor()};
    }
    return {guide.topAnchor(), guide.bottomAnchor(), guide.centerYAnchor(), guide.heightAnchor()};
}

LayoutConstraintAxis across(LayoutConstraintAxis axis) {
    return axis == LayoutConstraintAxis::horizontal ? LayoutConstraintAxis::vertical : LayoutConstraintAxis::horizontal;
}

double naturalLength(const View& view, LayoutConstraintAxis axis) {
    const gfx::Size size = view.intrinsicContentSize();
    return axis == LayoutConstraintAxis::horizontal ? size.width : size.height;
}

// Below every priority a caller would give, above what merely keeps a view where it is.
constexpr LayoutPriority kStackHugging = layoutPriorityFittingSizeLevel - 1;
// Proportional lengths yield to every required constraint from outside.
constexpr LayoutPriority kProportions = layoutPriorityRequired - 1;
// Equally spaced centres yield to the views' natural sizes and to optional constraints of
// default priorities.
constexpr LayoutPriority kCentering = layoutPriorityDefaultLow - 1;

}  // namespace stack_view

std::optional<StackView::Alignment> StackView::alignmentFromRaw(int raw) {
    if (raw < 0 || raw > 5) return std::nullopt;
    return static_cast<Alignment>(raw);
}

std::optional<StackView::Distribution> StackView::distributionFromRaw(int raw) {
    if (raw < 0 || raw > 4) return std::nullopt;
    return static_cast<Distribution>(raw);
}

StackView::StackView() = default;

std::shared_ptr<StackView> StackView::make(const std::vector<std::shared_ptr<View>>& arrangedSubviews) {
    auto stack = std::make_shared<StackView>();
    // Goes through insertArrangedSubview, so nulls are skipped and a repeated view keeps its last
    // place: a, b, a gives b, a.
    for (const auto& view : arrangedSubviews) stack->addArrangedSubview(view);
    return stack;
}

StackView::~StackView() = default;

void StackView::setAxis(LayoutConstraintAxis axis) {
    if (axis == axis_) return;
    axis_ = axis;
    invalidateArrangement();
}

void StackView::setAlignment(Alignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    invalidateArrangement();
}

void StackView::setDistribution(Distribution distribution) {
    if (distribution == distribution_) return;
    distribution_ = distribution;
    invalidateArrangement();
}

void StackView::setSpacing(double spacing) {
    if (spacing == spacing_ || !std::isfinite(spacing)) return;
    spacing_ = spacing;
    invalidateArrangement();
}

void StackView::addArrangedSubview(const std::shared_ptr<View>& view) {
    insertArrangedSubview(view, arranged_.size());
}

void StackView::insertArrangedSubview(const std::shared_ptr<View>& view, std::size_t index) {
    if (!view || view.get() == this) return;
    if (auto it = std::find(arranged_.begin(), arranged_.end(), view); it != arranged_.end()) {
        const auto at = static_cast<std::size_t>(it - arranged_.begin());
        arranged_.erase(it);
        // Erasing an earlier entry shifts the places after it down: in a, b, c, moving a to index
        // 2 becomes index 1 and gives b, a, c, with a still before c.
        if (at < index) --index;
    }
    if (view->superview().get() != this) {
        addSubview(view);
        // Adding can fail (this stack inside the view): then it is not arranged either.
        if (view->superview().get() != this) return;
    }
    index = std::min(index, arranged_.size());
    arranged_.insert(arranged_.begin() + static_cast<std::ptrdiff_t>(index), view);
    // The stack's constraints now place the view; ones derived from its autoresizing mask would
    // compete with them.
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    invalidateArrangement();
}

// Takes the view out of the arrangement but leaves it a subview, no longer placed by the stack.
void StackView::removeArrangedSubview(const std::shared_ptr<View>& view) {
    auto it = std::find(arranged_.begin(), arranged_.end(), view);
    if (it == arranged_.end()) return;
    arranged_.erase(it);
    invalidateArrangement();
}

// A view that leaves the stack must leave arranged_ too. For a subview that is not arranged, the
// second call does nothing.
void StackView::willRemoveSubview(const std::shared_ptr<View>& subview) {
    View::willRemoveSubview(subview);
    removeArrangedSubview(subview);
}

void StackView::subviewIntrinsicContentSizeDidChange(View& subview) {
    View::subviewIntrinsicContentSizeDidChange(subview);
    for (const auto& view : arranged_)
        if (view.get() == &subview) {
            invalidateIntrinsicContentSize();
            return;
        }
}

void StackView::layoutSubviews() {
    // A new arrangement may change the stack's own size, which its superview decides.
    if (refreshArrangement()) {
        if (auto s = superview()) s->setNeedsLayout();
    }
    // Runs after the refresh so that this pass already works with the new constraints.
    View::layoutSubviews();
}

// Only marks the arrangement, so several changes in a row cost one rebuild at the next layout.
void StackView::invalidateArrangement() {
    arrangementValid_ = false;
    setNeedsLayout();
    if (auto s = superview()) s->setNeedsLayout();
}

// Gives the views of a fill stack slightly different amounts by place, 0, 0.001, 0.002 and so on,
// so that equal priorities gain an order. The steps add up to a whole priority only at the 1001st
// view. Another distribution, the other axis or a view not laid out gives 0.
double StackView::intrinsicPriorityBias(const View& view, LayoutConstraintAxis axis) {
    auto stack = std::dynamic_pointer_cast<StackView>(view.superview());
    if (!stack || stack->axis_ != axis || stack->distribution_ != Distribution::fill) return 0;
    const auto& laidOut = stack->laidOut_;
    auto it = std::find(laidOut.begin(), laidOut.end(), &view);
    if (it == laidOut.end()) return 0;
    return 0.001 * static_cast<double>(it - laidOut.begin());
}

bool StackView::refreshArrangement() {
    std::vector<std::shared_ptr<View>> visible;
    for (const auto& view : arranged_) {
        if (!view->isHidden() && view->superview().get() == this) visible.push_back(view);
    }
    std::vector<const View*> now;
    for (const auto& view : visible) now.push_back(view.get());
    // Comparing the lists catches a view hidden or shown since: a, b, c with b hidden is a, c,
    // which differs from laidOut_. The flag covers changes that leave the views the same, such as
    // a new spacing.
    if (arrangementValid_ && now == laidOut_) return false;
    rebuildConstraints(visible);
    laidOut_ = std::move(now);
    arrangementValid_ = true;
    return true;
}

void StackView::rebuildConstraints(const std::vector<std::shared_ptr<View>>& visible) {
    // The old constraints go before the guides some of them refer to. With no visible view the
    // method ends after this clearing.
    for (const auto& c : arrangement_) removeConstraint(c);
    arrangement_.clear();
    for (const auto& guide : spacers_) removeLayoutGuide(guide);
    spacers_.clear();
    if (visible.empty()) return;

    std::vector<std::shared_ptr<LayoutConstraint>> made;
    // Collects constraints with their priority already set; none is added to the stack until the
    // loop at the end.
    const auto keep = [&](std::shared_ptr<LayoutConstraint> c, LayoutPriority priority = layoutPriorityRequired) {
        c->setPriority(priority);
        c->identifier = "StackView arrangement";
        made.push_back(std::move(c));
    };
    const stack_view::AxisAnchors stackMain = stack_view::anchorsOf(*this, axis_);
    const LayoutConstraintAxis crossAxis = stack_view::across(axis_);
    const stack_view::AxisAnchors stackCross = stack_view::anchorsOf(*this, crossAxis);
    const std::size_t n = visible.size();

    // Along the axis: the first and last views reach the ends.
    keep(stack_view::anchorsOf(*visible.front(), axis_).start.constraintEqualTo(stackMain.start));
    keep(stack_view::anchorsOf(*visible.back(), axis_).end.constraintEqualTo(stackMain.end));

    // The gaps between neighbours, as guides from one view to the next (from centre to centre
    // when the centres are spaced).
    const auto spacer = [&](std::size_t i, bool centres) {
        auto guide = LayoutGuide::make();
        guide->identifier = "StackView spacer";
        addLayoutGuide(guide);
        spacers_.push_back(guide);
        const stack_view::AxisAnchors g = stack_view::anchorsOf(*guide, axis_);
        const stack_view::AxisAnchors before = stack_view::anchorsOf(*visible[i - 1], axis_);
        const stack_view::AxisAnchors after = stack_view::anchorsOf(*visible[i], axis_);
        keep(g.start.constraintEqualTo(centres ? before.center : before.end));
        keep(g.end.constraintEqualTo(centres ? after.center : after.start));
        return guide;
    };

    switch (distribution_) {
        case Distribution::fill:
        case Distribution::fillEqually:
        case Distribution::fillProportionally: {
            for (std::size_t i = 1; i < n; ++i) {
                keep(stack_view::anchorsOf(*visible[i],
                                           axis_).start.constraintEqualTo(stack_view::anchorsOf(*visible[i - 1],
                                               axis_).end,
                                                                          spacing_));
            }
            if (distribution_ == Distribution::fillEqually) {
                const LayoutAnchor first = stack_view::anchorsOf(*visible.front(), axis_).length;
                for (std::size_t i = 1; i < n; ++i) {
                    keep(stack_view::anchorsOf(*visible[i], axis_).length.constraintEqualTo(first));
                }
            } else if (distribution_ == Distribution::fillProportionally) {
                double total = 0;
                for (const auto& view : visible) total += std::max(0.0, stack_view::naturalLength(*view, axis_));
                // Without a natural length to go by no shares are set, which also avoids dividing
                // by zero.
                if (total > 0) {
                    // Each view's share of what the gaps leave.
                    const double gaps = spacing_ * static_cast<double>(n - 1);
                    for (const auto& view : visible) {
                        // Each view gives up its share of the gaps as well, so lengths and gaps
                        // add up to the stack: 620 long with two gaps of 10 and natural lengths
                        // 50, 100 and 150 leaves 600 to divide, so 100, 200 and 300.
                        const double share = std::max(0.0, stack_view::naturalLength(*view, axis_)) / total;
                        keep(stack_view::anchorsOf(*view, axis_).length.constraintEqualTo(stackMain.length, share,
                            -gaps * share),
                             stack_view::kProportions);
                    }
                }
            }
            break;
        }
        case Distribution::equalSpacing:
        case Distribution::equalCentering: {
            const bool centres = distribution_ == Distribution::equalCentering;
            std::shared_ptr<LayoutGuide> first;
            for (std::size_t i = 1; i < n; ++i) {
                // Here the spacing is a least distance; the guides decide the actual gaps. With
                // equalSpacing, a stack 400 long with three views of 100 and spacing 10 gets two
                // gaps of 50.
                keep(stack_view::anchorsOf(*visible[i], axis_).start.constraintGreaterThanOrEqualTo(
                    stack_view::anchorsOf(*visible[i - 1], axis_).end, spacing_));
                auto guide = spacer(i, centres);
                if (!first) {
                    first = guide;
                } else {
                    // The first guide is the measure for the later ones, so two views need no such
                    // constraint. Equal gaps are required; equal centre distances may give way,
                    // since views of unlike sizes may not allow them together with the least
                    // spacing.
                    keep(stack_view::anchorsOf(*guide, axis_).length.constraintEqualTo(stack_view::anchorsOf(*first,
                        axis_).length),
                         centres ? stack_view::kCentering : layoutPriorityRequired);
                }
            }
            break;
        }
    }

    // Across the axis.
    Alignment alignment = alignment_;
    // The baseline alignments stand for bottom in a horizontal stack and fill in a vertical one,
    // so their cases in the switch below are not reached.
    if (alignment == Alignment::firstBaseline || alignment == Alignment::lastBaseline) {
        alignment = axis_ == LayoutConstraintAxis::horizontal ? Alignment::bottom : Alignment::fill;
    }
    for (const auto& view : visible) {
        const stack_view::AxisAnchors v = stack_view::anchorsOf(*view, crossAxis);
        switch (alignment) {
            case Alignment::fill:
                keep(v.start.constraintEqualTo(stackCross.start));
                keep(v.end.constraintEqualTo(stackCross.end));
                break;
            // Pins one edge and only limits the other, so the view keeps its own breadth but may
            // not pass the stack's edge.
            case Alignment::leading:
                keep(v.start.constraintEqualTo(stackCross.start));
                keep(v.end.constraintLessThanOrEqualTo(stackCross.end));
                break;
            case Alignment::center:
                keep(v.center.constraintEqualTo(stackCross.center));
                // One limit serves both edges: with the centres equal, the view would overhang the
                // end exactly as far as the start.
                keep(v.start.constraintGreaterThanOrEqualTo(stackCross.start));
                break;
            case Alignment::trailing:
                keep(v.end.constraintEqualTo(stackCross.end));
                keep(v.start.constraintGreaterThanOrEqualTo(stackCross.start));
                break;
            case Alignment::firstBaseline:
            case Alignment::lastBaseline:
                break;
        }
    }
    // A weak wish for length 0 pulls the stack in until the required edges stop it: views 40 and
    // 60 broad leave it at 60. With fill, the views' pinned edges settle the breadth.
    if (alignment != Alignment::fill) {
        // The stack is as broad as its broadest view, unless told otherwise.
        keep(stackCross.length.constraintEqualToConstant(0), stack_view::kStackHugging);
    }

    for (const auto& c : made) addConstraint(c);
    arrangement_ = std::move(made);
}

}  // namespace ui
