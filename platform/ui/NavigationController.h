#pragma once
// A stack of view controllers shown one at a time under a navigation bar: push, pop, pop-to and
// show, with the standard slide or the animators a delegate hands out, and interactive pops
// driven by an interaction controller (a drag) that scrubs the animator's interruptible animator.
//
// The stack changes when a transition starts; a cancelled interactive pop puts it back. A push,
// pop or new stack asked for while a transition runs is done once it has ended, on a later turn.

#include "platform/ui/ContextTransitioning.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewControllerTransitioning.h"

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class GestureRecognizer;
class GestureRecognizerDelegate;
class BarButtonItem;
class Label;
class Button;
class VisualEffectView;
class NavigationController;
class PanGestureRecognizer;
class ViewControllerInteractiveTransitioning;

enum class NavigationOperation { none = 0, push = 1, pop = 2 };
std::optional<NavigationOperation> navigationOperationFromRaw(int raw);

// The look of the navigation bar.
struct NavigationBarAppearance {
    std::optional<gfx::Color> backgroundColor;
    // A frosted background over what scrolls under the bar.
    bool blurredBackground = true;
    std::optional<gfx::Color> shadowColor;
    std::optional<gfx::Font> titleFont;
    std::optional<gfx::Font> largeTitleFont;
    std::optional<gfx::Font> buttonFont;
    std::optional<gfx::Color> titleColor;
};

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShow(NavigationController&, const std::shared_ptr<ViewController>&, bool /*animated*/) {}
    virtual void didShow(NavigationController&, const std::shared_ptr<ViewController>&, bool /*animated*/) {}
    // The animator of a push or pop; nullptr for the standard slide.
    virtual std::shared_ptr<ViewControllerAnimatedTransitioning> animationController(
        NavigationController&, NavigationOperation, const std::shared_ptr<ViewController>& /*from*/,
        const std::shared_ptr<ViewController>& /*to*/) {
        return nullptr;
    }
    // The interaction controller that drives `animator`; nullptr for a transition run by time.
    virtual std::shared_ptr<ViewControllerInteractiveTransitioning> interactionController(
        NavigationController&, const std::shared_ptr<ViewControllerAnimatedTransitioning>& /*animator*/) {
        return nullptr;
    }
};

class ViewControllerInteractiveTransitioning {
public:
    virtual ~ViewControllerInteractiveTransitioning() = default;
    virtual void startInteractiveTransition(const std::shared_ptr<ContextTransitioning>& context,
                                            const std::shared_ptr<ViewControllerAnimatedTransitioning>& animator) = 0;
};

// Drives an animator's interruptible animator by the fraction a gesture reports: update while
// the finger moves, then finish (plays on to the end) or cancel (plays back to the start).
class PercentDrivenInteractiveTransition : public ViewControllerInteractiveTransitioning {
public:
    void startInteractiveTransition(const std::shared_ptr<ContextTransitioning>& context,
                                    const std::shared_ptr<ViewControllerAnimatedTransitioning>& animator) override;
    void updateInteractiveTransition(double percentComplete);
    void finishInteractiveTransition();
    void cancelInteractiveTransition();
    double percentComplete() const { return percent_; }
    // The curve of the part that plays on after the finger lifts (raw ViewAnimationCurve: 2 ease out).
    int completionCurve = 0;
    double completionSpeed = 1;

private:
    void apply();
    std::weak_ptr<ContextTransitioning> context_;
    std::shared_ptr<PropertyAnimator> animator_;
    double percent_ = 0;
    enum class Ending { none, finish, cancel } ending_ = Ending::none;
};

class NavigationController : public ViewController {
public:
    // Height of the bar below the safe area, and of the large title under it.
    static constexpr double barHeight = 44;
    static constexpr double largeTitleHeight = 52;
    static constexpr double standardDuration = 0.35;

    NavigationController();
    explicit NavigationController(std::shared_ptr<ViewController> rootViewController);
    ~NavigationController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
    std::shared_ptr<ViewController> topViewController() const;
    // The top controller, or what it presents.
    std::shared_ptr<ViewController> visibleViewController() const;

    void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    // The controller taken off, or nullptr with only the root left (or during a transition, after
    // which the pop is done).
    std::shared_ptr<ViewController> popViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToViewController(const std::shared_ptr<ViewController>& controller,
                                                                     bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    // Pushes (a navigation stack shows by pushing).
    void show(const std::shared_ptr<ViewController>& controller);
    bool isInNavigationTransition() const { return transitioning_; }

    std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<NavigationControllerDelegate>& delegate) { delegate_ = delegate; }

    // ---- Bars ----
    // The bar: the back button (or the top item's left button), the title and the top item's
    // right button, with the large title below when shown.
    std::shared_ptr<View> navigationBar();
    // The bar's button that shows one of the top item's bar button items (a share sheet's popover
    // anchor), or null when the item is not shown.
    std::shared_ptr<View> viewForBarButtonItem(const std::shared_ptr<BarButtonItem>& barItem) const;
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);
    bool isToolbarHidden() const { return toolbarHidden_; }
    void setToolbarHidden(bool hidden, bool /*animated*/) { toolbarHidden_ = hidden; }
    bool hidesBarsOnSwipe = false;
    bool prefersLargeTitles = false;
    NavigationBarAppearance standardAppearance;
    // The bar's height now: the safe area's top, the bar and a large title when shown.
    double navigationBarHeight() const;
    // The edge-swipe pop.
    std::shared_ptr<PanGestureRecognizer> interactivePopGestureRecognizer();

    void loadView() override;
    void viewDidLayoutSubviews() override;
    bool prefersStatusBarHidden() const override;

private:
    void transition(NavigationOperation operation, std::vector<std::shared_ptr<ViewController>> newStack,
                    bool animated);
    // A push, pop or new stack asked for while a transition runs, done once it has ended.
    void afterTransition(std::function<void(NavigationController&)> request);
    void runWaitingRequests();
    void updateBar();
    void keepBarAboveContent();
    void insetContent(const std::shared_ptr<ViewController>& controller);
    bool showsLargeTitle() const;
    void handleEdgePan(GestureRecognizer& recognizer);
    // Whether a pan may start an interactive pop: from the left edge, with a controller to go back to.
    bool edgePopMayBegin(GestureRecognizer& recognizer) const;
    // Runs the top item's left or right bar button item.
    void performBarButtonItem(bool right);
    // Has the top item's bar button items tell the bar of their changes.
    void observeBarItems();
    // What the top item's bar buttons and the back button's title depend on, for updateBar.
    std::string barItemsState() const;
    // The fonts of the standard appearance, for updateBar.
    std::string appearanceState() const;
    // Lays a bar button at the left or right end of the span [left, right] (the bar within the
    // view's safe area).
    void layoutBarButton(const std::shared_ptr<Button>& button, const std::shared_ptr<BarButtonItem>& item, bool right,
                         double top, double left, double rightEdge);

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
    bool transitioning_ = false;
    bool barHidden_ = false;
    bool toolbarHidden_ = true;
    std::shared_ptr<View> bar_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> largeTitleLabel_;
    std::shared_ptr<Button> backButton_;
    std::shared_ptr<Button> leftButton_;
    std::shared_ptr<Button> rightButton_;
    std::shared_ptr<VisualEffectView> barBackground_;
    std::shared_ptr<PanGestureRecognizer> edgePan_;
    std::shared_ptr<GestureRecognizerDelegate> edgePanGate_;
    std::shared_ptr<PercentDrivenInteractiveTransition> edgePop_;
    std::string barState_;
    // The transition under way, kept until it completes.
    std::shared_ptr<ContextTransitioning> context_;
    std::vector<std::function<void(NavigationController&)>> waiting_;
};

}  // namespace ui
