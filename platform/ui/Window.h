// A window: the root of a view tree shown on the screen. It holds the root view controller
// (whose view fills it), takes the traits and safe-area insets of the screen and device profile
// for the interface orientation, delivers touches to the views and gesture recognisers under
// them, key commands up the responder chain, and renders its whole tree.
//
// Touches: a touch that begins is hit-tested once; it belongs to that view from then on. Each
// phase goes to the gesture recognisers of the view and of its ancestors (nearest first), then
// to the view unless a recogniser that cancels touches in view has recognised, in which case the
// view was told touchesCancelled.
#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace ui {

class Event;
class ViewController;

class Window : public View {
public:
    // A window covering the main screen's bounds.
    Window();
    explicit Window(const gfx::Rect& frame);
    static std::shared_ptr<Window> make();
    static std::shared_ptr<Window> make(const gfx::Rect& frame);
    ~Window() override;

    // ---- Root view controller ----------------------------------------------------------------
    // Setting one puts its view into the window, sized to the window's bounds; the former root's
    // view leaves. While the window is visible the controllers are told of their appearance.
    std::shared_ptr<ViewController> rootViewController() const { return rootViewController_; }
    void setRootViewController(std::shared_ptr<ViewController> controller);

    // ---- Key and visible ---------------------------------------------------------------------
    // Shows the window and makes it the application's key window (the one receiving key
    // commands); the former key window resigns.
    void makeKeyAndVisible();
    void makeKey();
    // Hiding a window (setHidden(true)) takes it off screen and from the key window.
    bool isKeyWindow() const;
    virtual void becomeKeyWindow() {}
    virtual void resignKeyWindow() {}
    bool isVisible() const { return visible_; }

    // ---- Orientation and safe area -----------------------------------------------------------
    InterfaceOrientation interfaceOrientation() const { return orientation_; }
    // Turns the window: its bounds take the screen's for the orientation (when it covers the
    // screen), its safe-area insets the profile's, and its views are told the new insets and
    // traits.
    void setInterfaceOrientation(InterfaceOrientation orientation);
    // The same inside a transition of 0.3 s that the root view controller is told of with
    // viewWillTransition (none when not animated).
    void setInterfaceOrientation(InterfaceOrientation orientation, bool animated);
    // The profile's insets for the window's orientation, when the window covers the screen
    // (none otherwise).
    EdgeInsets windowSafeAreaInsets() const;

    // The traits the window's views see (idiom, scale, style, size classes, text size).
    TraitCollection windowTraitCollection() const;
    // Re-reads the screen's traits and tells every view and controller whose traits changed.
    void updateTraits();

    // ---- Events ------------------------------------------------------------------------------
    // Delivers an event of touches (each touch's phase tells what happened to it).
    void sendEvent(const Event& event);
    // Synthetic touches in window coordinates: each call makes or moves one touch and delivers
    // it. touchBegan returns the touch; the others take it (or the latest touch when null).
    // A move or a lift may carry the time it happened at, when it is delivered late (seconds on
    // the dispatch clock; a negative time reads the clock now).
    std::shared_ptr<Touch> touchBegan(gfx::Point point);
    void touchMoved(gfx::Point point, const std::shared_ptr<Touch>& touch = nullptr, double timestamp = -1);
    void touchEnded(gfx::Point point, const std::shared_ptr<Touch>& touch = nullptr, double timestamp = -1);
    void touchCancelled(const std::shared_ptr<Touch>& touch = nullptr);
    // Several touches changing together, at `timestamp` as above.
    void sendTouches(const TouchSet& touches, double timestamp = -1);
    // A tap: began and ended at the point.
    void tap(gfx::Point point);

    // Searches the responder chain from the first responder (when it is in this window), else
    // from the root view controller's front-most presented controller, for a key command that
    // matches and performs it. Returns whether one was found.
    bool sendKeyCommand(std::string_view input, unsigned modifierFlags);

    // ---- Display -----------------------------------------------------------------------------
    // Lays out what needs it (the root controller's layout callbacks included), views first, then
    // the layers that back no view. When nothing was marked for layout since the last pass, the
    // tree is not walked at all: a still window costs nothing here.
    void layoutIfNeededForDisplay();
    // How many of those passes walked the tree.
    int layoutWalks() const { return layoutWalks_; }
    // Lays out, then renders the window's tree into ctx in window coordinates (points).
    void render(gfx::Context& ctx);
    // The window at `scale` pixels per point (the screen's scale when 0 or less).
    gfx::Bitmap snapshot(double scale = 0);

    std::shared_ptr<Responder> nextResponder() const override;

private:
    friend class Application;
    friend class View;
    // Lays out on the next turn of the main queue (once however often asked).
    void scheduleLayout();
    // Hidden: no longer visible, nor the key window.
    void didHide();
    void deliver(const TouchSet& touches, const Event& event);
    std::shared_ptr<Window> self();
    gfx::Size sizeForOrientation(InterfaceOrientation orientation) const;
    void rootViewDidChange();

    std::shared_ptr<ViewController> rootViewController_;
    InterfaceOrientation orientation_ = InterfaceOrientation::portrait;
    bool visible_ = false;
    bool coversScreen_ = true;
    TraitCollection lastTraits_;
    std::vector<std::shared_ptr<Touch>> activeTouches_;
    std::shared_ptr<Touch> latestTouch_;
    // The last touch that lifted, for counting taps.
    gfx::Point lastTapPoint_;
    double lastTapTime_ = -1;
    int lastTapCount_ = 0;
    bool layoutScheduled_ = false;
    // The layout request stamp as it was when the last walk began (none before the first).
    std::optional<std::uint64_t> laidOutAt_;
    int layoutWalks_ = 0;
    int layoutWalkDepth_ = 0;
};

}  // namespace ui
