#pragma once
// A view that shows part of a larger content: its bounds' origin is the content offset, moved by
// a drag (its own pan recogniser) and carried on by deceleration on the dispatch clock after a
// flick. The delegate hears the drag and deceleration steps.

#include "platform/ui/ContentInsetAdjustmentBehavior.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/View.h"

#include <memory>

namespace ui {

class PanGestureRecognizer;
class PinchGestureRecognizer;
class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    // `velocity` in points per second of content; the target may be changed.
    virtual void scrollViewWillEndDragging(ScrollView&, gfx::Point /*velocity*/, gfx::Point& /*targetContentOffset*/) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    virtual bool scrollViewShouldScrollToTop(ScrollView&) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView&) {}
    // Zooming: the view that zooms (nothing: the scroll view does not zoom), then the steps.
    virtual std::shared_ptr<View> viewForZooming(ScrollView&) { return nullptr; }
    virtual void scrollViewWillBeginZooming(ScrollView&, View* /*view*/) {}
    virtual void scrollViewDidZoom(ScrollView&) {}
    virtual void scrollViewDidEndZooming(ScrollView&, View* /*view*/, double /*scale*/) {}
};

std::optional<ContentInsetAdjustmentBehavior> contentInsetAdjustmentBehaviorFromRaw(int raw);

class ScrollView : public View {
public:
    // Per millisecond, as the platform's normal rate.
    static constexpr double normalDecelerationRate = 0.998;

    ScrollView();
    explicit ScrollView(const gfx::Rect& frame);
    ~ScrollView() override;

    gfx::Point contentOffset() const { return bounds().origin; }
    void setContentOffset(gfx::Point offset);
    // Animated: moves there in 0.3 s, then tells scrollViewDidEndScrollingAnimation.
    void setContentOffset(gfx::Point offset, bool animated);
    gfx::Size contentSize() const { return contentSize_; }
    void setContentSize(gfx::Size size);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& insets);
    // The content inset plus the safe area on the scrolling edges (unless told never).
    EdgeInsets adjustedContentInset() const;
    ContentInsetAdjustmentBehavior contentInsetAdjustmentBehavior = ContentInsetAdjustmentBehavior::automatic;
    // The content for constraints, at zoom scale 1: its edges are the content's, and constraints
    // that decide its width and height set the content size (times the zoom scale).
    std::shared_ptr<LayoutGuide> contentLayoutGuide();
    // The scroll view's visible rectangle for constraints, which does not move with the content.
    std::shared_ptr<LayoutGuide> frameLayoutGuide();
    EdgeInsets verticalScrollIndicatorInsets;
    // The offsets a drag or deceleration may reach.
    gfx::Point minimumContentOffset() const;
    gfx::Point maximumContentOffset() const;

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool alwaysBounceVertical = false;
    bool scrollsToTop = true;
    double decelerationRate = normalDecelerationRate;
    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    // Whether an animated scroll or zoom (setContentOffset, setZoomScale or zoom, animated) is
    // still moving the content.
    bool isAnimatingScroll() const { return animatingScroll_; }
    // Stops a deceleration or scrolling animation where it stands.
    void stopScrolling();
    // What a tap on the status bar does: scrolls to the top, then tells the delegate.
    void scrollToTop();

    std::shared_ptr<ScrollViewDelegate> scrollDelegate() const { return delegate_.lock(); }
    void setScrollDelegate(const std::shared_ptr<ScrollViewDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<PanGestureRecognizer> panGestureRecognizer();

    // ---- Zoom ----------------------------------------------------------------------------------
    // The delegate's view for zooming is scaled about its top-left corner by the zoom scale and
    // the content size follows it. A pinch zooms about the fingers' midpoint; past the limits it
    // goes on by a damped amount when bouncesZoom is set and springs back on release.
    double minimumZoomScale = 1;
    double maximumZoomScale = 1;
    bool bouncesZoom = true;
    double zoomScale() const { return zoomScale_; }
    // Kept within the limits; keeps the point at the middle of the view where it is.
    void setZoomScale(double scale, bool animated = false);
    // Zooms so that `rect` (in the zooming view's own coordinates) fills the view as far as the
    // limits allow, centred on it.
    void zoom(const gfx::Rect& rect, bool animated);
    bool isZooming() const { return zooming_; }
    bool isZoomBouncing() const { return zoomBouncing_; }
    std::shared_ptr<PinchGestureRecognizer> pinchGestureRecognizer();

    // The pinch is installed only where the limits allow zooming (set them before the view is
    // added), so other scroll views leave two-finger touches to the views inside them.
    void didMoveToSuperview() override {
        panGestureRecognizer();
        if (maximumZoomScale > minimumZoomScale) pinchGestureRecognizer();
    }
    // Until something scrolls it, the content rests at its top, below the insets as they change.
    void layoutSubviews() override;

protected:
    // Called whenever the content offset changed (before the delegate hears it).
    virtual void contentOffsetDidChange() {}

private:
    void handlePan(GestureRecognizer& recognizer);
    void decelerateStep(unsigned generation, gfx::Point velocity);
    gfx::Point clamped(gfx::Point offset) const;
    void moveTo(gfx::Point offset);
    void handlePinch(GestureRecognizer& recognizer);
    // Scales the zooming view and moves the content so that `anchor` (in the zooming view's own
    // coordinates) shows at `shownAt` (in this view's frame coordinates).
    void applyZoom(double scale, gfx::Point anchor, gfx::Point shownAt, bool clampOffset);
    void animateZoom(double scale, gfx::Point anchor, gfx::Point shownAt, double duration);
    std::shared_ptr<View> zoomingView();

    gfx::Size contentSize_;
    EdgeInsets contentInset_;
    std::shared_ptr<LayoutGuide> contentGuide_;
    std::shared_ptr<LayoutGuide> frameGuide_;
    bool scrollEnabled_ = true;
    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    bool animatingScroll_ = false;
    bool scrolled_ = false;
    gfx::Point dragStart_;
    unsigned generation_ = 0;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    // Lets the drag begin only when the content can move (so a scroll view inside another lets
    // the outer one have the drag while it has nothing to scroll).
    std::shared_ptr<class GestureRecognizerDelegate> panDelegate_;
    std::shared_ptr<PinchGestureRecognizer> pinch_;
    double zoomScale_ = 1;
    bool zooming_ = false;
    bool zoomBouncing_ = false;
    double pinchStartScale_ = 1;
    gfx::Point pinchAnchor_;
};

}  // namespace ui
