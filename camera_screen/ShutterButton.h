#pragma once
// The shutter: a thin ring around a filled centre disc, with the shooting mode's mark in the disc.
// It turns touches into capture requests by the shooting mode: burst captures at the press, the
// single shot, bracket, Live Photo, depth and dual-photo modes at a release inside, the timer
// modes start a countdown of 5, 10 or 30 s at a release inside (a second one cancels it), and a
// long press (0.5 s) in single-shot mode or modes 5 to 8 arms a countdown that starts when the
// finger lifts inside. A countdown drains the ring around a rounded square; when the ring has
// drained the capture is asked for. Requests that are not touches enter through triggerShutter().

#include "camera_screen/ShootingModeModel.h"
#include "camera_screen/ShutterButtonDelegate.h"
#include "platform/layers/AnimationDelegate.h"
#include "platform/layers/Layer.h"
#include "platform/ui/PointerInteraction.h"
#include "platform/ui/View.h"

#include <memory>

namespace layers {
class GradientLayer;
class ShapeLayer;
}  // namespace layers
namespace ui {
class LongPressGestureRecognizer;
}

// The mark of a shooting mode in the shutter's centre (none for the single shot).
class ShotModeInfoLayer : public layers::Layer {
public:
    ShotModeInfoLayer();
    std::shared_ptr<layers::Layer> clone() const override;
    void drawInContext(gfx::Context& ctx) override;

    // The mode whose mark the layer draws.
    void setShootingMode(ShootingMode mode) { shootingModeNumber_ = mode; }
    ShootingMode shootingModeNumber() const { return shootingModeNumber_; }

private:
    ShootingMode shootingModeNumber_ = ShootingMode::singleShot;
};

class ShutterButton : public ui::View, public layers::AnimationDelegate, public ui::PointerInteractionDelegate {
public:
    ShutterButton();
    static std::shared_ptr<ShutterButton> make();

    // The camera controller, told of presses and releases.
    void setDelegate(std::weak_ptr<ShutterButtonDelegate> delegate) { delegate_ = std::move(delegate); }
    // The shooting mode the button acts on and shows: the model's, which it follows from then on.
    // A button made alone keeps a model of its own.
    ShootingMode shootingModeNumber() const { return shootingModes_->shootingModeNumber(); }
    void setShootingModeModel(std::shared_ptr<ShootingModeModel> model);
    const std::shared_ptr<ShootingModeModel>& shootingModeModel() const { return shootingModes_; }
    // A finger is on the button (from its press until it lifts or is cancelled); the capture side
    // repeats a burst while it is set.
    bool isShutterButtonPressed() const { return isShutterButtonPressed_; }
    void setShutterButtonPressed(bool pressed) { isShutterButtonPressed_ = pressed; }
    // Gate of triggerShutter() only: cleared by every press and trigger, set again by the
    // capture's completion and the ends of the animations.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // The capture is done: the centre disc shows fully and the gate opens again.
    void readyForNextCapture();
    // The shooting-mode mark in the centre shows, or gives way (to the Live Photo indicator).
    void showShotModeInfo(bool shown);
    // Tablets: the dark round backing behind the ring.
    const std::shared_ptr<layers::Layer>& containerForiPad() const { return containerForiPad_; }
    // The centre's shooting-mode mark.
    const std::shared_ptr<ShotModeInfoLayer>& shotModeInfoLayer() const { return shotModeInfoLayer_; }
    // A long press was recognised: its countdown is armed or running.
    bool longPressActivated() const { return longPressActivated_; }

    // Tablets: a black backing at alpha 0.4 at the screen's scale, below everything else.
    void setUpContainerForiPad();
    // The shutter for requests that are not touches: the per-mode rules at once. Dropped while
    // `enabled` is off.
    void triggerShutter();
    // Stops a running countdown at once (the application resigns active, the shooting mode changes).
    void cancelTimer();
    // Whether a countdown runs.
    bool isTimerRunning() const { return inTimer_; }

    // The long-press action.
    void shutterLongPressed(ui::GestureRecognizer& recognizer);

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;
    void layoutSubviews() override;
    void draw(const gfx::Rect& rect) override;
    void didMoveToSuperview() override;

    void animationDidStart(const layers::Animation& animation) override;
    void animationDidStop(const layers::Animation& animation, bool finished) override;
    // Tablets: a pointer over the button lights the centre orange; leaving gives it back its white.
    void pointerInteractionWillEnter(ui::PointerInteraction& interaction) override;
    void pointerInteractionWillExit(ui::PointerInteraction& interaction) override;

private:
    // Shows the model's mode in the centre, or on the right notch badge; a countdown still running
    // in another mode ends without a photo.
    void followShootingMode(ShootingMode mode, bool animated);
    void showShootingMode(ShootingMode mode, bool animated);
    gfx::Path ringPath() const;
    gfx::Path circlePath() const;
    gfx::Path squarePath() const;
    void setDrawFadedRing(bool draws);
    // The ring back to its thin solid look (width 2, or 3 after a touch cancel of a timer).
    void resetRing(double lineWidth = 2);
    void dashRing();
    // The label fade and warning haptic of a cancelled countdown, when a label shows.
    void runCancelAnimation();
    std::weak_ptr<layers::AnimationDelegate> weakSelf();
    void addToSquare(double groupDuration, bool trigger);
    void addBackToCircleCancel(double fromScale, double duration, bool pressVariant, bool frameRate);
    void addCountdownRing(double seconds, bool delayed);
    void addRingCancel(double duration, bool frameRate);
    void addRingReset(bool frameRate);
    void swellRing();
    void hideMark();
    void showMark();
    // The centre's fill becomes the named colour (none when the name is unknown) over `duration`.
    void fadeCentreFill(const char* colorName, double duration);

    std::weak_ptr<ShutterButtonDelegate> delegate_;
    // A finger is on the button (from its press until it lifts or is cancelled); the capture side
    // repeats a burst while it is set.
    bool isShutterButtonPressed_ = false;
    // Gate of triggerShutter() only: cleared by every press and trigger, set again by the
    // capture's completion and the ends of the animations.
    bool enabled_ = true;
    // The outer ring (also the countdown ring) and the centre disc.
    std::shared_ptr<layers::ShapeLayer> ringShapeLayer_;
    std::shared_ptr<layers::ShapeLayer> centerShapeLayer_;
    std::shared_ptr<ShotModeInfoLayer> shotModeInfoLayer_;
    // A soft radial glow over the centre.
    std::shared_ptr<layers::GradientLayer> centerGradientLayer_;
    // Tablets: the dark round backing behind the ring.
    std::shared_ptr<layers::Layer> containerForiPad_;
    std::shared_ptr<ui::LongPressGestureRecognizer> longPressGesture_;
    std::shared_ptr<ShootingModeModel> shootingModes_;
    std::shared_ptr<const void> shootingModeObservation_;
    // The mode the button was last told of, so that a mode set again is told from a change.
    ShootingMode followedMode_ = ShootingMode::singleShot;
    // A countdown of either kind runs.
    bool inTimer_ = false;
    // A long press was recognised: its countdown is armed or running.
    bool longPressActivated_ = false;
    // The view itself draws the grey dashed track under the draining ring.
    bool drawFadedRing_ = false;
};
