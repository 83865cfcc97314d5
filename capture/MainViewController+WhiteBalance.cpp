// The white-balance screen's device routines: gains from a temperature and tint while the rulers
// are dragged and as a single change, the presets, the automatic mode, the temperature and tint
// read back from the device, the gray-card (gray-world) gains, and the gray-card overlay.
#include "capture/MainViewController.h"

#include "common/AlertVC.h"
#include "artwork/LensIcons.h"
#include "capture/ManualDeviceSteps.h"
#include "capture/ManualScreenControls.h"
#include "common/CurrentDevice.h"
#include "manual_screens/ControlStripView.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceType.h"
#include "platform/capture/WhiteBalanceGains.h"
#include "platform/dispatch/Queue.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/ImageContext.h"
#include "platform/gfx/Path.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/layers/Transaction.h"
#include "platform/ui/Button.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TraitCollection.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"
#include "preview/LevelOverlay.h"
#include "preview/PreviewView.h"
#include "platform/capture/MediaTime.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace main_view_controller_white_balance {

// The gray-card overlay's fill once the gains are set.
constexpr double kGrayCardDoneWhite = 0.5;
constexpr double kGrayCardDoneAlpha = 0.95;
constexpr double kGrayCardCloseDelay = 0.1;

// The gray-card overlay: how far the control strip moves down, the fades of the tablet's control
// centre, the window's opening (to P1, then P2) and the removal.
constexpr double kStripDrop = 56;
constexpr double kControlCentreFade = 0.2;
constexpr double kOpenToP1 = 0.3;
constexpr double kOpenToP2 = 0.2;
constexpr double kOverlayFadeIn = 0.1;
constexpr double kRemoval = 0.2;
// Speed of the fade relative to the group it runs in: 0.1 s into the removal the fade's own clock
// stands at 0.12 s, so the fade runs ahead of the window's closing.
constexpr double kRemovalFadeSpeed = 1.2;
constexpr layers::FrameRateRange kOverlayFrameRates{80, 120, 120};

// The control strip's buttons of this screen: lock, preset picker, gray card.
constexpr std::size_t kStripLockButton = 0;
constexpr std::size_t kStripPresetButton = 1;
constexpr std::size_t kStripGrayCardButton = 3;

// F: the reference rectangle (the controller's view off the phone, the preview container on it)
// grown by 2 points on every side.
gfx::Rect overlayFrame(MainViewController& camera) {
    // This choice has to match the layer that presentManualWhiteBalanceOverlay() puts the overlay
    // into, since a layer's frame is measured in its parent's coordinates: the container on the
    // phone, the controller's view elsewhere.
    const gfx::Rect b = app::isPhone() ? camera.previewContainerView->bounds() : camera.view()->bounds();
    return {b.origin.x - 2, b.origin.y - 2, b.size.width + 4, b.size.height + 4};
}

// O: the outer rectangle in the layer's own coordinates.
gfx::Rect outerRect(const gfx::Rect& f) { return {-1, -1, f.size.width + 2, f.size.height + 2}; }

// Joins two outlines into one path so that the fill rule weighs them together. The overlay's paths
// are all built here as a rounded rectangle followed by a plain one. Core Animation needs matching
// segments at both ends of a path animation, so a path with another make-up would not morph
// properly.
gfx::Path pair(gfx::Path first, const gfx::Path& second) {
    first.append(second);
    return first;
}

// A rounded square window centred on F's mid-point, then O: with the even-odd rule everything
// outside the square is dimmed.
gfx::Path windowPath(const gfx::Rect& f, double side, double cornerRadius) {
    const gfx::Rect square{f.origin.x + f.size.width / 2 - side / 2, f.origin.y + f.size.height / 2 - side / 2, side, side};
    return pair(gfx::Path::roundedRect(square, cornerRadius), gfx::Path::rect(outerRect(f)));
}

std::shared_ptr<layers::BasicAnimation> animation(const char* keyPath, layers::AnimationValue from,
                                                  layers::AnimationValue to, layers::MediaTimingFunction timing) {
    auto a = layers::BasicAnimation::make(keyPath);
    a->fromValue = std::move(from);
    a->toValue = std::move(to);
    a->timingFunction = timing;
    if (app::takesFrameRateHints()) a->preferredFrameRateRange = kOverlayFrameRates;
    return a;
}

void fadeControlCentre(MainViewController& camera, double alpha) {
    if (!app::isPad()) return;
    const auto container = camera.controlCenterContainerView;
    if (container) ui::View::animate(kControlCentreFade, [container, alpha] { container->setAlpha(alpha); });
}

void setStripTransform(MainViewController& camera, const gfx::AffineTransform& transform) {
    // Replaces the transform instead of adding to it: presenting twice still leaves the strip 56
    // points down, and the identity on removal brings it all the way back.
    if (const auto strip = camera.controlStripView) strip->view()->setTransform(transform);
}

// The gray-card screen closes; after a failed set its touches come back first. Its closing takes
// the overlay away once its controls have faded, so the grey window stays while they fade.
void closeGrayCard(const std::shared_ptr<MainViewController>& camera, bool failed) {
    const auto screen = camera->activeWhiteBalanceScreen();
    if (!screen) return;
    if (failed) screen->setGrayCardTakesTouches(true);
    screen->closeManualWBScreen();
}

// Main queue, once the device has the gray-world gains: the rulers go where the device's gains
// are (unclamped), the overlay turns grey, and the gray-card screen closes a moment later.
void grayWorldApplied(const std::shared_ptr<MainViewController>& camera, const std::shared_ptr<capture::Device>& device) {
    // The device comes from a weak pointer and is null if it has gone meanwhile. In that case the
    // rulers keep their place, but the overlay still turns grey and the closing is still queued.
    if (const auto screen = camera->activeWhiteBalanceScreen(); screen && device) {
        const auto values = device->temperatureAndTintValues(device->deviceWhiteBalanceGains());
        screen->setAdjusterPositions(true, false, values.temperature, values.tint);
    }
    if (const auto overlay = camera->grayCardOverlay())
        overlay->setFillColor(gfx::Color::fromWhite(kGrayCardDoneWhite, kGrayCardDoneAlpha));
    dispatch::Queue::main()->after(kGrayCardCloseDelay, [camera] { closeGrayCard(camera, false); });
}

// Every gain given to the device lies within 1...maxWhiteBalanceGain; one that is not a number is 1.
float clampedGain(float gain, float maxGain) {
    // Must come before the limits: comparisons with NaN are false, so std::max(NaN, 1) and
    // std::min(NaN, maxGain) both hand back their first argument and the NaN would reach the
    // device.
    if (std::isnan(gain)) return 1.0f;
    // With a maximum of 4, a gain of 0.7 becomes 1, 2.3 stays and 5.2 becomes 4.
    return std::min(std::max(gain, 1.0f), maxGain);
}

capture::WhiteBalanceGains clampedGains(const capture::Device& device, capture::WhiteBalanceGains gains) {
    const float maxGain = device.maxWhiteBalanceGain();
    // The channels are limited one by one, so the balance between them can shift: with a maximum
    // of 4, gains of 0.8, 1 and 2 become 1, 1 and 2, and red loses its reduction against green.
    return {clampedGain(gains.redGain, maxGain), clampedGain(gains.greenGain, maxGain),
            clampedGain(gains.blueGain, maxGain)};
}

capture::WhiteBalanceGains gainsFor(const capture::Device& device, float temperature, float tint) {
    return clampedGains(device, device.deviceWhiteBalanceGains(capture::WhiteBalanceTemperatureAndTintValues{temperature, tint}));
}

// The locked mode with the gains, when the device takes custom gains.
bool writeGains(capture::Device& device, capture::WhiteBalanceGains gains, capture::Device::Completion completion = nullptr) {
    // Refused here, the completion is dropped without being called, so a caller that waits for it
    // has to look at the result, as setGrayWorldWhiteBalance() does. The drag and one-shot setters
    // ignore the result: the camera then just keeps its balance.
    if (!device.isLockingWhiteBalanceWithCustomDeviceGainsSupported()) return false;
    return device.setWhiteBalanceModeLocked(gains, std::move(completion));
}

capture::WhiteBalanceTemperatureAndTintValues currentValues(const capture::Device& device) {
    return device.temperatureAndTintValues(clampedGains(device, device.deviceWhiteBalanceGains()));
}

}  // namespace main_view_controller_white_balance

// ---- Temperature and tint ------------------------------------------------------------------------

void MainViewController::whiteBalanceScreenLockDevice() {
    // A ruler drag runs as lock, writes, unlock. The three steps find each other through the same
    // ManualDeviceLocks member, which the pinch below uses too; a step given another member would
    // not belong to the sequence.
    manual_device::queueDragLock(*this, &ManualDeviceLocks::whiteBalanceScreenLockedDevice);
}

void MainViewController::setWhiteBalanceWhileLocked(float temperature, float tint) {
    // The write is queued and runs later, hence the temperature and tint are captured by value. It
    // belongs between the lock and the unlock step, and the gains are worked out on the device
    // handed in when it runs.
    manual_device::queueDragWrite(*this, &ManualDeviceLocks::whiteBalanceScreenLockedDevice,
                                  [temperature, tint](capture::Device& device) {
                                      main_view_controller_white_balance::writeGains(device,
                                          main_view_controller_white_balance::gainsFor(device,
                                              temperature, tint));
                                  });
}

void MainViewController::whiteBalanceScreenUnlockDevice() {
    manual_device::queueDragUnlock(*this, &ManualDeviceLocks::whiteBalanceScreenLockedDevice);
}

void MainViewController::setWhiteBalance(float temperature, float tint) {
    manual_device::queueOneShot(*this, [temperature, tint](MainViewController&, capture::Device& device) {
        main_view_controller_white_balance::writeGains(device,
                                                       main_view_controller_white_balance::gainsFor(device, temperature, tint));
    });
}

// A preset fixes the temperature and takes tint 0, so a tint set earlier is dropped. Where custom
// gains are not supported, writeGains() stops before the device and the completion does not run,
// so the rulers stay too.
void MainViewController::setWhiteBalanceTemperature(float temperature) {
    manual_device::queueOneShot(*this, [temperature](MainViewController& self, capture::Device& device) {
        // The rulers follow once the device has applied the preset; the lock is not held for it.
        main_view_controller_white_balance::writeGains(device,
                                                       main_view_controller_white_balance::gainsFor(device, temperature, 0),
                   [self = self.weakSelf().lock(), temperature](capture::MediaTime) {
                       dispatch::Queue::main()->async([self, temperature] {
                           if (const auto screen = self->whiteBalanceScreenVC)
                               screen->setAdjusterPositions(true, true, temperature, 0);
                       });
                   });
    });
}

void MainViewController::setWhiteBalanceMode(capture::WhiteBalanceMode whiteBalanceMode) {
    manual_device::queueOneShot(*this, [whiteBalanceMode](MainViewController&, capture::Device& device) {
        if (device.isWhiteBalanceModeSupported(whiteBalanceMode)) device.setWhiteBalanceMode(whiteBalanceMode);
    });
}

// ---- Pinch and crown -----------------------------------------------------------------------------

void MainViewController::whiteBalanceScreenZoomBegan() {
    manual_device::queueDragLock(*this, &ManualDeviceLocks::whiteBalanceScreenLockedDevice);
    // Hidden for the length of the pinch; whiteBalanceScreenZoomEnded() has to follow, or the grid
    // and level stay invisible.
    fadeGridAndLevel(0);
}

void MainViewController::whiteBalanceScreenSetZoomFactor(double zoomFactor) {
    manual_device::queueZoomWrite(*this, &ManualDeviceLocks::whiteBalanceScreenLockedDevice, zoomFactor);
}

void MainViewController::whiteBalanceScreenZoomEnded() {
    manual_device::queueDragUnlock(*this, &ManualDeviceLocks::whiteBalanceScreenLockedDevice);
    fadeGridAndLevel(1);
}

void MainViewController::whiteBalanceScreenCrownDidHitEdge() { sendCrownDidHitEdge(); }

// ---- The camera cannot do it ---------------------------------------------------------------------

void MainViewController::showCustomWhiteBalanceUnsupportedAlert(const std::string& message) {
    auto icon = gfx::renderImage({manual_controls::kAlertIconSide,
                                  manual_controls::kAlertIconSide}, ui::Screen::main()->scale(), false,
                                 [] { drawControlCenterCameraChangeDualIcon({0, 0,
                                     manual_controls::kAlertIconSide,
                                     manual_controls::kAlertIconSide}); });
    const auto alert = app::AlertVC::make(ui::Image::withBitmap(std::move(icon)), std::nullopt, message,
                                          resources::localizedString("SWITCH TO WIDE-ANGLE CAMERA", "Alert button title."),
                                          resources::localizedString("CONTINUE",
                                              "Alert button title."), manual_controls::kAlertIconSide,
                                          manual_controls::kAlertIconTopMargin);
    alert->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
    alert->setTransitioningDelegate(alert);
    present(alert, true);
    std::weak_ptr<MainViewController> weak = weakSelf();
    alert->didPressButton1 = [weak] {
        if (const auto self = weak.lock()) self->whiteBalanceScreenSwitchToWideAngleCamera();
    };
    alert->didPressButton2 = [] {};
}

void MainViewController::whiteBalanceScreenSwitchToWideAngleCamera() {
    switchToBackCamera(capture::DeviceType::builtInWideAngleCamera());
}

// ---- Read back -----------------------------------------------------------------------------------

float MainViewController::currentWhiteBalanceTemperature() {
    const auto device = videoDevice;
    return device ? main_view_controller_white_balance::currentValues(*device).temperature : 0;
}

float MainViewController::currentWhiteBalanceTint() {
    const auto device = videoDevice;
    // Here 0 is ambiguous: it stands for a missing device but is also the reading of a neutral
    // tint, so a caller who must tell the cases apart has to look at the device.
    return device ? main_view_controller_white_balance::currentValues(*device).tint : 0;
}

// ---- Gray card -----------------------------------------------------------------------------------

void MainViewController::setGrayWorldWhiteBalance() {
    // Touches stay off while the request is under way, so the card takes no second tap meanwhile;
    // closeGrayCard() turns them on again after a failure.
    if (const auto screen = whiteBalanceScreenVC) screen->setGrayCardTakesTouches(false);
    // Without a lock or custom gains no completion comes: the gray-card screen closes at once.
    const auto recover = [](MainViewController& self) {
        dispatch::Queue::main()->async([self = self.weakSelf().lock()] { main_view_controller_white_balance::closeGrayCard(self, true); });
    };
    // The recover step is handed over twice: inside the block it covers a refusal by writeGains(),
    // and as the last argument the case where the block cannot run for want of a lock.
    manual_device::queueOneShot(
        *this,
        [recover](MainViewController& self, capture::Device& device) {
            const auto gains = main_view_controller_white_balance::clampedGains(device,
                device.grayWorldDeviceWhiteBalanceGains());
            // The device is held weakly, so a pending completion does not keep it alive, and
            // grayWorldApplied() copes with a null. The controller is held strongly until the last
            // block has run.
            auto applied = [self = self.weakSelf().lock(), weakDevice = device.weak_from_this()](capture::MediaTime) {
                dispatch::Queue::main()->async([self,
                                               weakDevice] { main_view_controller_white_balance::grayWorldApplied(self, weakDevice.lock()); });
            };
            // Success closes the screen through the completion, refusal through the recover step.
            // One of the two has to happen, otherwise the screen would stay up with its touches
            // off.
            if (!main_view_controller_white_balance::writeGains(device, gains,
                std::move(applied))) recover(self);
        },
        recover);
}

// ---- Gray-card overlay ---------------------------------------------------------------------------

void MainViewController::presentManualWhiteBalanceOverlay() {
    // What is changed here on the strip, the control centre, the grid and the level is put back by
    // removeManualWhiteBalanceOverlay(), so a new change needs its counterpart there.
    main_view_controller_white_balance::setStripTransform(*this,
                                                          gfx::AffineTransform::translation(0,
                                                              main_view_controller_white_balance::kStripDrop));
    main_view_controller_white_balance::fadeControlCentre(*this, 0);

    const gfx::Rect f = main_view_controller_white_balance::overlayFrame(*this);
    auto overlay = layers::ShapeLayer::make();
    overlay->setContentsScale(ui::Screen::main()->scale());
    overlay->setFrame(f);
    overlay->setFillColor(gfx::Color(0, 0, 0, 0.9));
    overlay->setStrokeColor(gfx::Color(1, 1, 1, 0.2));
    overlay->setLineWidth(0.5);
    // With this rule a point inside both outlines counts two and stays clear, while one inside
    // just the outer outline counts one and is filled. Under the non-zero rule two outlines drawn
    // in the same direction would fill the window as well.
    overlay->setFillRule(gfx::FillRule::evenOdd);
    // The rounded outer rectangle and F itself fill next to nothing.
    overlay->setPath(main_view_controller_white_balance::pair(gfx::Path::roundedRect(main_view_controller_white_balance::outerRect(f), 1), gfx::Path::rect(f)));
    if (app::isPhone())
        previewContainerView->layer()->insertSublayer(overlay, 0);
    else
        view()->layer()->insertSublayerAbove(overlay, previewView->layer());
    mwbOverlayShapeLayer = overlay;

    const double w = previewContainerView->bounds().size.width;
    // For a container 390 wide the first stage is a square of 390 / 2 - 8 = 187 with corners of
    // 187 / 5 + 4 = 41.4, and the second one of 195 with corners of 39, so the window opens almost
    // fully and then settles by 8 points.
    const gfx::Path p1 = main_view_controller_white_balance::windowPath(f, w / 2 - 8,
        (w / 2 - 8) / 5 + 4);
    const gfx::Path p2 = main_view_controller_white_balance::windowPath(f, w / 2, w / 10);
    auto toP1 = main_view_controller_white_balance::animation("path", overlay->path(), p1,
        layers::MediaTimingFunction::easeOut());
    toP1->duration = main_view_controller_white_balance::kOpenToP1;
    auto toP2 = main_view_controller_white_balance::animation("path", p1, p2,
        layers::MediaTimingFunction::easeIn());
    // Counted from the start of the group, not from the layer's clock. The stage begins with P1,
    // where the first one ends, so the window does not jump.
    toP2->beginTime = main_view_controller_white_balance::kOpenToP1;
    toP2->duration = main_view_controller_white_balance::kOpenToP2;
    auto fadeIn = layers::BasicAnimation::make("opacity");
    fadeIn->fromValue = 0.0;
    fadeIn->toValue = 1.0;
    fadeIn->duration = main_view_controller_white_balance::kOverlayFadeIn;
    fadeIn->timingFunction = layers::MediaTimingFunction::easeIn();
    auto group = layers::AnimationGroup::make();
    group->animations = {toP1, toP2, fadeIn};
    // A group cuts off its members at its own duration; anything shorter than the sum, 0.3 + 0.2 =
    // 0.5 s, would lose the end of the second stage.
    group->duration = main_view_controller_white_balance::kOpenToP1 + main_view_controller_white_balance::kOpenToP2;
    // Has to come before add(), because Core Animation copies the animation when it is added and
    // later changes do not reach the copy.
    setAnimationDelegate(*group, "MWBOverlayPresent", overlay);
    if (app::takesFrameRateHints()) group->preferredFrameRateRange = main_view_controller_white_balance::kOverlayFrameRates;
    overlay->add(group);
    // The animation changes what is shown, not the layer's own path. Setting P2 here keeps the
    // window open once the group has run and been removed.
    overlay->setPath(p2);

    // Neither the grid nor the level guide's crosshair may cross the gray-card window.
    if (gridOverlayShapeLayer) gridOverlayShapeLayer->setOpacity(0);
    if (levelOverlay) levelOverlay->setOpacity(0);
}

void MainViewController::removeManualWhiteBalanceOverlay() {
    // Without an overlay the closing is skipped, yet the grid, level, control centre and strip are
    // still restored, so the call also works when nothing was presented.
    if (const auto overlay = mwbOverlayShapeLayer) {
        overlay->removeAllAnimations();
        const gfx::Rect f = main_view_controller_white_balance::overlayFrame(*this);
        // F twice: the two cancel out and nothing is filled.
        const gfx::Path closed = main_view_controller_white_balance::pair(gfx::Path::roundedRect(f,
            1), gfx::Path::rect(f));
        auto fadeOut = main_view_controller_white_balance::animation("opacity", 1.0, 0.0,
            layers::MediaTimingFunction::easeIn());
        fadeOut->speed = main_view_controller_white_balance::kRemovalFadeSpeed;
        auto close = main_view_controller_white_balance::animation("path", overlay->path(), closed,
            layers::MediaTimingFunction::easeIn());
        auto group = layers::AnimationGroup::make();
        group->animations = {fadeOut, close};
        group->duration = main_view_controller_white_balance::kRemoval;
        setAnimationDelegate(*group, "manualWBRemove", overlay);
        // Together with the next line this holds the last frame, closed and transparent, until the
        // layer is taken away.
        group->fillMode = layers::FillMode::forwards;
        group->isRemovedOnCompletion = false;
        if (app::takesFrameRateHints()) group->preferredFrameRateRange = main_view_controller_white_balance::kOverlayFrameRates;
        // Once closed the layer goes (an overlay presented since then stays).
        overlay->add(group, "opacity");
        // The layer's own values follow the animation's end. Implicit actions are off because
        // setting the opacity would otherwise start an animation under the key "opacity", and that
        // would replace the group just added under the same key.
        layers::Transaction::begin();
        layers::Transaction::setDisableActions(true);
        overlay->setPath(closed);
        overlay->setOpacity(0);
        layers::Transaction::commit();
    }
    if (gridOverlayShapeLayer) gridOverlayShapeLayer->setOpacity(1);
    if (levelOverlay) levelOverlay->setOpacity(1);
    main_view_controller_white_balance::fadeControlCentre(*this, 1);
    main_view_controller_white_balance::setStripTransform(*this, gfx::AffineTransform::identity());
}

// ---- Controls ------------------------------------------------------------------------------------

void MainViewController::configureWhiteBalanceScreenControls(WhiteBalanceScreenVC& screen) {
    const auto device = videoDevice;
    const bool customGains = device && device->isLockingWhiteBalanceWithCustomDeviceGainsSupported();
    screen.setTemperatureDragsEnabled(customGains);
    if (isNotchedPhone) {
        manual_controls::setStripButtonAvailable(*this,
                                                 main_view_controller_white_balance::kStripPresetButton, customGains);
        manual_controls::setStripButtonAvailable(*this,
                                                 main_view_controller_white_balance::kStripGrayCardButton, customGains);
    } else {
        screen.setPresetButtonsAvailable(customGains);
    }
    if (!customGains) {
        // The action is in place before the restriction is shown, so a touch on the restricted
        // ruler can already open the alert. The other branch lifts the restriction, so the
        // function can be run again for another camera.
        screen.setRestrictionAction(
            manual_controls::restrictionAlert(*this, &MainViewController::showCustomWhiteBalanceUnsupportedAlert));
        screen.adjusterRestrictionPop(true);
    } else {
        screen.adjusterRestrictionPop(false);
    }
    // Asked separately: holding the present balance needs the locked mode, not custom gains, so a
    // camera may refuse the rulers and still offer the lock.
    const bool canLock = device && device->isWhiteBalanceModeSupported(capture::WhiteBalanceMode::locked);
    if (isNotchedPhone)
        manual_controls::setStripButtonAvailable(*this,
                                                 main_view_controller_white_balance::kStripLockButton, canLock);
    else
        screen.setLockButtonAvailable(canLock);
}
