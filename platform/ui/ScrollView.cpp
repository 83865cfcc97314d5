#include "platform/ui/ScrollView.h"

#include "platform/dispatch/Queue.h"
#include "platform/ui/PanGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kStopSpeed = 20;  // points per second
constexpr double kFlickSpeed = 50;

}  // namespace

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
    pan_->addTarget([weak](GestureRecognizer& recognizer) {
        if (const auto self = weak.lock()) self->handlePan(recognizer);
    });
    pan_->setEnabled(scrollEnabled_);
    addGestureRecognizer(pan_);
    return pan_;
}

void ScrollView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    if (pan_) pan_->setEnabled(enabled);
}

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
    return {std::max(low.x, contentSize_.width + insets.right - size.width),
            std::max(low.y, contentSize_.height + insets.bottom - size.height)};
}

gfx::Point ScrollView::clamped(gfx::Point offset) const {
    const auto low = minimumContentOffset();
    const auto high = maximumContentOffset();
    return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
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
    scrolled_ = true;
    moveTo(offset);
}

void ScrollView::layoutSubviews() {
    View::layoutSubviews();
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
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(sharedView());
    // Eased steps on the clock, so that the content scrolls through the frames in between.
    const int steps = 18;
    for (int i = 1; i <= steps; ++i) {
        dispatch::Queue::main()->after(i * kFrame, [weak, generation, from, offset, i, steps] {
            const auto self = weak.lock();
            if (!self || self->generation_ != generation) return;
            const double t = static_cast<double>(i) / steps;
            const double eased = 1 - (1 - t) * (1 - t);
            self->setContentOffset({from.x + (offset.x - from.x) * eased, from.y + (offset.y - from.y) * eased});
            if (i == steps) {
                if (const auto delegate = self->scrollDelegate()) delegate->scrollViewDidEndScrollingAnimation(*self);
            }
        });
    }
}

void ScrollView::stopScrolling() {
    ++generation_;
    decelerating_ = false;
}

void ScrollView::scrollToTop() {
    const auto delegate = scrollDelegate();
    if (!scrollsToTop || (delegate && !delegate->scrollViewShouldScrollToTop(*this))) return;
    stopScrolling();
    setContentOffset({contentOffset().x, minimumContentOffset().y});
    if (delegate) delegate->scrollViewDidScrollToTop(*this);
}

void ScrollView::handlePan(GestureRecognizer& recognizer) {
    auto& pan = static_cast<PanGestureRecognizer&>(recognizer);
    const auto delegate = scrollDelegate();
    const auto horizontal = contentSize_.width > bounds().size.width;
    const auto vertical = contentSize_.height > bounds().size.height || alwaysBounceVertical;
    switch (pan.state()) {
        case GestureRecognizer::State::began:
            stopScrolling();
            tracking_ = true;
            dragging_ = true;
            dragStart_ = contentOffset();
            if (delegate) delegate->scrollViewWillBeginDragging(*this);
            break;
        case GestureRecognizer::State::changed: {
            const auto t = pan.translation(this);
            setContentOffset(clamped({dragStart_.x - (horizontal ? t.x : 0), dragStart_.y - (vertical ? t.y : 0)}));
            break;
        }
        case GestureRecognizer::State::ended:
        case GestureRecognizer::State::cancelled:
        case GestureRecognizer::State::failed: {
            tracking_ = false;
            const auto v = pan.velocity(this);
            gfx::Point velocity{horizontal ? -v.x : 0, vertical ? -v.y : 0};
            if (pan.state() != GestureRecognizer::State::ended) velocity = {0, 0};
            // Where the deceleration would come to rest, which the delegate may change.
            const double k = 1000 * std::log(decelerationRate);  // per second
            gfx::Point target = contentOffset();
            if (k < 0) target = {target.x - velocity.x / k, target.y - velocity.y / k};
            target = clamped(target);
            if (delegate) delegate->scrollViewWillEndDragging(*this, velocity, target);
            const bool decelerate = std::hypot(velocity.x, velocity.y) > kFlickSpeed && clamped(target) != contentOffset();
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

void ScrollView::decelerateStep(unsigned generation, gfx::Point velocity) {
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(sharedView());
    dispatch::Queue::main()->after(kFrame, [weak, generation, velocity] {
        const auto self = weak.lock();
        if (!self || self->generation_ != generation) return;
        const double factor = std::pow(self->decelerationRate, 1000 * kFrame);
        const auto before = self->contentOffset();
        const auto next = self->clamped({before.x + velocity.x * kFrame, before.y + velocity.y * kFrame});
        self->setContentOffset(next);
        gfx::Point slower{velocity.x * factor, velocity.y * factor};
        if (next.x != before.x + velocity.x * kFrame) slower.x = 0;
        if (next.y != before.y + velocity.y * kFrame) slower.y = 0;
        if (std::hypot(slower.x, slower.y) < kStopSpeed) {
            self->decelerating_ = false;
            if (const auto delegate = self->scrollDelegate()) delegate->scrollViewDidEndDecelerating(*self);
            return;
        }
        self->decelerateStep(generation, slower);
    });
}

}  // namespace ui
