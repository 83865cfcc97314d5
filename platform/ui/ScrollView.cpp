/*
 * Shows part of a larger content by moving the origin of its own bounds. Drags, deceleration,
 * animated scrolls and zooms all end in moveTo, which sets the bounds, asks for layout and then
 * tells the subclass hook and the delegate. Movement over time is a run of short blocks on the
 * main queue, each carrying the generation_ it was scheduled under; raising that counter makes
 * older blocks return without effect. Zooming scales a view supplied by the delegate and derives
 * the content size and offset from the scale.
 */
#include "platform/ui/ScrollView.h"

#include "platform/ui/LayoutGuide.h"

#include "platform/dispatch/Queue.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace scroll_view {

constexpr double kFrame = 1.0 / 60;
constexpr double kStopSpeed = 20;  // points per second
constexpr double kFlickSpeed = 50;

// Decides whether the scroll view's pan may begin. The scroll view owns this object through
// panDelegate_, so the pointer back is weak; a strong one would form a cycle.
class ScrollPanDelegate : public GestureRecognizerDelegate {
public:
    explicit ScrollPanDelegate(std::weak_ptr<ScrollView> scroll) : scroll_(std::move(scroll)) {}
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override {
        const auto scroll = scroll_.lock();
        if (!scroll) return false;
        const auto low = scroll->minimumContentOffset();
        const auto high = scroll->maximumContentOffset();
        const auto size = scroll->bounds().size;
        const auto content = scroll->contentSize();
        // Insets can give room even where the content is no larger than the view: width 320,
        // content 320 and a left inset of 320 give a range from -320 to 0.
        const bool horizontal = low.x < high.x || content.width > size.width;
        const bool vertical = low.y < high.y || content.height > size.height || scroll->alwaysBounceVertical;
        // A drag mostly along an axis the content cannot move on is no scroll: it is left to the
        // recognisers of the views around (a panel dragged down over a sideways pager).
        const auto t = static_cast<PanGestureRecognizer&>(recognizer).translation(scroll.get());
        if (std::abs(t.y) > std::abs(t.x)) return vertical;
        if (std::abs(t.x) > std::abs(t.y)) return horizontal;
        return horizontal || vertical;
    }

private:
    std::weak_ptr<ScrollView> scroll_;
};

}  // namespace scroll_view

std::optional<ContentInsetAdjustmentBehavior> contentInsetAdjustmentBehaviorFromRaw(int raw) {
    if (raw >= 0 && raw <= 3) return static_cast<ContentInsetAdjustmentBehavior>(raw);
    return std::nullopt;
}

ScrollView::ScrollView() : ScrollView(gfx::Rect{}) {}

ScrollView::ScrollView(const gfx::Rect& frame) : View(frame) { setClipsToBounds(true); }

ScrollView::~ScrollView() = default;

std::shared_ptr<PanGestureRecognizer> ScrollView::panGestureRecognizer() {
    if (pan_) return pan_;
    pan_ = std::make_shared<PanGestureRecognizer>();
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(sharedView());
    // The view holds the recogniser, so the callback captures the view weakly; a strong capture
    // would keep both alive for good.
    pan_->addTarget([weak](GestureRecognizer& recognizer) {
        if (const auto self = weak.lock()) self->handlePan(recognizer);
    });
    pan_->setEnabled(scrollEnabled_);
    panDelegate_ = std::make_shared<scroll_view::ScrollPanDelegate>(weak);
    pan_->setDelegate(panDelegate_);
    addGestureRecognizer(pan_);
    return pan_;
}

void ScrollView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    if (pan_) pan_->setEnabled(enabled);
}

// Only top and bottom take the safe area: a top inset of 10 with a safe top of 44 gives 54, while
// left and right stay as set.
EdgeInsets ScrollView::adjustedContentInset() const {
    EdgeInsets insets = contentInset_;
    if (contentInsetAdjustmentBehavior != ContentInsetAdjustmentBehavior::never) {
        const auto safe = safeAreaInsets();
        insets.top += safe.top;
        insets.bottom += safe.bottom;
    }
    return insets;
}

gfx::Point ScrollView::minimumContentOffset() const {
    const auto insets = adjustedContentInset();
    return {-insets.left, -insets.top};
}

gfx::Point ScrollView::maximumContentOffset() const {
    const auto insets = adjustedContentInset();
    const auto size = bounds().size;
    const auto low = minimumContentOffset();
    // Raised to the minimum when the content is too small to fill the view, so the limits cannot
    // cross, as std::clamp requires. With a top inset of 54, a bottom inset of 34 and a view 600
    // high, content 900 high gives 334, while content 200 high gives -366, raised to -54.
    return {std::max(low.x, contentSize_.width + insets.right - size.width),
            std::max(low.y, contentSize_.height + insets.bottom - size.height)};
}

// Limits each axis on its own. setContentOffset does not pass through here, so its callers may go
// beyond the limits unless they clamp first.
gfx::Point ScrollView::clamped(gfx::Point offset) const {
    const auto low = minimumContentOffset();
    const auto high = maximumContentOffset();
    return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

std::shared_ptr<LayoutGuide> ScrollView::contentLayoutGuide() {
    if (!contentGuide_) {
        contentGuide_ = LayoutGuide::make();
        contentGuide_->kind_ = LayoutGuide::Kind::scrollContent;
        contentGuide_->owningView_ = sharedView();
        contentGuide_->identifier = "ContentLayoutGuide";
    }
    return contentGuide_;
}

std::shared_ptr<LayoutGuide> ScrollView::frameLayoutGuide() {
    if (!frameGuide_) {
        frameGuide_ = LayoutGuide::make();
        frameGuide_->kind_ = LayoutGuide::Kind::scrollFrame;
        frameGuide_->owningView_ = sharedView();
        frameGuide_->identifier = "FrameLayoutGuide";
    }
    return frameGuide_;
}

void ScrollView::setContentSize(gfx::Size size) {
    contentSize_ = size;
    setNeedsLayout();
}

void ScrollView::setContentInset(const EdgeInsets& insets) {
    contentInset_ = insets;
    setNeedsLayout();
}

void ScrollView::moveTo(gfx::Point offset) {
    // Without this return, layoutSubviews would ask for another layout on each pass, and the
    // delegate would hear of movements that did not happen.
    if (offset == contentOffset()) return;
    auto b = bounds();
    b.origin = offset;
    setBounds(b);
    setNeedsLayout();
    contentOffsetDidChange();
    if (const auto delegate = scrollDelegate()) delegate->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(gfx::Point offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
    // Set even if the offset turns out the same: from now on layoutSubviews no longer returns the
    // content to its minimum.
    scrolled_ = true;
    moveTo(offset);
}

void ScrollView::layoutSubviews() {
    View::layoutSubviews();
    // Goes through moveTo and not setContentOffset, which would set scrolled_ and end this
    // following of the insets after the first layout.
    if (!scrolled_) moveTo(minimumContentOffset());
}

void ScrollView::setContentOffset(gfx::Point offset, bool animated) {
    if (!animated) {
        stopScrolling();
        setContentOffset(offset);
        return;
    }
    stopScrolling();
    const unsigned generation = ++generation_;
    const auto from = contentOffset();
    animatingScroll_ = true;
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(sharedView());
    // Eased steps on the clock, so that the content scrolls through the frames in between.
    constexpr int steps = 18;
    // The 18 steps are queued at once, the last 0.3 s from now. The easing is quick at first:
    // going from 0 to 100, step 9 has t = 0.5 and eased = 0.75, so it stands at 75; step 18 lands
    // on 100.
    for (int i = 1; i <= steps; ++i) {
        dispatch::Queue::main()->after(i * scroll_view::kFrame, [weak, generation, from, offset, i] {
            const auto self = weak.lock();
            // An outdated step leaves the flags untouched, since they may belong to a newer
            // movement.
            if (!self || self->generation_ != generation) return;
            const double t = static_cast<double>(i) / steps;
            const double eased = 1 - (1 - t) * (1 - t);
            self->setContentOffset({from.x + (offset.x - from.x) * eased, from.y + (offset.y - from.y) * eased});
            if (i == steps) {
                self->animatingScroll_ = false;
                if (const auto delegate = self->scrollDelegate()) delegate->scrollViewDidEndScrollingAnimation(*self);
            }
        });
    }
}

void ScrollView::stopScrolling() {
    ++generation_;
    decelerating_ = false;
    animatingScroll_ = false;
}

void ScrollView::scrollToTop() {
    const auto delegate = scrollDelegate();
    if (!scrollsToTop || (delegate && !delegate->scrollViewShouldScrollToTop(*this))) return;
    stopScrolling();
    setContentOffset({contentOffset().x, minimumContentOffset().y});
    if (delegate) delegate->scrollViewDidScrollToTop(*this);
}

// Turns the states of the pan into offsets. Each change is reckoned from dragStart_ and the whole
// translation, not from the last offset, so after a drag past a limit the content moves again only
// when the finger is back where the limit was reached.
void ScrollView::handlePan(GestureRecognizer& recognizer) {
    auto& pan = static_cast<PanGestureRecognizer&>(recognizer);
    const auto delegate = scrollDelegate();
    // Either way the insets leave room to move (a page before reached through the left inset).
    const auto horizontal = contentSize_.width > bounds().size.width || minimumContentOffset().x < maximumContentOffset().x;
    const auto vertical = contentSize_.height > bounds().size.height || alwaysBounceVertical;
    switch (pan.state()) {
        case GestureRecognizer::State::began:
            // Stops first, so a touch catches moving content and dragStart_ is read from where it
            // came to rest.
            stopScrolling();
            tracking_ = true;
            dragging_ = true;
            dragStart_ = contentOffset();
            if (delegate) delegate->scrollViewWillBeginDragging(*this);
            break;
        case GestureRecognizer::State::changed: {
            const auto t = pan.translation(this);
            // The content follows the finger, so the offset goes the other way: from 100, a finger
            // 30 points up (t.y = -30) gives 130.
            setContentOffset(clamped({dragStart_.x - (horizontal ? t.x : 0), dragStart_.y - (vertical ? t.y : 0)}));
            break;
        }
        case GestureRecognizer::State::ended:
        case GestureRecognizer::State::cancelled:
        case GestureRecognizer::State::failed: {
            tracking_ = false;
            const auto v = pan.velocity(this);
            gfx::Point velocity{horizontal ? -v.x : 0, vertical ? -v.y : 0};
            // A cancelled or failed pan passes through the same ending, so the delegate hears the
            // drag end, but without a throw.
            if (pan.state() != GestureRecognizer::State::ended) velocity = {0, 0};
            // Where the deceleration would come to rest, which the delegate may change.
            const double k = 1000 * std::log(decelerationRate);  // per second
            gfx::Point target = contentOffset();
            // Speed decaying as e^(kt) covers -velocity / k in total. At the normal rate k is
            // about -2.002 per second, so 1000 points per second travels about 499.5 points. A
            // rate of 1 makes k zero, which cannot divide, so the target then stays at the present
            // offset.
            if (k < 0) target = {target.x - velocity.x / k, target.y - velocity.y / k};
            target = clamped(target);
            if (delegate) delegate->scrollViewWillEndDragging(*this, velocity, target);
            // Speed alone is not enough: a flick against a limit already reached has nowhere to
            // go, and its clamped target equals the present offset.
            const bool decelerate = std::hypot(velocity.x,
                                               velocity.y) > scroll_view::kFlickSpeed && clamped(target) != contentOffset();
            dragging_ = false;
            if (delegate) delegate->scrollViewDidEndDragging(*this, decelerate);
            if (decelerate) {
                decelerating_ = true;
                if (delegate) delegate->scrollViewWillBeginDecelerating(*this);
                decelerateStep(++generation_, velocity);
            }
            break;
        }
        default: break;
    }
}

// Queues one step, which moves the content, slows the speed and queues the next under the same
// generation. At the normal rate the factor per step is about 0.967: 1000 points per second moves
// about 16.7 points, goes on at 967, and falls below kStopSpeed after 118 steps, just under two
// seconds.
void ScrollView::decelerateStep(unsigned generation, gfx::Point velocity) {
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(sharedView());
    dispatch::Queue::main()->after(scroll_view::kFrame, [weak, generation, velocity] {
        const auto self = weak.lock();
        if (!self || self->generation_ != generation) return;
        const double factor = std::pow(self->decelerationRate, 1000 * scroll_view::kFrame);
        const auto before = self->contentOffset();
        const auto next = self->clamped({before.x + velocity.x * scroll_view::kFrame,
                                         before.y + velocity.y * scroll_view::kFrame});
        self->setContentOffset(next);
        gfx::Point slower{velocity.x * factor, velocity.y * factor};
        // A difference from the unclamped position means a limit cut the step short on that axis.
        // Its speed is dropped, while the other axis runs on.
        if (next.x != before.x + velocity.x * scroll_view::kFrame) slower.x = 0;
        if (next.y != before.y + velocity.y * scroll_view::kFrame) slower.y = 0;
        if (std::hypot(slower.x, slower.y) < scroll_view::kStopSpeed) {
            self->decelerating_ = false;
            if (const auto delegate = self->scrollDelegate()) delegate->scrollViewDidEndDecelerating(*self);
            return;
        }
        self->decelerateStep(generation, slower);
    });
}

// ---- Zoom --------------------------------------------------------------------------------------------

std::shared_ptr<PinchGestureRecognizer> ScrollView::pinchGestureRecognizer() {
    if (pinch_) return pinch_;
    pinch_ = std::make_shared<PinchGestureRecognizer>();
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(sharedView());
    pinch_->addTarget([weak](GestureRecognizer& recognizer) {
        if (const auto self = weak.lock()) self->handlePinch(recognizer);
    });
    addGestureRecognizer(pinch_);
    return pinch_;
}

std::shared_ptr<View> ScrollView::zoomingView() {
    const auto delegate = scrollDelegate();
    return delegate ? delegate->viewForZooming(*this) : nullptr;
}

void ScrollView::applyZoom(double scale, gfx::Point anchor, gfx::Point shownAt, bool clampOffset) {
    const auto view = zoomingView();
    if (!view || !(scale > 0) || !std::isfinite(scale)) return;
    const auto base = view->bounds().size;
    zoomScale_ = scale;
    view->setTransform(gfx::AffineTransform::scaling(scale, scale));
    // Keeps the scaled view's top-left corner at the content's origin: 400 by 300 at scale 2 gets
    // its centre at (400, 300) and a content size of 800 by 600.
    view->setCenter({base.width * scale / 2, base.height * scale / 2});
    contentSize_ = {base.width * scale, base.height * scale};
    // The delegate may change the insets here (to keep small content centred).
    if (const auto delegate = scrollDelegate()) delegate->scrollViewDidZoom(*this);
    // Worked out so that the anchor lands on shownAt: anchor x 100 at scale 2 lies at 200, and
    // showing it at 160 needs offset 40.
    const gfx::Point offset{anchor.x * scale - shownAt.x, anchor.y * scale - shownAt.y};
    scrolled_ = true;
    moveTo(clampOffset ? clamped(offset) : offset);
    setNeedsLayout();
}

void ScrollView::animateZoom(double scale, gfx::Point anchor, gfx::Point shownAt, double duration) {
    stopScrolling();
    const unsigned generation = ++generation_;
    const double from = zoomScale_;
    // Where the anchor shows now, so that it travels to its place as the scale changes.
    const gfx::Point startAt{anchor.x * from - contentOffset().x, anchor.y * from - contentOffset().y};
    const auto view = zoomingView();
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(sharedView());
    const int steps = std::max(1, static_cast<int>(std::lround(duration / scroll_view::kFrame)));
    zoomBouncing_ = true;
    animatingScroll_ = true;
    for (int i = 1; i <= steps; ++i) {
        dispatch::Queue::main()->after(i * scroll_view::kFrame, [weak, generation, from, scale, anchor, startAt,
                                       shownAt, i, steps,
                                                    view] {
            const auto self = weak.lock();
            if (!self || self->generation_ != generation) return;
            const double t = static_cast<double>(i) / steps;
            const double eased = 1 - (1 - t) * (1 - t);
            const double s = from + (scale - from) * eased;
            const gfx::Point at{startAt.x + (shownAt.x - startAt.x) * eased, startAt.y + (shownAt.y - startAt.y) * eased};
            // Only the last step clamps, so the content may pass beyond its limits on the way.
            self->applyZoom(s, anchor, at, i == steps);
            if (i == steps) {
                self->zoomBouncing_ = false;
                self->animatingScroll_ = false;
                if (const auto delegate = self->scrollDelegate()) {
                    delegate->scrollViewDidEndZooming(*self, view.get(), self->zoomScale_);
                }
            }
        });
    }
}

void ScrollView::setZoomScale(double scale, bool animated) {
    if (!std::isfinite(scale) || !zoomingView()) return;
    const double target = std::clamp(scale, minimumZoomScale, std::max(minimumZoomScale, maximumZoomScale));
    const auto size = bounds().size;
    const gfx::Point middle{size.width / 2, size.height / 2};
    // The content point at the middle, brought back to scale 1: offset 100, half width 160 and
    // scale 2 give 130. At scale 3 it lies at 390, so the offset becomes 230 before clamping.
    const gfx::Point anchor{(contentOffset().x + middle.x) / zoomScale_, (contentOffset().y + middle.y) / zoomScale_};
    if (animated) {
        animateZoom(target, anchor, middle, 0.3);
    } else {
        stopScrolling();
        applyZoom(target, anchor, middle, true);
    }
}

void ScrollView::zoom(const gfx::Rect& rect, bool animated) {
    const auto size = bounds().size;
    if (!(rect.size.width > 0) || !(rect.size.height > 0) || !zoomingView()) return;
    // The smaller ratio lets both sides fit: a view of 320 by 480 and a rect of 80 by 60 give 4
    // and 8, so 4, which a maximum of 3 cuts to 3.
    const double fit = std::min(size.width / rect.size.width, size.height / rect.size.height);
    const double target = std::clamp(fit, minimumZoomScale, std::max(minimumZoomScale, maximumZoomScale));
    const gfx::Point anchor{rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2};
    const gfx::Point middle{size.width / 2, size.height / 2};
    if (animated) {
        animateZoom(target, anchor, middle, 0.3);
    } else {
        stopScrolling();
        applyZoom(target, anchor, middle, true);
    }
}

void ScrollView::handlePinch(GestureRecognizer& recognizer) {
    auto& pinch = static_cast<PinchGestureRecognizer&>(recognizer);
    const auto view = zoomingView();
    const double low = minimumZoomScale;
    const double high = std::max(minimumZoomScale, maximumZoomScale);
    if (!view || (low == high && zoomScale_ == low)) return;
    const auto delegate = scrollDelegate();
    // The fingers' midpoint in this view's frame coordinates (the bounds less the offset).
    const auto location = pinch.location(this);
    const gfx::Point shownAt{location.x - contentOffset().x, location.y - contentOffset().y};
    switch (pinch.state()) {
        case GestureRecognizer::State::began:
            stopScrolling();
            zooming_ = true;
            pinchStartScale_ = zoomScale_;
            pinchAnchor_ = {location.x / zoomScale_, location.y / zoomScale_};
            if (delegate) delegate->scrollViewWillBeginZooming(*this, view.get());
            break;
        case GestureRecognizer::State::changed: {
            double s = pinchStartScale_ * pinch.scale();
            if (!std::isfinite(s) || s <= 0) return;
            // Past a limit the content follows by a damped amount, or not at all.
            if (s > high) s = bouncesZoom ? high * (1 + 0.5 * std::log(s / high)) : high;
            // Both curves meet their limit exactly, so nothing jumps on crossing: with limits 1
            // and 3, a raw 6 becomes about 4.04 and a raw 0.25 becomes 0.5.
            if (s < low) s = bouncesZoom ? low * std::pow(s / low, 0.5) : low;
            applyZoom(s, pinchAnchor_, shownAt, false);
            break;
        }
        case GestureRecognizer::State::ended:
        case GestureRecognizer::State::cancelled:
        case GestureRecognizer::State::failed: {
            zooming_ = false;
            const double target = std::clamp(zoomScale_, low, high);
            // The scale or the offset may be out of range after the unclamped changes. If so, the
            // spring back reports the end of zooming from its last step; otherwise it is reported
            // at once.
            if (target != zoomScale_ || clamped(contentOffset()) != contentOffset()) {
                const gfx::Point at{pinchAnchor_.x * zoomScale_ - contentOffset().x,
                                    pinchAnchor_.y * zoomScale_ - contentOffset().y};
                animateZoom(target, pinchAnchor_, at, 0.3);
            } else if (delegate) {
                delegate->scrollViewDidEndZooming(*this, view.get(), zoomScale_);
            }
            break;
        }
        default: break;
    }
}

}  // namespace ui
