/*
 * Keeps a window's root controller, orientation, traits and touches in step with the application
 * and the screen. A touch made by the synthetic calls is joined with the other active touches into
 * one event and then goes through the same delivery as an event from outside: hit test,
 * recognisers, views. Orientation feeds the size, the safe area and the size classes, so a turn
 * stores it first and then tells the views. A root's appearance transition is opened when the root
 * is set and closed after a layout, at once if the window is visible and otherwise when it is
 * first shown. Rendering lays out first, and a pass is skipped when no layout request came since
 * the last walk.
 */
#include "platform/ui/Window.h"

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/layers/Layer.h"
#include "platform/layers/LayerRenderer.h"
#include "platform/ui/Application.h"
#include "platform/ui/CurrentTraits.h"
#include "platform/ui/Event.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/KeyCommand.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/ViewController.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <cmath>
#include <numbers>

namespace ui {

namespace window {

// Taps closer than this in time and space count as one multiple tap.
constexpr double kMultipleTapInterval = 0.35;
constexpr double kMultipleTapDistance = 45;
constexpr double kRotationDuration = 0.3;

// How far the interface is turned (clockwise on screen) from portrait, to stay upright on a device
// held in that orientation.
double interfaceAngle(InterfaceOrientation orientation) {
    // Portrait and unknown both give 0. The caller uses the difference of two of these angles, so
    // a quarter turn from portrait to landscapeRight is π/2 - 0.
    switch (orientation) {
        case InterfaceOrientation::portraitUpsideDown: return std::numbers::pi;
        case InterfaceOrientation::landscapeRight: return std::numbers::pi / 2;
        case InterfaceOrientation::landscapeLeft: return -std::numbers::pi / 2;
        default: return 0;
    }
}

}  // namespace window

Window::Window() : Window(Screen::main()->bounds()) {}

Window::Window(const gfx::Rect& frame) : View(frame) {
    // The test is exact equality with the screen's bounds, after a frame with negative sizes has
    // been normalised. The result decides whether the window resizes on a turn and whether it has
    // safe-area insets.
    coversScreen_ = frame.standardized() == Screen::main()->bounds();
    orientation_ = Application::shared()->interfaceOrientation();
    // Has to follow the two lines above, since the size classes are worked out from orientation_.
    // It is the baseline that updateTraits compares with.
    lastTraits_ = windowTraitCollection();
}

std::shared_ptr<Window> Window::make() { return std::make_shared<Window>(); }
std::shared_ptr<Window> Window::make(const gfx::Rect& frame) { return std::make_shared<Window>(frame); }

Window::~Window() = default;

std::shared_ptr<Window> Window::self() { return std::static_pointer_cast<Window>(sharedView()); }

// ---- Root view controller -----------------------------------------------------------------------

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    // Setting the same controller again does nothing, so its appearance callbacks do not run
    // twice.
    if (controller == rootViewController_) return;
    // Holds the window for the length of the call, as controller callbacks may release other
    // references to it.
    auto keep = self();
    auto former = rootViewController_;
    if (former) {
        former->beginAppearanceTransition(false, false);
        // The view is taken out only if it is loaded and still directly in this window; one that
        // has since moved to another parent stays there.
        if (auto view = former->viewIfLoaded(); view && view->superview().get() == this) view->removeFromSuperview();
        former->endAppearanceTransition();
    }
    // The new root is stored before the application hears of the window and before its view is
    // loaded, so code called from there already sees it.
    rootViewController_ = std::move(controller);
    if (keep) Application::shared()->addWindow(keep);
    rootViewDidChange();
}

void Window::rootViewDidChange() {
    auto root = rootViewController_;
    if (!root) return;
    root->beginAppearanceTransition(true, false);
    auto view = root->view();
    if (view) {
        view->setFrame(bounds());
        // Index 0 puts the root's view below the subviews the window already has.
        insertSubview(view, 0);
    }
    // In a window not yet visible the transition begun above stays open; makeKeyAndVisible ends it
    // after its first layout.
    if (visible_) {
        layoutIfNeededForDisplay();
        root->endAppearanceTransition();
    }
}

// ---- Key and visible ----------------------------------------------------------------------------

void Window::makeKeyAndVisible() {
    auto keep = self();
    // Read before visible_ is set, so that a second call on a visible window only makes it key and
    // does not end an appearance transition again.
    bool wasVisible = visible_;
    visible_ = true;
    setHidden(false);
    if (keep) Application::shared()->windowDidBecomeVisible(keep);
    makeKey();
    if (!wasVisible) {
        // Layout comes before the end of the transition, so the root controller learns that it has
        // appeared once its views have their frames.
        layoutIfNeededForDisplay();
        if (auto root = rootViewController_) root->endAppearanceTransition();
    }
}

void Window::makeKey() {
    if (auto keep = self()) Application::shared()->windowDidBecomeKey(keep);
}

void Window::didHide() {
    // A repeated hide stops here, so the application is told once.
    if (!visible_) return;
    visible_ = false;
    // Read before the application is told, because that call may change which window is key.
    bool wasKey = isKeyWindow();
    Application::shared()->windowDidHide(this);
    if (wasKey) resignKeyWindow();
}

bool Window::isKeyWindow() const { return Application::shared()->keyWindow().get() == this; }

// ---- Orientation and safe area ------------------------------------------------------------------

gfx::Size Window::sizeForOrientation(InterfaceOrientation orientation) const {
    // The profile's size is taken as portrait and its sides are swapped for landscape: 390 x 844
    // becomes 844 x 390. A size with a zero or negative side falls back to the default profile.
    gfx::Size s = Screen::profile()->screenSize;
    if (!(s.width > 0 && s.height > 0)) s = Screen::defaultProfile()->screenSize;
    if (isLandscape(orientation)) std::swap(s.width, s.height);
    return s;
}

void Window::setInterfaceOrientation(InterfaceOrientation orientation) { setInterfaceOrientation(orientation, false); }

void Window::setInterfaceOrientation(InterfaceOrientation orientation, bool animated) {
    // Unknown and the present orientation are ignored, so no transition starts for them.
    if (orientation == InterfaceOrientation::unknown || orientation == orientation_) return;
    auto keep = self();
    gfx::Size size = coversScreen_ ? sizeForOrientation(orientation) : bounds().size;
    auto apply = [this, orientation, size] {
        // Stored first: the insets, the traits and the size classes read below all depend on it.
        orientation_ = orientation;
        if (coversScreen_) {
            setFrame({0, 0, size.width, size.height});
            if (auto root = rootViewController_) {
                // The root's view is resized here by hand, and just when it is loaded and directly
                // in this window.
                if (auto view = root->viewIfLoaded(); view && view->superview().get() == this) view->setFrame(bounds());
            }
        }
        notifySafeAreaChanged();
        updateTraits();
        layoutIfNeeded();
    };
    auto root = rootViewController_;
    // With no controller to tell, the change is applied at once, even when animation was asked
    // for.
    if (!root) {
        apply();
        return;
    }
    auto coordinator = TransitionCoordinator::make(animated ? window::kRotationDuration : 0, animated, keep);
    // The remainder picks the shorter way round, between -π and π: from landscapeLeft (-π/2) to
    // portraitUpsideDown (π) the difference 3π/2 becomes -π/2. It must be worked out before apply
    // runs, which overwrites orientation_.
    double turn = std::remainder(window::interfaceAngle(orientation) - window::interfaceAngle(orientation_),
                                 2 * std::numbers::pi);
    // In floating point the cosine of π/2 is about 6e-17 and not 0. The rounding that follows is
    // right just for multiples of 90 degrees; any other angle would be spoiled by it.
    gfx::AffineTransform target = gfx::AffineTransform::rotation(turn);
    // Quarter turns are exact.
    for (double* v : {&target.a, &target.b, &target.c, &target.d}) *v = std::round(*v);
    coordinator->setTargetTransform(target);
    // Told before perform, while the window still has its old orientation and bounds, so the
    // controller can prepare with the coordinator.
    root->viewWillTransition(size, coordinator);
    coordinator->perform(apply);
}

EdgeInsets Window::windowSafeAreaInsets() const {
    if (!coversScreen_) return {};
    return Screen::profile()->safeAreaInsets(static_cast<int>(orientation_));
}

TraitCollection Window::windowTraitCollection() const {
    TraitCollection t = Screen::main()->traitCollection();
    // Other idioms keep the size classes of the screen's traits.
    if (t.userInterfaceIdiom == UserInterfaceIdiom::phone) {
        bool landscape = isLandscape(orientation_);
        gfx::Size portrait = sizeForOrientation(InterfaceOrientation::portrait);
        t.verticalSizeClass = landscape ? UserInterfaceSizeClass::compact : UserInterfaceSizeClass::regular;
        // The portrait height decides, whichever way the window is turned. In landscape a 414 x
        // 896 screen gets a regular width and a 390 x 844 one a compact width; in portrait both
        // are compact.
        t.horizontalSizeClass = landscape && portrait.height >= 896 ? UserInterfaceSizeClass::regular
                                                                    : UserInterfaceSizeClass::compact;
    }
    return t;
}

void Window::updateTraits() {
    TraitCollection now = windowTraitCollection();
    if (now == lastTraits_) return;
    TraitCollection previous = lastTraits_;
    // Stored before the views are told, so an updateTraits called from one of their handlers finds
    // nothing changed and returns instead of telling them again.
    lastTraits_ = now;
    notifyTraitsChanged(previous);
}

// ---- Events -------------------------------------------------------------------------------------

void Window::sendEvent(const Event& event) {
    TouchSet changed;
    for (auto& t : event.allTouches()) {
        // Null touches are dropped here because deliver uses its touches without a check.
        // Stationary ones remain in the event for handlers to look at, but cause no call.
        if (t && t->phase() != TouchPhase::stationary) changed.push_back(t);
    }
    deliver(changed, event);
}

void Window::deliver(const TouchSet& touches, const Event& event) {
    // Keeps the window alive while handlers run, and is what each touch's window is compared with
    // below.
    auto keep = self();
    // New touches find their view once, with the recognisers of that view and its ancestors.
    for (auto& t : touches) {
        // A touch that already has a living window is not hit-tested again, so sending its began
        // phase twice leaves its view as it was.
        if (t->phase() != TouchPhase::began || !t->window_.expired()) continue;
        t->window_ = keep;
        auto hit = hitTest(t->locationInWindow(), &event);
        t->view_ = hit;
        t->recognizers_.clear();
        // When nothing is hit the loop does not run: the touch has no view and no recognisers, yet
        // it is still tracked as active until it ends.
        for (auto v = hit; v; v = v->superview()) {
            for (auto& r : v->gestureRecognizers()) t->recognizers_.push_back(r);
        }
        if (std::find(activeTouches_.begin(), activeTouches_.end(), t) == activeTouches_.end()) {
            activeTouches_.push_back(t);
        }
    }

    // The order matters when one batch mixes phases: beginnings are delivered before moves, and
    // moves before lifts. Stationary is left out on purpose, as it has no handler.
    static constexpr TouchPhase phases[] = {TouchPhase::began, TouchPhase::moved, TouchPhase::ended,
                                            TouchPhase::cancelled};
    for (TouchPhase phase : phases) {
        TouchSet ofPhase;
        for (auto& t : touches) {
            // A touch that began in another window is passed over here.
            if (t->phase() == phase && t->window_.lock() == keep) ofPhase.push_back(t);
        }
        if (ofPhase.empty()) continue;

        // Recognisers first, each once with all of its touches.
        std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
        // Two fingers on one view share its recognisers, so the list is made unique: a recogniser
        // gets one call with two touches, not two calls with one.
        for (auto& t : ofPhase) {
            for (auto& r : t->gestureRecognizers()) {
                if (std::find(recognizers.begin(), recognizers.end(), r) == recognizers.end()) recognizers.push_back(r);
            }
        }
        for (auto& r : recognizers) {
            TouchSet mine;
            for (auto& t : ofPhase) {
                auto rs = t->gestureRecognizers();
                if (std::find(rs.begin(), rs.end(), r) != rs.end()) mine.push_back(t);
            }
            switch (phase) {
                case TouchPhase::began: r->touchesBegan(mine, event); break;
                case TouchPhase::moved: r->touchesMoved(mine, event); break;
                case TouchPhase::ended: r->touchesEnded(mine, event); break;
                default: r->touchesCancelled(mine, event); break;
            }
        }

        // Then the views, with the touches no recogniser has taken over.
        std::vector<std::shared_ptr<View>> views;
        // Gathered after the recognisers have run, so a touch they took over in this very phase is
        // already flagged and does not reach its view.
        for (auto& t : ofPhase) {
            auto v = t->view();
            if (v && !t->cancelledForView_ && std::find(views.begin(), views.end(), v) == views.end()) {
                views.push_back(v);
            }
        }
        for (auto& v : views) {
            TouchSet mine;
            for (auto& t : ofPhase) {
                // The flag is read again just before the call, since the handler of an earlier
                // view may have run in between.
                if (t->view() == v && !t->cancelledForView_) mine.push_back(t);
            }
            switch (phase) {
                case TouchPhase::began: v->touchesBegan(mine, event); break;
                case TouchPhase::moved: v->touchesMoved(mine, event); break;
                case TouchPhase::ended: v->touchesEnded(mine, event); break;
                default: v->touchesCancelled(mine, event); break;
            }
        }
    }

    for (auto& t : touches) {
        // Finished touches leave the active list after the handlers have run. A cancelled touch
        // leaves the last-tap record alone, so it does not count towards a multiple tap.
        if (t->phase() == TouchPhase::ended || t->phase() == TouchPhase::cancelled) {
            std::erase(activeTouches_, t);
            if (t->phase() == TouchPhase::ended) {
                lastTapPoint_ = t->locationInWindow();
                lastTapTime_ = t->timestamp();
                lastTapCount_ = t->tapCount();
            }
        }
    }
}

void Window::sendTouches(const TouchSet& touches, double timestamp) {
    // The event carries the other active touches too, so a handler for one finger can see those
    // still down; deliver gets just the changed ones.
    TouchSet all = activeTouches_;
    for (auto& t : touches) {
        if (t && std::find(all.begin(), all.end(), t) == all.end()) all.push_back(t);
    }
    Event event(all, timestamp >= 0 ? timestamp : dispatch::Clock::now());
    TouchSet changed;
    for (auto& t : touches) {
        if (t) changed.push_back(t);
    }
    deliver(changed, event);
}

std::shared_ptr<Touch> Window::touchBegan(gfx::Point point) {
    auto t = Touch::make(point);
    double now = t->timestamp();
    // Time runs from the last lift to this beginning, and -1 means none has lifted yet. A touch
    // 0.2 s after a single tap and 10 points away gets count 2, and the next such one 3. At 30
    // points across and 40 down the distance is 50, over the limit, and the touch keeps its
    // initial count.
    if (lastTapTime_ >= 0 && now - lastTapTime_ <= window::kMultipleTapInterval &&
        std::hypot(point.x - lastTapPoint_.x, point.y - lastTapPoint_.y) <= window::kMultipleTapDistance) {
        t->setTapCount(lastTapCount_ + 1);
    }
    // Set before delivery, so a handler that moves or ends the touch without naming it reaches
    // this one.
    latestTouch_ = t;
    sendTouches({t});
    return t;
}

void Window::touchMoved(gfx::Point point, const std::shared_ptr<Touch>& touch, double timestamp) {
    auto t = touch ? touch : latestTouch_;
    // A touch that has ended or been cancelled takes no further changes, so a late move or a
    // second lift is ignored.
    if (!t || t->phase() == TouchPhase::ended || t->phase() == TouchPhase::cancelled) return;
    t->update(point, TouchPhase::moved, timestamp);
    // The touch's own time is passed on, so the event and the touch agree even when the move is
    // delivered late.
    sendTouches({t}, t->timestamp());
}

void Window::touchEnded(gfx::Point point, const std::shared_ptr<Touch>& touch, double timestamp) {
    auto t = touch ? touch : latestTouch_;
    if (!t || t->phase() == TouchPhase::ended || t->phase() == TouchPhase::cancelled) return;
    t->update(point, TouchPhase::ended, timestamp);
    sendTouches({t}, t->timestamp());
}

void Window::touchCancelled(const std::shared_ptr<Touch>& touch) {
    auto t = touch ? touch : latestTouch_;
    if (!t || t->phase() == TouchPhase::ended || t->phase() == TouchPhase::cancelled) return;
    // The location stays where it was, as a cancellation brings no point of its own.
    t->update(t->locationInWindow(), TouchPhase::cancelled);
    sendTouches({t});
}

void Window::tap(gfx::Point point) {
    auto t = touchBegan(point);
    // The touch is passed explicitly: a handler of its beginning may have started another touch,
    // which would then be the latest.
    touchEnded(point, t);
}

bool Window::sendKeyCommand(std::string_view input, unsigned modifierFlags) {
    std::shared_ptr<Responder> start;
    if (auto first = Responder::currentFirstResponder()) {
        if (auto view = std::dynamic_pointer_cast<View>(first)) {
            // A first responder in another window is passed over, as is one that is neither a view
            // nor a controller; the search then starts from the root controller or, without one,
            // the window itself.
            if (view.get() == this || view->window().get() == this) start = first;
        } else if (auto controller = std::dynamic_pointer_cast<ViewController>(first)) {
            if (controller->window().get() == this) start = first;
        }
    }
    if (!start && rootViewController_) {
        start = rootViewController_->topmostPresentedViewController();
    }
    if (!start) start = self();
    // Text editing: typed characters, delete and return go to a first responder that edits text.
    if (auto editor = std::dynamic_pointer_cast<TextInput>(start); editor && (modifierFlags & keyModifierCommand) == 0) {
        if (input == "\r") {
            editor->returnKeyPressed();
        } else if (input == "\b") {
            // Backspace and return are matched before the printable test, because both lie below
            // 0x20 and would fail it.
            editor->deleteBackward();
        } else if (input.size() == 1 && static_cast<unsigned char>(input[0]) >= 0x20) {
            // The casts to unsigned char are needed because toupper is undefined for negative
            // values, which a plain char can hold.
            editor->insertText((modifierFlags & keyModifierShift) ? std::string(1, static_cast<char>(std::toupper(
                                                                        static_cast<unsigned char>(input[0]))))
                                                                  : std::string(input));
        } else {
            // Clearing editor marks the input as not consumed, so longer strings and other control
            // characters go on to the key commands below.
            editor = nullptr;
        }
        if (editor) return true;
    }
    // The nearest responder with a match wins and the search ends there. Past the window the chain
    // goes on to the application.
    for (auto r = start; r; r = r->nextResponder()) {
        for (auto& command : r->keyCommands()) {
            if (command && command->matches(input, modifierFlags)) {
                command->perform();
                return true;
            }
        }
    }
    return false;
}

// ---- Display ------------------------------------------------------------------------------------

void Window::scheduleLayout() {
    // The flag merges requests into one queued pass. A hidden window queues none;
    // makeKeyAndVisible lays it out when shown.
    if (layoutScheduled_ || !visible_) return;
    layoutScheduled_ = true;
    // A weak reference lets the window go away while the pass is still queued.
    std::weak_ptr<Window> weakSelf = self();
    dispatch::Queue::main()->async([weakSelf] {
        if (auto w = weakSelf.lock()) {
            // Cleared before the layout, so a request made during it can queue another pass.
            w->layoutScheduled_ = false;
            w->layoutIfNeededForDisplay();
        }
    });
}

void Window::layoutIfNeededForDisplay() {
    // Every mark for layout, on a view or a layer, moves the request stamp; a walk that began
    // after the last move found every mark in the tree and cleared it. A request made during
    // the walk (a layout that marks another view) leaves the stamp moved, so the next pass walks
    // again. A pass asked for from inside a walk (a layout that snapshots) walks as well: the
    // outer one has not reached all of the tree yet.
    const std::uint64_t requested = layers::Layer::lastLayoutRequest();
    if (layoutWalkDepth_ == 0) {
        if (laidOutAt_ == requested) return;
        // The stamp from before the walk is kept. If it was 7 and a layout moves it to 8, the next
        // pass sees 7 against 8 and walks again. Nested passes leave it alone.
        laidOutAt_ = requested;
    }
    // Nested walks are counted as well.
    ++layoutWalks_;
    ++layoutWalkDepth_;
    layoutIfNeeded();
    // Then the layers, as a commit does before drawing: a layer that backs no view (and so is
    // not reached by the views' pass) gets its layoutSublayers when its size or sublayers have
    // changed. A view's layer hands its turn to the view, which has just been laid out.
    layer()->layoutIfNeeded();
    --layoutWalkDepth_;
}

void Window::render(gfx::Context& ctx) {
    // There is no test for visibility here, so a window that was not shown is laid out and drawn
    // too.
    layoutIfNeededForDisplay();
    // The colours that layers hold (backgrounds, borders, shadows, shapes' fills and strokes)
    // resolve in the window's light or dark appearance, as the views' own drawing does.
    const CurrentTraits traits(traitCollection());
    layers::LayerRenderer::render(*layer(), ctx);
}

gfx::Bitmap Window::snapshot(double scale) {
    layoutIfNeededForDisplay();
    const CurrentTraits traits(traitCollection());
    return layers::LayerRenderer::renderToBitmap(*layer(), scale > 0 ? scale : Screen::main()->scale());
}

// A window ends the view tree, so what its views and controllers leave unhandled goes on to the
// application.
std::shared_ptr<Responder> Window::nextResponder() const { return Application::shared(); }

}  // namespace ui
