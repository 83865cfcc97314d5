// The camera controller's side of the control-centre buttons: a tap swaps the manual screen over
// the preview (with its control strip on notched phones), opens the flash popup or the
// quick-settings drawer; a long press resets what the button controls, with a pulse and, for the
// manual controls, a voice-shortcut donation.
#include "capture/MainViewController.h"
#include "camera_screen/FileFormatModel.h"
#include "camera_screen/ShootingModeModel.h"

#include "common/CurrentDevice.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "camera_screen/CameraPicker.h"
#include "camera_screen/ControlCenterButton.h"
#include "common/PreviewButtonType.h"
#include "camera_screen/QuickSettingsDrawer.h"
#include "camera_screen/ShootingModeVC.h"
#include "camera_screen/ShutterButton.h"
#include "capture/ManualDeviceSteps.h"
#include "capture/PhotoSettingsFormats.h"
#include "manual_screens/BiasRulerBar.h"
#include "manual_screens/ControlStripView.h"
#include "manual_screens/ExposureScreenVC.h"
#include "manual_screens/FocusScreenVC.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/DiscoverySession.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/Session.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/gfx/Color.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Device.h"
#include "platform/ui/NotificationFeedbackGenerator.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/StackView.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/VisualEffectView.h"
#include "preview/PreviewView.h"
#include "common/CameraFileFormats.h"
#include "common/KeptShootingModes.h"
#include "common/SettingsKey.h"

namespace main_view_controller_control_center {

using Type = ControlCenterButtonType;
using Screen = ActivePreviewViewController;

// A button's centre in the controller's view: from the control-centre view on a tablet, from the
// given phone container otherwise.
gfx::Point buttonCentre(MainViewController& camera, const ControlCenterButton& button, const ui::View* phoneContainer) {
    // A button's centre is measured in its superview's coordinates, so the container passed here
    // has to be the view that directly holds the button, or the converted point lands elsewhere.
    // When the chosen view is null, the button's own superview stands in, which means the button
    // must be in a view hierarchy by then.
    const ui::View* from = app::isPhone() ? phoneContainer : camera.controlCenterView.get();
    if (!from) from = button.superview().get();
    return from->convertPointTo(button.center(), camera.view().get());
}

void successHaptic() {
    ui::NotificationFeedbackGenerator generator;
    app::hapticSuccess(generator);
}

// Removes a child controller and its view.
void removeChild(const std::shared_ptr<ui::ViewController>& child) {
    // Null is accepted, so callers can pass a screen that was never made. The order is the usual
    // containment one: the child is told it is leaving, its view goes, then the parent link is
    // cut. viewIfLoaded keeps a view from being loaded just to be removed.
    if (!child) return;
    child->willMove(nullptr);
    if (const auto shown = child->viewIfLoaded()) shown->removeFromSuperview();
    child->removeFromParent();
}

}  // namespace main_view_controller_control_center

// ---- Tap --------------------------------------------------------------------------------------------

void MainViewController::controlCenterButtonPressed(const std::shared_ptr<ControlCenterButton>& button) {
    if (!button) return;
    // Quick guides: no other screen opens while a guide explains the current one.
    if (onboardingVC) return;
    // Locked here so that a second tap can't start another change halfway through this one. Each
    // way out below has to unlock it: the flash and unknown-button branches do so at once, the
    // drawer when its transition is over, and a screen swap at the end of replaceManualScreen. A
    // new early return needs the same care.
    controlCenterContainerView->setUserInteractionEnabled(false);

    if (button == flashModeButton) {
        // Unlocked before the device check, so that the return without a camera leaves the control
        // centre usable too.
        controlCenterContainerView->setUserInteractionEnabled(true);
        // Without a camera there is no flash or torch to choose.
        if (!videoDevice) return;
        // The order of the rows matters: the selected index below is a position in this list, with
        // off at 0, auto at 1, on at 2 and torch, where the device has one, at 3.
        std::vector<main_view_controller_control_center::Type> rows{main_view_controller_control_center::Type::flashModeButtonOff, main_view_controller_control_center::Type::flashModeButtonAutoOff, main_view_controller_control_center::Type::flashModeButtonOn};
        const bool hasTorch = videoDevice && videoDevice->hasTorch();
        if (hasTorch) rows.push_back(main_view_controller_control_center::Type::flashModeButtonTorch);
        // Any mode other than off or on falls to row 1, so automatic is also the fallback.
        int selected = flashMode == capture::FlashMode::off ? 0 : flashMode == capture::FlashMode::on ? 2 : 1;
        // A lit torch, or a button that already shows the torch, overrides the flash mode: with
        // flashMode off and the torch on, selected goes from 0 to 3.
        if ((videoDevice && videoDevice->torchMode() == capture::TorchMode::on) ||
            flashModeButton->buttonType() == main_view_controller_control_center::Type::flashModeButtonTorch)
            selected = 3;
        // Keeps the index inside the list when there is no torch row. If the button shows the
        // torch but the device has none, there are three rows and 3 becomes 2.
        if (selected >= static_cast<int>(rows.size())) selected = static_cast<int>(rows.size()) - 1;
        const auto origin = main_view_controller_control_center::buttonCentre(*this,
            *flashModeButton, flashModeButton->superview().get());
        showControlCenterPopup(rows, selected, hasTorch, 1, origin);
        return;
    }
    if (button == quickSettingsButton) {
        // Sampled before the call below, since opening or closing may change the animator. Control
        // is handed back here only if there was no animator before the call and there is none
        // after it; in the other cases the lock stays on for the transition to release. The
        // presence of shootingModeVC is what tells an open drawer from a closed one.
        const bool transitionRunning = quickSettingsDrawer_->quickSettingsAnimator != nullptr;
        if (shootingModeVC)
            closeQuickSettings();
        else
            openQuickSettings();
        // The drawer's transition gives the control centre back when it ends; where none started
        // or runs, it is given back now.
        if (!transitionRunning && !quickSettingsDrawer_->quickSettingsAnimator)
            controlCenterContainerView->setUserInteractionEnabled(true);
        return;
    }
    // Past this check the button is one of the three manual controls, which is why the last else
    // below can take white balance for granted.
    if (button != focusButton && button != exposureButton && button != whiteBalanceButton) {
        controlCenterContainerView->setUserInteractionEnabled(true);
        return;
    }

    // activePreviewVC still names the screen that is showing, so a tap on the button of the
    // current screen switches that button off, and replaceManualScreen later returns to the
    // default screen. A tap on another button selects it and clears the other two.
    if (button == exposureButton) {
        if (activePreviewVC == main_view_controller_control_center::Screen::exposureVC) {
            exposureButton->markSelected(false);
        } else {
            exposureButton->markSelected(true);
            focusButton->deselect(true);
            whiteBalanceButton->deselect(true);
        }
    } else if (button == focusButton) {
        if (activePreviewVC == main_view_controller_control_center::Screen::focusVC) {
            focusButton->markSelected(false);
        } else {
            exposureButton->deselect(true);
            focusButton->markSelected(true);
            whiteBalanceButton->deselect(true);
        }
    } else {
        if (activePreviewVC == main_view_controller_control_center::Screen::whiteBalanceVC) {
            whiteBalanceButton->markSelected(false);
        } else {
            exposureButton->deselect(true);
            focusButton->deselect(true);
            whiteBalanceButton->markSelected(true);
        }
    }
    for (const auto& each : {focusButton, exposureButton, whiteBalanceButton}) each->setNeedsDisplay();

    // The outgoing screen is wound down and loses its delegate now, ahead of its removal 0.2 s
    // later, so it no longer reports to this controller in between. The pairing is easy to
    // misread: defaultVC goes with exposureScreenVC, while exposureVC goes with
    // isoDurationScreenVC. replaceManualScreen relies on the same pairing.
    switch (activePreviewVC) {
        case main_view_controller_control_center::Screen::defaultVC:
            if (exposureScreenVC) {
                exposureScreenVC->prepareForRemoval();
                exposureScreenVC->setDelegate({});
            }
            break;
        case main_view_controller_control_center::Screen::focusVC:
            if (focusScreenVC) {
                focusScreenVC->prepareForRemoval();
                focusScreenVC->setDelegate({});
            }
            break;
        case main_view_controller_control_center::Screen::exposureVC:
            if (isoDurationScreenVC) {
                isoDurationScreenVC->prepareForRemoval(true);
                isoDurationScreenVC->setDelegate({});
            }
            break;
        case main_view_controller_control_center::Screen::whiteBalanceVC:
            if (whiteBalanceScreenVC) {
                whiteBalanceScreenVC->prepareForRemoval(true);
                whiteBalanceScreenVC->setDelegate({});
            }
            break;
        default:
            // No manual screen is up (none, or camera access denied): nothing to swap, and the
            // control centre stays usable.
            controlCenterContainerView->setUserInteractionEnabled(true);
            cancelSubjectTracking();
            return;
    }
    if (controlStripView) controlStripView->animateButtonsOut();
    // The delayed block holds neither the controller nor the button alive. If the controller is
    // gone nothing happens; if only the button is gone, the null pointer matches none of the
    // manual buttons and the default screen comes up.
    std::weak_ptr<MainViewController> weak = weakSelf();
    std::weak_ptr<ControlCenterButton> pressed = button;
    dispatch::Queue::main()->after(0.2, [weak, pressed] {
        const auto self = weak.lock();
        if (!self) return;
        // The old strip has to go first, because replaceManualScreen puts up the strip for the
        // next screen.
        self->removeControlStrip();
        self->replaceManualScreen(pressed.lock());
    });
    cancelSubjectTracking();
}

// ---- Screen swap ------------------------------------------------------------------------------------

void MainViewController::removeControlStrip() {
    // The member is emptied before the teardown starts, so code that runs during it finds no
    // strip, and a repeated call returns at once. The local pointer keeps the strip alive until
    // its view and parent link are gone.
    const auto previous = std::exchange(controlStripView, nullptr);
    if (!previous) return;
    previous->delegate.reset();
    previous->willMove(nullptr);
    if (const auto shown = previous->viewIfLoaded()) shown->removeFromSuperview();
    previous->removeFromParent();
}

// Expects activePreviewVC to name the outgoing screen still. It detaches and releases that screen,
// picks the next one, shows its strip, embeds it, and only then records the new value and unlocks
// the control centre that the tap locked.
void MainViewController::replaceManualScreen(const std::shared_ptr<ControlCenterButton>& pressedButton) {
    const auto old = activePreviewVC;
    switch (old) {
        // removeChild only detaches the screen; the reset drops this controller's own reference,
        // so a fresh instance is built the next time the screen is chosen.
        case main_view_controller_control_center::Screen::defaultVC: main_view_controller_control_center::removeChild(exposureScreenVC); exposureScreenVC.reset(); break;
        case main_view_controller_control_center::Screen::focusVC: main_view_controller_control_center::removeChild(focusScreenVC); focusScreenVC.reset(); break;
        case main_view_controller_control_center::Screen::exposureVC: main_view_controller_control_center::removeChild(isoDurationScreenVC); isoDurationScreenVC.reset(); break;
        case main_view_controller_control_center::Screen::whiteBalanceVC: main_view_controller_control_center::removeChild(whiteBalanceScreenVC); whiteBalanceScreenVC.reset(); break;
        default: break;
    }
    // Starts at the default and moves only if the pressed button differs from the screen just
    // removed. From focusVC, a tap on focus fails every test and leaves defaultVC, while a tap on
    // exposure gives exposureVC.
    main_view_controller_control_center::Screen next = main_view_controller_control_center::Screen::defaultVC;
    if (pressedButton == focusButton && old != main_view_controller_control_center::Screen::focusVC)
        next = main_view_controller_control_center::Screen::focusVC;
    else if (pressedButton == exposureButton && old != main_view_controller_control_center::Screen::exposureVC)
        next = main_view_controller_control_center::Screen::exposureVC;
    else if (pressedButton == whiteBalanceButton && old != main_view_controller_control_center::Screen::whiteBalanceVC)
        next = main_view_controller_control_center::Screen::whiteBalanceVC;

    // Notched phones: the strip carries the new screen's buttons and the device's state. It is
    // made before the screen comes in, so that what the screen restores as it appears (a lock's
    // kind, a histogram or peaking left on) marks the strip's buttons.
    showControlStrip(next, true);

    const auto self = weakSelf().lock();
    switch (next) {
        case main_view_controller_control_center::Screen::focusVC:
            focusScreenVC = std::make_shared<FocusScreenVC>(isNotchedPhone);
            focusScreenVC->setDelegate(self);
            embedManualScreen(focusScreenVC);
            break;
        case main_view_controller_control_center::Screen::exposureVC:
            isoDurationScreenVC = std::make_shared<IsoDurationScreenVC>(isNotchedPhone);
            isoDurationScreenVC->setDelegate(self);
            embedManualScreen(isoDurationScreenVC);
            break;
        case main_view_controller_control_center::Screen::whiteBalanceVC:
            whiteBalanceScreenVC = std::make_shared<WhiteBalanceScreenVC>(isNotchedPhone);
            whiteBalanceScreenVC->setDelegate(self);
            embedManualScreen(whiteBalanceScreenVC);
            break;
        default:
            exposureScreenVC = std::make_shared<ExposureScreenVC>(isNotchedPhone, true);
            exposureScreenVC->setDelegate(self);
            embedManualScreen(exposureScreenVC);
            break;
    }
    // Changed only after the new screen is embedded. Until here the field holds the old screen,
    // which is why showControlStrip is given the next one as an argument.
    activePreviewVC = next;
    controlCenterContainerView->setUserInteractionEnabled(true);
}

void MainViewController::embedManualScreen(const std::shared_ptr<ui::ViewController>& screen) {
    // The parent link is made before view() is first called, so a screen that builds its view at
    // that point already has its parent. The frame uses the container's bounds, not its frame,
    // because a subview is placed in the container's own coordinates.
    addChild(screen);
    screen->didMove(sharedThis());
    const auto screenView = screen->view();
    screenView->setFrame(previewContainerView->bounds());
    previewContainerView->addSubview(screenView);
}

// ---- Long press -------------------------------------------------------------------------------------

void MainViewController::controlCenterButtonLongPressed(const std::shared_ptr<ControlCenterButton>& button) {
    if (!button) return;
    // A press that opens the button's menu of quick choices is the menu's: the resets below are
    // for a press that opens none (so choosing "Macro" is not undone by a focus reset).
    if (opensControlMenu(button)) return;
    // Captures the button by reference, which holds only because the lambda is called before this
    // method returns. It must not be stored or queued.
    const auto pulse = [this, &button] {
        showPulseAnimation(button, main_view_controller_control_center::buttonCentre(*this, *button,
            controlCenterMiddleStackView.get()));
    };
    if (button == focusButton) {
        // A device without autofocus has nothing to reset, so the press ends here with no haptic,
        // pulse or shortcut.
        if (!videoDevice || !videoDevice->isFocusModeSupported(capture::FocusMode::autoFocus)) return;
        main_view_controller_control_center::successHaptic();
        endFocusTracking(true);
        resetFocusToContinuousAuto();
        pulse();
        donateShortcut("resetFocus", "Reset Focus");
    } else if (button == exposureButton) {
        main_view_controller_control_center::successHaptic();
        removeTapFocusShape();
        // The ruler is moved only if the bias screen is actually on show. viewIfLoaded is tested
        // first so that asking for the window doesn't load a view. The device's own bias is set to
        // 0 further down in any case, whichever screen is up.
        if (exposureScreenVC && exposureScreenVC->viewIfLoaded() && exposureScreenVC->view()->window()) {
            const auto screen = exposureScreenVC;
            screen->setExposureBias(0);
            screen->recentreBiasRuler();
        }
        resetExposureToContinuousAuto();
        pulse();
        donateShortcut("resetExposure", "Reset Exposure");
    } else if (button == whiteBalanceButton) {
        main_view_controller_control_center::successHaptic();
        applyWhiteBalanceMode(capture::WhiteBalanceMode::continuousAutoWhiteBalance);
        pulse();
        donateShortcut("resetWhiteBalance", "Reset White Balance");
    } else if (button == flashModeButton) {
        main_view_controller_control_center::successHaptic();
        flashMode = capture::FlashMode::automatic;
        updateFlashModeButton();
        // The stored choice is removed rather than overwritten with automatic, so later reads find
        // no saved value and fall back on the key's default. The flashMode field is set first
        // because the button is refreshed before that.
        settings_key::flashMode.remove(*settings);
        settings->synchronize();
        pulse();
    } else if (button == quickSettingsButton) {
        resetQuickSettings();
    }
}

void MainViewController::resetFocusToContinuousAuto() {
    // Focus mode and point are each set only where the device reports support for them. {0.5, 0.5}
    // is the middle of the picture, as points of interest run from 0 to 1 on both axes. The ramp
    // rate counts doublings per second, so going from 4x to 1x, two doublings, takes about 0.2 ms
    // at 10000 and looks immediate.
    manual_device::queueOneShot(*this, [](MainViewController&, capture::Device& device) {
        if (device.isFocusModeSupported(capture::FocusMode::continuousAutoFocus))
            device.setFocusMode(capture::FocusMode::continuousAutoFocus);
        if (device.isFocusPointOfInterestSupported()) device.setFocusPointOfInterest({0.5, 0.5});
        if (device.videoZoomFactor() > 1) device.rampToVideoZoomFactor(1.0, 10000);
    });
}

void MainViewController::resetExposureToContinuousAuto() {
    manual_device::queueOneShot(*this, [](MainViewController&, capture::Device& device) {
        device.setExposureMode(capture::ExposureMode::continuousAutoExposure);
        // A bias of 0 means no compensation: the automatic exposure is used as metered.
        device.setExposureTargetBias(0);
        if (device.isExposurePointOfInterestSupported()) device.setExposurePointOfInterest({0.5, 0.5});
    });
}

void MainViewController::applyWhiteBalanceMode(capture::WhiteBalanceMode whiteBalanceMode) {
    // The mode is captured by value, so the step doesn't depend on this call's argument still
    // existing when it runs.
    manual_device::queueOneShot(*this, [whiteBalanceMode](MainViewController&, capture::Device& device) {
        device.setWhiteBalanceMode(whiteBalanceMode);
    });
}

// ---- Quick-settings reset ---------------------------------------------------------------------------

void MainViewController::resetQuickSettings() {
    // Touches are off for the whole view until the matching call near the end, so a return added
    // in between would leave the screen dead.
    view()->setUserInteractionEnabled(false);
    main_view_controller_control_center::successHaptic();
    // Switching a recogniser off and on again cancels the gesture it is following, so the finger
    // that made the long press can't go on to drag the drawer.
    if (const auto& pan = quickSettingsDrawer_->quickSettingsPanGesture) {
        pan->setEnabled(false);
        pan->setEnabled(true);
    }
    showPulseAnimation(quickSettingsButton, main_view_controller_control_center::buttonCentre(*this,
        *quickSettingsButton, controlCenterMiddleStackView.get()));

    // The level and the grid each live in two places, the stored setting and what is on screen,
    // and both are cleared together so that they agree after a restart.
    levelNumber = 0;
    removeLevelGuide(true);
    settings_key::levelNumber.write(*settings, 0);
    settings_key::gridNumber.write(*settings, 0);
    changeGridOverlay(0);

    // HEIF or JPG: the quick-settings button's plain icon, or the badge with a pulse.
    fileFormats_->set(photoOutput ? photo_settings_formats::heifOrJPG(*photoOutput) : FileFormat::jpg, true);
    // Without a camera this is false, so the format and shooting mode are then kept under the
    // front camera. The format number is read only after the model was set above, so it is the
    // reset format that gets stored.
    const bool back = videoDevice && videoDevice->position() == capture::DevicePosition::back;
    CameraFileFormats(*settings).keep(fileFormatNumber(), back ? FormatCamera::back : FormatCamera::front);

    KeptShootingModes(*settings).keep(ShootingMode::singleShot, back);
    ui::View::transition(shutterButton, 0.2,
                         ui::ViewAnimationOptions::transitionCrossDissolve | ui::ViewAnimationOptions::beginFromCurrentState,
                         [modes = shootingModes_] { modes->set(ShootingMode::singleShot, true); });

    // A virtual device combines several physical cameras. Discovery lists devices in the order of
    // the types given, so the first is the wide-angle camera where there is one. The else branch
    // covers both a single physical camera and no camera at all.
    if (videoDevice && videoDevice->isVirtualDevice()) {
        const capture::DiscoverySession discovery(
            {capture::DeviceType::builtInWideAngleCamera(), capture::DeviceType::builtInTelephotoCamera(),
             capture::DeviceType::builtInUltraWideCamera()},
            capture::MediaType::video, capture::DevicePosition::back);
        const auto devices = discovery.devices();
        if (!devices.empty() && devices.front() != videoDevice) {
            changeCamera(devices.front(), capture::DevicePosition::back, 1.0);
            if (cameraPicker)
                cameraPicker->updateCameraList(capture::DeviceType::builtInWideAngleCamera().rawValue(),
                                               capture::DevicePosition::back, true);
        }
    } else {
        std::weak_ptr<MainViewController> weak = weakSelf();
        // Stopping and starting a session blocks the calling thread, so that work goes to the
        // session queue and the interface stays responsive.
        sessionQueue->async([weak] {
            if (const auto self = weak.lock()) self->restoreSessionAfterQuickSettingsReset();
        });
    }

    settings_key::geoLocationOn.write(*settings, 1);
    geoLocationOn = true;
    settings->synchronize();
    view()->setUserInteractionEnabled(true);
    removeDualPhotoOverlay();
}

void MainViewController::restoreSessionAfterQuickSettingsReset() {
    std::shared_ptr<capture::Input> microphone;
    // The cast skips inputs that aren't backed by a device. The search stops at the first built-in
    // microphone.
    for (const auto& input : session->inputs()) {
        const auto deviceInput = std::dynamic_pointer_cast<capture::DeviceInput>(input);
        if (deviceInput && deviceInput->device() &&
            deviceInput->device()->deviceType() == capture::DeviceType::builtInMicrophone()) {
            microphone = input;
            break;
        }
    }
    const bool modern = ui::Device::current()->isSystemVersionAtLeast(14, 3);
    // Restarting the session interrupts the preview, so it is skipped when there is nothing to
    // change. A microphone to remove is reason enough. Without one, 14.2 returns at once, and 14.3
    // returns only if ProRAW is already on. The test of modern comes first so that older systems
    // are never asked about ProRAW.
    if (!microphone && (!modern || photoOutput->isProRAWEnabled())) return;
    std::weak_ptr<MainViewController> weak = weakSelf();
    dispatch::Queue::main()->async([weak] {
        if (const auto self = weak.lock()) self->addPreviewBlur();
    });
    session->stopRunning();
    // Observers stay detached while inputs and output change, and are back before the session
    // starts again, so they see the restart but not the steps between. Begin and commit apply the
    // changes as one.
    removeObservers();
    session->beginConfiguration();
    if (microphone) session->removeInput(microphone);
    // Set to the supported flag rather than to true, so the output is never asked for ProRAW it
    // can't deliver.
    if (modern) photoOutput->setProRAWEnabled(photoOutput->isProRAWSupported());
    session->commitConfiguration();
    addObservers();
    session->startRunning();
    const double fade = microphone ? 0.3 : 0.2;
    // The blur was queued on the main queue earlier, so this later block always finds it already
    // handled. The fade is longer, 0.3 s against 0.2 s, when a microphone was removed.
    dispatch::Queue::main()->after(0.1, [weak, fade] {
        if (const auto self = weak.lock()) self->removePreviewBlur(fade);
    });
}

// ---- Pulse ------------------------------------------------------------------------------------------

void MainViewController::showPulseAnimation(const std::shared_ptr<ui::View>& target, gfx::Point point) {
    if (!target) return;
    const auto size = target->bounds().size;
    const auto pulse = std::make_shared<layers::Layer>();
    // The point is the centre, in this view's coordinates, so half the size is taken off to get
    // the origin. A 40 by 40 button centred at (100, 200) gives a frame at (80, 180), and at full
    // scale the pulse is 320 points wide around the same centre.
    pulse->setFrame({point.x - size.width / 2, point.y - size.height / 2, size.width, size.height});
    pulse->setBackgroundColor(gfx::Color::named("White").value_or(gfx::Color::white()));
    pulse->setCornerCurve(layers::CornerCurve::continuous);
    pulse->setCornerRadius(target->layer()->cornerRadius());
    view()->layer()->addSublayer(pulse);

    const auto scale = layers::BasicAnimation::make("transform.scale");
    scale->fromValue = 1.0;
    scale->toValue = 8.0;
    const auto fade = layers::BasicAnimation::make("opacity");
    fade->fromValue = 0.5;
    fade->toValue = 0.0;
    const auto group = layers::AnimationGroup::make();
    group->animations = {scale, fade};
    group->duration = 0.4;
    group->repeatCount = 1;
    group->timingFunction = layers::MediaTimingFunction::easeIn();
    // A quick spread: drawn at the display's high rates where the system offers them.
    if (ui::Device::current()->isSystemVersionAtLeast(15)) {
        scale->preferredFrameRateRange = {80, 120, 120};
        group->preferredFrameRateRange = {80, 120, 120};
    }
    // The layer goes when its pulse is over, finished or not.
    setAnimationDelegate(*group, "PulseAnimation", pulse);
    pulse->add(group, "PulseAnimation");
    // The animation covers this value while it runs. Once it ends the layer falls back to 0, so
    // the white shape doesn't flash at full strength before it is removed.
    pulse->setOpacity(0);
}
