// A rectangle of the interface: a node of the view tree, backed by a layer that shows it. The view
// is its layer's delegate; its geometry and appearance are the layer's (frame, bounds, center,
// transform, alpha, hidden, clipping, background colour forward to it).
//
// Geometry: bounds are the view's own coordinate space, center is the layer's position: the
// middle of the untransformed view in the superview's coordinates; transform (affine) turns and
// scales the view about its center. frame is the
// bounding box of the transformed bounds in the superview; setting it with a non-identity
// transform keeps the transform and sizes the untransformed view.
//
// Tree: a view has at most one superview and keeps its subviews in back-to-front order. A move
// calls, in order, willMoveToSuperview, willMoveToWindow, didMoveToWindow, didMoveToSuperview;
// the window hooks (only when the window changes) run on the moved view and on every view below
// it. window() is empty as soon as the view has left the window's tree.
//
// Layout: setNeedsLayout marks the view; the next layoutIfNeeded (or the window's display pass)
// lays out the marked views top down: layoutSubviews of a view runs before those of its
// subviews. The default layoutSubviews applies the active constraints the view holds.
//
// Events: hitTest finds the front-most view under a point that takes touches (hidden views, views
// of alpha below 0.01 and views with user interaction off are skipped with their trees). A view's
// next responder is its view controller when it is a controller's root view, else its superview
// (a window's is the application).
//
// Animation: see ViewAnimation.h. Main thread only.
#pragma once

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Geometry.h"
#include "platform/layers/LayerDelegate.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/LayoutAnchor.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TraitCollection.h"
#include "platform/ui/UserActivity.h"
#include "platform/ui/ViewAnimation.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace layers {
class Layer;
}

namespace ui {

class Event;
class GestureRecognizer;
class LayoutEngine;
class LayoutGuide;
class MotionEffect;
class ViewController;
class Window;

// How a view shows content of another size than its bounds (raw values).
enum class ContentMode {
    scaleToFill = 0,
    scaleAspectFit = 1,
    scaleAspectFill = 2,
    redraw = 3,
    center = 4,
    top = 5,
    bottom = 6,
    left = 7,
    right = 8,
    topLeft = 9,
    topRight = 10,
    bottomLeft = 11,
    bottomRight = 12,
};
std::optional<ContentMode> contentModeFromRaw(int raw);

class View : public Responder, public layers::LayerDelegate {
public:
    // An intrinsic size component meaning "none".
    static constexpr double noIntrinsicMetric = -1;

    View();
    explicit View(const gfx::Rect& frame);
    static std::shared_ptr<View> make(const gfx::Rect& frame = {});
    ~View() override;

    // The backing layer (made with the view, never replaced).
    const std::shared_ptr<layers::Layer>& layer() const { return layer_; }

    // This view as a shared pointer (the view must be owned by one).
    std::shared_ptr<View> sharedView();
    std::shared_ptr<const View> sharedView() const;

    // ---- Geometry ----------------------------------------------------------------------------
    gfx::Rect frame() const;
    void setFrame(const gfx::Rect& frame);
    gfx::Rect bounds() const;
    void setBounds(const gfx::Rect& bounds);
    gfx::Point center() const;
    void setCenter(gfx::Point center);
    gfx::AffineTransform transform() const;
    void setTransform(const gfx::AffineTransform& transform);

    // Conversion between this view's coordinates and another view's of the same window (or
    // tree); nullptr stands for the window (the root of the tree).
    gfx::Point convertPointTo(gfx::Point point, const View* view) const;
    gfx::Point convertPointFrom(gfx::Point point, const View* view) const;
    gfx::Rect convertRectTo(const gfx::Rect& rect, const View* view) const;
    gfx::Rect convertRectFrom(const gfx::Rect& rect, const View* view) const;

    // ---- Appearance --------------------------------------------------------------------------
    double alpha() const;
    void setAlpha(double alpha);
    bool isHidden() const;
    void setHidden(bool hidden);
    bool clipsToBounds() const;
    void setClipsToBounds(bool clips);
    std::optional<gfx::Color> backgroundColor() const;
    void setBackgroundColor(std::optional<gfx::Color> color);
    bool isOpaque() const;
    void setOpaque(bool opaque);
    // The tint: the view's own, else its superview's, else the catalogue's "Blue".
    gfx::Color tintColor() const;
    void setTintColor(std::optional<gfx::Color> color);
    // Told when the tint this view shows changes (its own or an inherited one).
    virtual void tintColorDidChange() {}
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // This view or the first descendant (depth first, back to front) with the tag.
    std::shared_ptr<View> viewWithTag(int tag);

    // ---- Drawing -----------------------------------------------------------------------------
    // Draws the view's content into the current context, in the view's bounds coordinates.
    // The default draws nothing: a view that does not override it gets no contents bitmap (an
    // override need not call it; one that does should call setDrawsContent(true)).
    virtual void draw(const gfx::Rect& rect);
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const gfx::Rect& rect);

    // ---- Tree --------------------------------------------------------------------------------
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    std::shared_ptr<Window> window() const;

    // Each of these first takes the view out of its former superview. A view cannot be added to
    // itself or to one of its descendants (nothing happens).
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);  // index clamped
    // A sibling that is not a subview appends (below: inserts at the back).
    void insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    void sendSubviewToBack(const std::shared_ptr<View>& view);
    // True for the view itself.
    bool isDescendantOf(const View* view) const;

    // Hooks of tree changes. The window hooks run on every view of a moved tree.
    virtual void willMoveToSuperview(const std::shared_ptr<View>& newSuperview) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(const std::shared_ptr<Window>& newWindow) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(const std::shared_ptr<View>& subview) {}
    virtual void willRemoveSubview(const std::shared_ptr<View>& subview) {}
    // A subview's intrinsic content size changed (it has been laid out anew already).
    virtual void subviewIntrinsicContentSizeDidChange(View& subview) {}

    // The view controller whose root view this is (set by the controller; the responder chain
    // passes through it).
    std::shared_ptr<ViewController> viewController() const { return viewController_.lock(); }
    void setViewController(const std::shared_ptr<ViewController>& controller);

    // ---- Layout ------------------------------------------------------------------------------
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays out now the marked views of this view's tree (from the top-most marked ancestor).
    void layoutIfNeeded();
    // Places the subviews. The default applies the active constraints of this view's tree.
    virtual void layoutSubviews();

    // Constraints.
    bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizingMask_; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool value);
    // The active constraints this view holds (it is their items' nearest common ancestor).
    const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }
    // Activates the constraint (which this view then holds) / deactivates it.
    void addConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
    void addConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
    void removeConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
    void removeConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

    LayoutAnchor leftAnchor() { return anchor(LayoutAttribute::left); }
    LayoutAnchor rightAnchor() { return anchor(LayoutAttribute::right); }
    LayoutAnchor topAnchor() { return anchor(LayoutAttribute::top); }
    LayoutAnchor bottomAnchor() { return anchor(LayoutAttribute::bottom); }
    LayoutAnchor leadingAnchor() { return anchor(LayoutAttribute::leading); }
    LayoutAnchor trailingAnchor() { return anchor(LayoutAttribute::trailing); }
    LayoutAnchor widthAnchor() { return anchor(LayoutAttribute::width); }
    LayoutAnchor heightAnchor() { return anchor(LayoutAttribute::height); }
    LayoutAnchor centerXAnchor() { return anchor(LayoutAttribute::centerX); }
    LayoutAnchor centerYAnchor() { return anchor(LayoutAttribute::centerY); }

    // Guides: the safe area and the layout margins follow the view; added guides are placed by
    // constraints.
    std::shared_ptr<LayoutGuide> safeAreaLayoutGuide();
    std::shared_ptr<LayoutGuide> layoutMarginsGuide();
    void addLayoutGuide(const std::shared_ptr<LayoutGuide>& guide);
    void removeLayoutGuide(const std::shared_ptr<LayoutGuide>& guide);
    const std::vector<std::shared_ptr<LayoutGuide>>& layoutGuides() const { return layoutGuides_; }

    // Safe area: the part of the view that the window's insets (notch, home indicator), and the
    // additional insets of view controllers, leave uncovered, as insets of the bounds (never
    // negative).
    EdgeInsets safeAreaInsets() const;
    virtual void safeAreaInsetsDidChange() {}
    // Insets added to the safe area of this view and its tree. A view controller's
    // additionalSafeAreaInsets count for its root view as well.
    EdgeInsets additionalSafeAreaInsets() const { return additionalSafeArea_; }
    void setAdditionalSafeAreaInsets(const EdgeInsets& insets);

    // Margins: 8 points on each side by default. With insetsLayoutMarginsFromSafeArea (on by
    // default) the margins are at least the safe-area insets plus the set margins; with
    // preservesSuperviewLayoutMargins the superview's margins that overlap this view count too.
    EdgeInsets layoutMargins() const;
    void setLayoutMargins(const EdgeInsets& margins);
    DirectionalEdgeInsets directionalLayoutMargins() const;
    void setDirectionalLayoutMargins(const DirectionalEdgeInsets& margins);
    bool insetsLayoutMarginsFromSafeArea() const { return insetsMarginsFromSafeArea_; }
    void setInsetsLayoutMarginsFromSafeArea(bool value);
    bool preservesSuperviewLayoutMargins() const { return preservesSuperviewMargins_; }
    void setPreservesSuperviewLayoutMargins(bool value);
    virtual void layoutMarginsDidChange() {}

    // Sizes. The intrinsic size is the view's natural size for its content (noIntrinsicMetric
    // for a component without one); constraints of the hugging and compression-resistance
    // priorities (250 and 750 by default) hold it.
    virtual gfx::Size intrinsicContentSize() const { return {noIntrinsicMetric, noIntrinsicMetric}; }
    void invalidateIntrinsicContentSize();
    LayoutPriority contentHuggingPriority(LayoutConstraintAxis axis) const;
    void setContentHuggingPriority(LayoutPriority priority, LayoutConstraintAxis axis);
    LayoutPriority contentCompressionResistancePriority(LayoutConstraintAxis axis) const;
    void setContentCompressionResistancePriority(LayoutPriority priority, LayoutConstraintAxis axis);
    // The size the view would like within `size`; the default is its current size.
    virtual gfx::Size sizeThatFits(gfx::Size size) const;
    // Resizes the view to sizeThatFits(its size), keeping its origin.
    void sizeToFit();

    // ---- Traits ------------------------------------------------------------------------------
    // The window's traits (the screen's outside a window).
    TraitCollection traitCollection() const;
    // Limits of the text size that this view and the views below it see (the preferred text size
    // is held within them); none by default.
    std::optional<ContentSizeCategory> minimumContentSizeCategory() const { return minimumCategory_; }
    void setMinimumContentSizeCategory(std::optional<ContentSizeCategory> category);
    std::optional<ContentSizeCategory> maximumContentSizeCategory() const { return maximumCategory_; }
    void setMaximumContentSizeCategory(std::optional<ContentSizeCategory> category);
    // Told after the traits this view sees have changed.
    virtual void traitCollectionDidChange(const TraitCollection& previous) {}

    // ---- Events ------------------------------------------------------------------------------
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool exclusive) { exclusiveTouch_ = exclusive; }

    // The front-most descendant (or this view) containing the point, given in this view's
    // coordinates; null when none takes touches there.
    virtual std::shared_ptr<View> hitTest(gfx::Point point, const Event* event = nullptr);
    // Whether the point (in this view's coordinates) is inside its bounds.
    virtual bool pointInside(gfx::Point point, const Event* event = nullptr) const;

    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // Effects that move the view with the device's tilt while it is in a window (see
    // MotionEffectEngine.h). An effect already added, or none, is not added again.
    void addMotionEffect(const std::shared_ptr<MotionEffect>& effect);
    void removeMotionEffect(const std::shared_ptr<MotionEffect>& effect);
    const std::vector<std::shared_ptr<MotionEffect>>& motionEffects() const { return motionEffects_; }

    std::shared_ptr<Responder> nextResponder() const override;

    // ---- Animation ---------------------------------------------------------------------------
    // Animates the changes made by `animations` (see ViewAnimation.h); the completion runs on
    // the main queue with whether every animation ran to its end.
    static void animate(double duration, double delay, ViewAnimationOptions options,
                        const std::function<void()>& animations,
                        std::function<void(bool finished)> completion = {});
    static void animate(double duration, const std::function<void()>& animations,
                        std::function<void(bool finished)> completion = {});
    // A damped spring (damping ratio 0...1, initial velocity in units of the whole change per
    // second).
    static void animate(double duration, double delay, double dampingRatio, double initialSpringVelocity,
                        ViewAnimationOptions options, const std::function<void()>& animations,
                        std::function<void(bool finished)> completion = {});
    // A spring of a perceptual duration and bounce (0 none ... 1).
    static void animateSpring(double duration, double bounce, double initialSpringVelocity, double delay,
                              ViewAnimationOptions options, const std::function<void()>& animations,
                              std::function<void(bool finished)> completion = {});
    static void performWithoutAnimation(const std::function<void()>& block);
    // Changes the view's content under a transition of the options' transition kind: the look
    // before the changes gives way to the look after them over the duration (every kind
    // cross-dissolves here). The completion runs on the main queue with whether it ran to its end.
    // Defined in ViewTransition.cpp.
    static void transition(const std::shared_ptr<View>& view, double duration, ViewAnimationOptions options,
                           const std::function<void()>& animations, std::function<void(bool finished)> completion = {});
    static bool areAnimationsEnabled();
    static void setAnimationsEnabled(bool enabled);

    // ---- Accessibility and activities --------------------------------------------------------
    // The label a screen reader speaks for the view (the dump prints it).
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }
    // The activity the view offers; setting one does not make it current (becomeCurrent does).
    const std::optional<UserActivity>& userActivity() const { return userActivity_; }
    void setUserActivity(std::optional<UserActivity> activity) { userActivity_ = std::move(activity); }

    // ---- Layer delegate ----------------------------------------------------------------------
    void drawLayer(layers::Layer& layer, gfx::Context& ctx) override;
    void layoutSublayersOfLayer(layers::Layer& layer) override;
    std::optional<std::shared_ptr<layers::Animation>> actionForLayer(layers::Layer& layer,
                                                                     std::string_view key) override;

protected:
    // For views with a layer of their own kind (shape, gradient, text layers).
    View(std::shared_ptr<layers::Layer> layer, const gfx::Rect& frame);

    // Whether draw() gives the layer contents: found out at the first display, or set by the
    // subclass. Drawing views are displayed again when their bounds change size.
    void setDrawsContent(bool draws);
    bool drawsContent() const { return drawState_ == DrawState::draws; }

private:
    friend class LayoutEngine;
    friend class ViewAnimation;
    friend class Window;

    void setUpLayer(const gfx::Rect& frame);
    bool probeDraws();
    LayoutAnchor anchor(LayoutAttribute attribute);
    void insertAt(const std::shared_ptr<View>& view, std::size_t index);
    void linkOrphanedSubviews();
    void placeSublayer(std::size_t index);
    void moveToWindow(const std::shared_ptr<Window>& window);
    void notifyWillMoveToWindow(const std::shared_ptr<Window>& window);
    void notifyDidMoveToWindow();
    void notifyTintChanged();
    void notifyTraitsChanged(const TraitCollection& previous);
    void notifySafeAreaChanged();
    void refreshSafeArea();
    // The window of the tree, or this view when it is a window.
    std::shared_ptr<Window> windowOrSelf() const;
    void layoutPass();
    void boundsDidChange(const gfx::Rect& old);
    // Records a view property change inside an animation block as a layer animation.
    void animateChange(std::string_view keyPath, const layers::AnimationValue& from,
                       const layers::AnimationValue& to);
    // Runs a write to the backing layer that must not start the layer's own action.
    template <typename F>
    void writeLayer(F&& write) {
        bool saved = suppressLayerAction_;
        suppressLayerAction_ = true;
        write();
        suppressLayerAction_ = saved;
    }
    EdgeInsets computedSafeAreaInsets() const;

    std::shared_ptr<layers::Layer> layer_;
    std::shared_ptr<layers::LayerDelegate> delegateAnchor_;  // non-owning: weak handle for the layer
    std::weak_ptr<View> superview_;
    std::vector<std::shared_ptr<View>> subviews_;
    std::weak_ptr<Window> window_;
    std::weak_ptr<ViewController> viewController_;
    std::weak_ptr<Responder> viewControllerResponder_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::vector<std::shared_ptr<MotionEffect>> motionEffects_;

    std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
    std::vector<std::shared_ptr<LayoutGuide>> layoutGuides_;
    std::shared_ptr<LayoutGuide> safeAreaGuide_;
    std::shared_ptr<LayoutGuide> marginsGuide_;
    bool translatesAutoresizingMask_ = true;
    LayoutPriority hugging_[2] = {layoutPriorityDefaultLow, layoutPriorityDefaultLow};
    LayoutPriority compressionResistance_[2] = {layoutPriorityDefaultHigh, layoutPriorityDefaultHigh};
    EdgeInsets layoutMargins_{8, 8, 8, 8};
    bool insetsMarginsFromSafeArea_ = true;
    bool preservesSuperviewMargins_ = false;
    EdgeInsets lastSafeArea_;
    EdgeInsets additionalSafeArea_;
    std::optional<TraitCollection> seenTraits_;
    std::optional<ContentSizeCategory> minimumCategory_;
    std::optional<ContentSizeCategory> maximumCategory_;
    void setContentSizeLimits(std::optional<ContentSizeCategory> minimum, std::optional<ContentSizeCategory> maximum);
    bool suppressLayerAction_ = false;

    std::string accessibilityLabel_;
    std::optional<UserActivity> userActivity_;
    std::optional<gfx::Color> tintColor_;
    ContentMode contentMode_ = ContentMode::scaleToFill;
    int tag_ = 0;
    bool userInteractionEnabled_ = true;
    bool multipleTouchEnabled_ = false;
    bool exclusiveTouch_ = false;
    bool needsLayout_ = true;
    enum class DrawState { unknown, draws, drawsNothing };
    DrawState drawState_ = DrawState::unknown;
    bool baseDrawReached_ = false;
    bool inLayout_ = false;
};

}  // namespace ui
