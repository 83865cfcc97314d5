#pragma once
// What the four manual screens over the preview (exposure bias, ISO and duration, focus, white
// balance) have in common: the place in the camera controller (the parent that serves a screen
// becomes its delegate, and leaving the parent prepares the screen's removal), the turn with the
// interface, the blocker laid over the rulers while the camera cannot do what they set, the
// screen's own buttons (made, highlighted, taken away and brought back around a quick guide), the
// long press's pulse, and the rulers' drag physics (the rubber band past the ends, the watch
// crown's step and the glide after a flick). Each screen keeps its own values, their mapping onto
// its rulers and its own controls, and tells the base what differs through the hooks below.

#include "common/CatalogColors.h"
#include "common/FileFormat.h"
#include "common/PreviewButtonType.h"
#include "common/ShootingMode.h"
#include "camera_screen/PreviewScreenButtonDelegate.h"
#include "manual_screens/ZoomPinch.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/layers/AnimationDelegate.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/TraitCollection.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ControlStripView;
class PreviewScreenButton;
// The kinds every screen holds: its timers, layers, labels and gestures.
namespace defaults {
class UserDefaults;
}
namespace dispatch {
class Timer;
}
namespace layers {
class GradientLayer;
class Layer;
class TextLayer;
}  // namespace layers
namespace ui {
class GestureRecognizer;
class Label;
class LongPressGestureRecognizer;
class PanGestureRecognizer;
class PinchGestureRecognizer;
class PropertyAnimator;
class TapGestureRecognizer;
class TransitionCoordinator;
class View;
}  // namespace ui

class ManualScreenVC : public ui::ViewController,
                       public PreviewScreenButtonDelegate,
                       public ui::GestureRecognizerDelegate,
                       public layers::AnimationDelegate {
public:
    ~ManualScreenVC() override;

    // Laid out for a notched phone: the control strip then carries the screen's buttons.
    bool isNotchPhone() const { return isNotchPhone_; }
    // False while the camera is being reconfigured or the screen is going away.
    bool canTakeStatusUpdates() const { return canTakeStatusUpdates_; }
    void setCanTakeStatusUpdates(bool can) { canTakeStatusUpdates_ = can; }
    const std::shared_ptr<defaults::UserDefaults>& settings() const { return settings_; }
    void setSettings(std::shared_ptr<defaults::UserDefaults> settings) { settings_ = std::move(settings); }

    // ---- Quick guide ----
    // The screen's buttons leave while a quick guide explains the screen, and come back; after the
    // guide's last step the screen may settle its controls again (see controlsBackAfterGuide).
    void hideButtonsForOnboarding();
    void showButtonsForOnboarding(bool isFinal);

    // ---- Self-timer countdown ----
    // While a countdown runs the screen's own buttons (a phone without a notch; the control strip
    // carries them on a notched one) rest dimmed and take no touches, as the control centre does,
    // so that none opens another screen under the countdown; afterwards each is as it was.
    void restButtonsForCountdown(bool resting);

    // ---- Place in the camera controller ----
    // Joining a parent (before the screen's view is shown): a parent that serves the screen becomes
    // its delegate unless one was given. Leaving it: the screen prepares its removal first.
    void willMove(const std::shared_ptr<ui::ViewController>& parent) override;
    void didMove(const std::shared_ptr<ui::ViewController>& parent) override;

    // ---- The turning interface ----
    // The camera controller's view stays physically portrait; the screen over its preview turns the
    // other way to stand upright. While the interface turns, touches are off; afterwards the screen
    // places its rulers again (finishTurn).
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) override;

    // The long press's pulse goes when its animation stops.
    void animationDidStart(const layers::Animation&) override {}
    void animationDidStop(const layers::Animation& animation, bool finished) override;

    // The blocker laid over the screen while the camera cannot do what its rulers set.
    const std::shared_ptr<ui::PanGestureRecognizer>& adjusterRestrictPanGesture() const { return adjusterRestrictPanGesture_; }
    // Shows the screen's notice when a drag meets the blocker (the camera controller sets it).
    const std::function<void(const std::string& message)>& restrictionAction() const { return restrictionAction_; }
    void setRestrictionAction(std::function<void(const std::string& message)> action) { restrictionAction_ = std::move(action); }

    // ---- What the camera controller has the screen do ----
    // A drag or pinch in progress on the rulers ends (turning a recogniser off and on again ends
    // its touch); each recogniser stays as enabled as it was.
    void endTouchesInProgress();

protected:
    ManualScreenVC(bool isNotchPhone, bool canTakeStatusUpdates);

    // The ruler drags and the zoom pinch that endTouchesInProgress() ends.
    virtual std::vector<std::shared_ptr<ui::GestureRecognizer>> adjustingGestures() const { return {}; }
    // A button of the screen shown with its touches (alpha 1), or hidden without them (alpha 0).
    static void setButtonAvailable(const std::shared_ptr<ui::View>& button, bool available);

    bool isInWindow() const;
    template <class Screen>
    std::shared_ptr<Screen> selfAs() {
        return std::static_pointer_cast<Screen>(sharedThis());
    }

    // With true, lays the blocking pan over the screen (once); with false takes it away. A drag on
    // it shows restrictionMessage() through the restriction action, or, without one,
    // restrictedWithoutAction runs.
    void adjusterRestrictionPop(bool adding);
    virtual const char* restrictionMessage() const { return ""; }
    virtual void restrictedWithoutAction() {}

    // ---- The turn, for the screens ----
    // The turn that keeps the screen upright over the portrait preview for an interface
    // orientation (none for an unknown one): landscape turns a quarter and swaps the sides.
    static std::optional<double> counterRotationAngle(ui::InterfaceOrientation orientation);
    // The interface orientation of the application's first window; unknown without one.
    static ui::InterfaceOrientation sceneOrientation();
    // Before the turn's animation (touches are already off).
    virtual void willTurn() {}
    // Inside the turn's animation; a quarter turn makes the screen's height its width.
    virtual void turnAlongside(bool quarterTurn) { (void)quarterTurn; }
    // After the turn (at once without a coordinator): the screen lays itself out again and takes
    // touches back.
    virtual void finishTurn() = 0;

    // ---- Hooks of the place in the controller ----
    // Takes `parent` as the delegate when it serves the screen and none is set.
    virtual void adoptDelegate(const std::shared_ptr<ui::ViewController>& parent) = 0;
    // Leaving the parent: the screen's prepareForRemoval.
    virtual void prepareForLeaving() = 0;
    // The screen's own buttons, as the quick guide moves them (none on a notched phone).
    virtual std::vector<std::shared_ptr<ui::View>> onboardingButtons() const = 0;
    // Views that only fade with those buttons (and come back with them), keeping their shape.
    virtual std::vector<std::shared_ptr<ui::View>> onboardingFadedViews() const { return {}; }
    // What is hidden once the guide's buttons have shrunk away: the buttons themselves unless a
    // screen hides a container of some of them instead.
    virtual std::vector<std::shared_ptr<ui::View>> onboardingHiddenViews() const { return onboardingButtons(); }
    // Whether the guide's buttons leave on a plain ease-in curve rather than a spring.
    virtual bool hidesOnboardingButtonsOnPlainCurve() const { return false; }
    // After the guide's last step, once the buttons are back (0.7 s later, in a 0.2 s animation),
    // when settlesControlsAfterGuide says so.
    virtual bool settlesControlsAfterGuide() const { return false; }
    virtual void controlsBackAfterGuide() {}

    // ---- Buttons ----
    // One of the screen's own buttons, of a kind, drawn and ready.
    static std::shared_ptr<PreviewScreenButton> makeButton(PreviewButtonType type);
    // A button of the screen shown highlighted or normal (0.2 s).
    static void highlightButton(const std::shared_ptr<PreviewScreenButton>& button, bool highlighted);
    // The button of a kind highlighted or not: on a notched phone the control strip's, otherwise
    // the screen's own (ownButton).
    void setButtonHighlighted(PreviewButtonType type, bool highlighted);
    virtual std::shared_ptr<ControlStripView> controlStrip() const { return nullptr; }
    virtual std::shared_ptr<PreviewScreenButton> ownButton(PreviewButtonType type) const {
        (void)type;
        return nullptr;
    }

    // ---- Looks ----
    static bool isPhone();
    // A named colour of the assets, white (or `fallback`) without it.
    static gfx::Color asset(const char* name);
    static gfx::Color named(const char* name, const gfx::Color& fallback) { return gfx::Color::named(name).value_or(fallback); }
    static gfx::Color orange() { return app::orange(); }
    // A label's text in its style, and its text (empty without one).
    static void setText(const std::shared_ptr<layers::TextLayer>& layer, const std::string& text, const gfx::TextAttributes& attributes);
    static std::string textOf(const std::shared_ptr<layers::TextLayer>& layer);
    // The selection tick, and the soft knock of a ruler at an end.
    static void selectionHaptic();
    static void softImpact();
    // The screens' bold semi-condensed face, the system's bold without it.
    static gfx::Font screenFont(double size);
    static bool largeText(const ui::TraitCollection& traits);
    // The mask that fades a ruler's column out over its first and last fifth, along its length.
    static std::shared_ptr<layers::GradientLayer> fadeMask(gfx::Rect frame, bool vertical);
    // The white pulse where a long press reset the screen's values.
    void showPulse(gfx::Point point);
    // The same pulse at the lowest layer of `host`, taken away when its animation tells this screen
    // it stopped.
    void showFadingPulse(ui::View& host, gfx::Point point);

    // ---- Ruler physics ----
    // A ruler dragged to `position` past an end of [low, high] stays at the end plus the square
    // root of how far the finger went past it.
    static double rubberBand(double position, double low, double high);
    // The watch crown: a delta of 1 moves a ruler 140 points up. `hitEdge` tells whether the step
    // ran past an end; the result is clamped to the ends.
    static double crownTarget(double centre, double crownDelta, double low, double high, bool& hitEdge);
    // A vertical ruler moved to `y` in 0.2 s, touches allowed.
    static void moveRuler(const std::shared_ptr<ui::View>& ruler, double y);
    // The watch crown steps a vertical ruler in a column `length` long (its ends half a length
    // beyond the column): the device is locked around the move, `listening` is set while it runs
    // and a step past an end tells the camera (crownDidHitEdge).
    void stepRulerWithCrown(const std::shared_ptr<ui::View>& ruler, double crownDelta, double length, bool& listening);
    virtual void crownDidHitEdge() {}
    virtual void lockDeviceForRuler(bool locked) { (void)locked; }

    // ---- Zoom ----
    // Whether a pinch may zoom the camera: not in a Bayer RAW format, nor in the depth or dual-photo
    // mode.
    static bool pinchZooms(FileFormat format, ShootingMode mode);
    // What the pinch asks of the camera, through three of its delegate's methods.
    template <class Delegate>
    static ZoomPinch::Camera zoomThrough(const std::shared_ptr<Delegate>& camera, void (Delegate::*began)(),
                                         void (Delegate::*setZoomFactor)(double), void (Delegate::*ended)()) {
        const std::weak_ptr<Delegate> weakCamera = camera;
        ZoomPinch::Camera zoom;
        zoom.began = [weakCamera, began] {
            if (const auto c = weakCamera.lock()) (c.get()->*began)();
        };
        zoom.setZoomFactor = [weakCamera, setZoomFactor](double factor) {
            if (const auto c = weakCamera.lock()) (c.get()->*setZoomFactor)(factor);
        };
        zoom.ended = [weakCamera, ended] {
            if (const auto c = weakCamera.lock()) (c.get()->*ended)();
        };
        return zoom;
    }
    // One report of the pinch, its read-out on the screen.
    void updateZoomPinch(ZoomPinch& pinch, ui::PinchGestureRecognizer& recognizer, const ZoomPinch::Camera& zoom);
    // A released ruler glides on: `move` puts it at its target inside a 0.5 s critically damped
    // spring that starts at the finger's speed `velocity` over the `distance` to go along its axis;
    // `landed` runs when it stops and `follow` at 0.1, 0.2, 0.3 and 0.4 s while it glides. The
    // glide is kept in `holder` (when given) before it starts.
    static void glideRuler(std::function<void()> move, bool vertical, double distance, double velocity,
                           std::function<void()> landed, std::function<void()> follow,
                           std::shared_ptr<ui::PropertyAnimator>* holder = nullptr);

private:
    // A button resting through a countdown, with the alpha and touches it had before.
    struct RestingButton {
        std::weak_ptr<ui::View> button;
        double alpha;
        bool tookTouches;
    };

    const bool isNotchPhone_;
    std::vector<RestingButton> restingButtons_;
    bool canTakeStatusUpdates_;
    std::shared_ptr<defaults::UserDefaults> settings_;
    std::shared_ptr<ui::PanGestureRecognizer> adjusterRestrictPanGesture_;
    std::function<void(const std::string& message)> restrictionAction_;
};
