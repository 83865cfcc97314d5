// What the camera controller does when the capture session, the camera, the audio session and the
// subject tracker report a change. Reports arrive on the capture system's own threads: each
// handler reads there what it needs and queues every interface change on the main queue; the
// session's restart after a media-services reset goes to the session queue.
#include "manual_screens/AdjuterBar.h"
#include "manual_screens/BiasRulerBar.h"
#include "manual_screens/DurationRulerBar.h"
#include "manual_screens/ISORulerBar.h"
#include "capture/MainViewController.h"
#include "manual_screens/OffsetFillMove.h"
#include "capture/DeviceConfigurationLock.h"
#include "manual_screens/RulerScale.h"
#include "capture/SettingsPageAlert.h"

#include "common/AlertVC.h"
#include "common/LaunchRequestHolder.h"
#include "common/SettingsKey.h"
#include "camera_screen/ControlCenterButton.h"
#include "manual_screens/ControlStripView.h"
#include "manual_screens/ExposureScreenVC.h"
#include "manual_screens/FocusScreenVC.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "platform/capture/AudioSession.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/Error.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/capture/Session.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/URL.h"
#include "platform/gfx/Color.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/layers/Transaction.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"
#include "preview/PreviewView.h"
#include "platform/capture/KeyValueObservable.h"
#include "platform/foundation/Notification.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace main_view_controller_session_events {

using Self = std::shared_ptr<MainViewController>;
using Weak = std::weak_ptr<MainViewController>;

constexpr const char* kFade = "fade";
// Lens positions nearer than this paint the dual-photo overlay red: too close for the second lens.
constexpr float kDualPhotoNearLensPosition = 0.7f;
constexpr double kRulerAnimation = 0.2;

// Runs `work` with the controller on the main queue, later.
void onMain(MainViewController& camera, std::function<void(MainViewController&)> work) {
    dispatch::Queue::main()->async([weak = camera.weakSelf(), work = std::move(work)] {
        if (const auto self = weak.lock()) work(*self);
    });
}

// A manual screen is on screen while it exists and its view is in a window.
template <class Screen>
bool onScreen(const std::shared_ptr<Screen>& screen) {
    if (!screen) return false;
    const auto view = screen->viewIfLoaded();
    return view && view->window();
}

// ...and it takes the observers' updates only while it says so.
template <class Screen>
bool takesUpdates(const std::shared_ptr<Screen>& screen) {
    return onScreen(screen) && screen->canTakeStatusUpdates();
}

void retype(const std::shared_ptr<ControlCenterButton>& button, ControlCenterButtonType type) {
    if (!button) return;
    button->setButtonType(type);
    button->updateIcon(kFade);
}

template <class Mode>
void updateStripButtons(MainViewController& camera, Mode mode) {
    if (camera.isNotchedPhone && camera.controlStripView) camera.controlStripView->updateButtonStates(mode);
}

// The ruler's place for a value between min and max: a quarter-power curve over twice the
// container's height, so that the low end, where the eye is most sensitive, takes more room.
double rulerPosition(double height, double value, double min, double max) {
    return RulerScale::positionForValue(value, height, min, max);
}

// The exposure offset as the screens show it: within -8...8 EV, to a tenth, halves away from zero.
double shownExposureOffset(double offset) {
    const double clamped = std::clamp(offset, -8.0, 8.0);
    return std::round(clamped * 10) / 10;
}

void animateRuler(const std::function<void()>& move, std::function<void(bool)> completion = {}) {
    ui::View::animate(kRulerAnimation, 0,
                      ui::ViewAnimationOptions::allowUserInteraction | ui::ViewAnimationOptions::beginFromCurrentState,
                      move, std::move(completion));
}

}  // namespace main_view_controller_session_events

// ---- The session -------------------------------------------------------------------------------

void MainViewController::sessionDidStart(const foundation::Notification& /*notification*/) {
    isSessionCurrentlyRunning = true;
    main_view_controller_session_events::onMain(*this,
                                                [](MainViewController& self) { self.removePreviewBlur(0.3); });

    // The request that launched the application waits for the first start; later starts find the
    // key gone. A value that is not a string is left where it is.
    const auto request = settings_key::externalRequestForLaunch.stored(*settings);
    if (!request) return;
    settings_key::externalRequestForLaunch.remove(*settings);
    main_view_controller_session_events::onMain(*this,
                                                [request = *request](MainViewController& self) {
        if (const auto delegate = std::dynamic_pointer_cast<app::LaunchRequestHolder>(ui::Application::shared()->delegate()))
            delegate->launchRequestConsumed();
        self.handleExternalRequest(request);
    });
}

void MainViewController::sessionDidStop(const foundation::Notification& /*notification*/) {
    // The restart after a media-services reset runs on the session queue and can overtake the
    // stop report of the failure: a session running again by now makes the report stale, and
    // acting on it would leave the running preview blurred.
    if (session && session->isRunning()) return;
    isSessionCurrentlyRunning = false;
    foundation::logMessage(foundation::LogLevel::Info, "sessionDidStop");
    main_view_controller_session_events::onMain(*this,
                                                [](MainViewController& self) { self.addPreviewBlur(); });
}

void MainViewController::sessionRuntimeError(const foundation::Notification& notification) {
    const auto* entry = notification.userInfo().find(capture::Session::errorKey);
    const auto error = entry ? capture::Error::fromValue(*entry) : std::nullopt;
    if (!error) {
        foundation::logMessage(foundation::LogLevel::Info, "Capture session runtime error: no error was given.");
        return;
    }
    foundation::logMessage(foundation::LogLevel::Info, "Capture session runtime error: " + error->description() + ".");
    if (error->code() != static_cast<int>(capture::ErrorCode::mediaServicesWereReset)) return;

    // The media services came back: a session that was running runs again.
    sessionQueue->async([weak = weakSelf()] {
        const auto self = weak.lock();
        if (!self || !self->isSessionRunning) return;
        self->session->startRunning();
        self->isSessionRunning = self->session->isRunning();
    });
}

void MainViewController::sessionWasInterrupted(const foundation::Notification& notification) {
    const auto* entry = notification.userInfo().find(capture::Session::interruptionReasonKey);
    const auto reason = entry ? entry->intValue() : std::nullopt;
    if (!reason) {
        foundation::logMessage(foundation::LogLevel::Info, "Capture session was interrupted without a reason.");
        return;
    }
    foundation::logMessage(foundation::LogLevel::Info, "Capture session was interrupted with reason " + std::to_string(*reason) + ".");
}

void MainViewController::sessionInterruptionEnded(const foundation::Notification& /*notification*/) {}

void MainViewController::audioSessionInterruptedWithNotification(const foundation::Notification& notification) {
    const auto* entry = notification.userInfo().find(capture::AudioSession::interruptionTypeKey);
    const auto type = entry ? entry->intValue() : std::nullopt;
    if (!type || *type != static_cast<int>(capture::AudioSessionInterruptionType::ended)) return;
    if (!audioSession) return;
    // A failure to take the audio back is not retried.
    (void)audioSession->setActive(true, 0);
}

// ---- Focus -------------------------------------------------------------------------------------

void MainViewController::focusModeChanged(const capture::KeyValueChange& /*change*/) {
    const auto device = videoDevice;
    if (!device) return;
    const auto mode = device->focusMode();
    main_view_controller_session_events::onMain(*this, [mode](MainViewController& self) {
        if (main_view_controller_session_events::takesUpdates(self.focusScreenVC)) {
            self.focusScreenVC->updateControls(mode);
            main_view_controller_session_events::updateStripButtons(self, mode);
        }
        main_view_controller_session_events::retype(self.focusButton,
                                                    mode == capture::FocusMode::locked ? ControlCenterButtonType::focusButtonLocked
                                                                   : ControlCenterButtonType::focusButtonAuto);
    });
}

void MainViewController::lensPositionChanged() {
    // The position and the mode as the change found them: a single focus pass locks the mode right
    // after its last move, before the main queue gets to it.
    const auto device = videoDevice;
    if (!device) return;
    const float position = device->lensPosition();
    const bool locked = device->focusMode() == capture::FocusMode::locked;
    main_view_controller_session_events::onMain(*this, [position,
                                                locked](MainViewController& self) {
        if (!locked && main_view_controller_session_events::takesUpdates(self.focusScreenVC)) self.focusScreenVC->updateLensPositionIndicator(position, true);
        if (const auto overlay = self.dualPhotoOverlayShapeLayer) {
            layers::Transaction::begin();
            layers::Transaction::setAnimationDuration(0.2);
            overlay->setFillColor(position < main_view_controller_session_events::kDualPhotoNearLensPosition
                                      ? gfx::Color::named("Red").value_or(gfx::Color{1, 0, 0, 1})
                                      : gfx::Color::white().withAlphaComponent(0.5));
            layers::Transaction::commit();
        }
    });
}

// ---- Exposure ----------------------------------------------------------------------------------

void MainViewController::exposureModeChanged(const capture::KeyValueChange& /*change*/) {
    const auto device = videoDevice;
    if (!device) return;
    const auto mode = device->exposureMode();
    main_view_controller_session_events::onMain(*this, [mode](MainViewController& self) {
        // The ISO-and-duration screen, when shown, has the say even while it takes no updates.
        if (main_view_controller_session_events::onScreen(self.isoDurationScreenVC)) {
            if (self.isoDurationScreenVC->canTakeStatusUpdates()) self.isoDurationScreenVC->updateControls(mode);
        } else if (main_view_controller_session_events::takesUpdates(self.exposureScreenVC)) {
            self.exposureScreenVC->updateControls(mode);
            main_view_controller_session_events::updateStripButtons(self, mode);
        }
        main_view_controller_session_events::retype(self.exposureButton,
                                                    mode == capture::ExposureMode::locked   ? ControlCenterButtonType::exposureButtonLocked
                                    : mode == capture::ExposureMode::custom ? ControlCenterButtonType::exposureButtonCustom
                                                                            : ControlCenterButtonType::exposureButtonAuto);
        self.updateMaxResIndicator(true);
    });
}

void MainViewController::exposureDurationChanged() {
    main_view_controller_session_events::onMain(*this, [](MainViewController& self) {
        const auto device = self.videoDevice;
        if (!device) return;
        const double duration = device->exposureDuration().seconds();
        if (const auto screen = self.isoDurationScreenVC; main_view_controller_session_events::onScreen(screen)) {
            // In custom exposure the rulers are the user's: the camera's reports leave them be.
            if (!screen->canTakeStatusUpdates() || device->exposureMode() == capture::ExposureMode::custom) return;
            screen->setDuration(duration);
            const double y = main_view_controller_session_events::rulerPosition(screen->rulerColumnHeight(), duration,
                                           screen->durationMin(), screen->durationMax());
            main_view_controller_session_events::animateRuler([screen,
                y] { screen->moveDurationRuler(y); },
                         [screen, duration](bool) { screen->durationRulerMoveFinished(false, false, duration); });
        } else if (main_view_controller_session_events::takesUpdates(self.exposureScreenVC)) {
            if (self.isNotchedPhone) {
                if (self.controlStripView) self.controlStripView->updateDurationLabel(duration);
            } else {
                self.exposureScreenVC->updateDurationLabel(duration);
            }
        }
    });
}

void MainViewController::isoChanged() {
    main_view_controller_session_events::onMain(*this, [](MainViewController& self) {
        const auto device = self.videoDevice;
        if (!device) return;
        const float iso = device->ISO();
        if (const auto screen = self.isoDurationScreenVC; main_view_controller_session_events::onScreen(screen)) {
            if (!screen->canTakeStatusUpdates() || device->exposureMode() == capture::ExposureMode::custom) return;
            screen->setIso(iso);
            const double y =
                main_view_controller_session_events::rulerPosition(screen->rulerColumnHeight(), iso, screen->isoMin(), screen->isoMax());
            main_view_controller_session_events::animateRuler([screen,
                y] { screen->moveIsoRuler(y); },
                         // A move overtaken by a newer value (a later report, the screen reading
                         // the camera after a switch, the user's drag) does not put its older
                         // value back on the label.
                         [screen, iso](bool) { screen->isoRulerMoveFinished(screen->iso() == iso, false, iso); });
        } else if (main_view_controller_session_events::takesUpdates(self.exposureScreenVC)) {
            if (self.isNotchedPhone) {
                if (self.controlStripView) self.controlStripView->updateISOLabel(iso);
            } else {
                self.exposureScreenVC->updateISOLabel(iso);
            }
        }
    });
}

void MainViewController::exposureTargetOffsetChanged(const capture::KeyValueChange& change) {
    if (!change.newValue) return;
    const auto offset = change.newValue->doubleValue();
    // A report that is not a number moves nothing.
    if (!offset || std::isnan(*offset)) return;
    const double shown = main_view_controller_session_events::shownExposureOffset(*offset);
    main_view_controller_session_events::onMain(*this, [shown](MainViewController& self) {
        double width = 0;
        std::function<void(double, double)> layout;
        std::shared_ptr<layers::Layer> fill;
        if (const auto screen = self.exposureScreenVC; main_view_controller_session_events::onScreen(screen)) {
            if (!screen->canTakeStatusUpdates()) return;
            screen->setExposureOffset(static_cast<float>(shown));
            width = screen->offsetBarWidth();
            screen->setAdjusterBar2Width(width);
            layout = [screen](double end, double centre) { screen->setOffsetFillFrame(end, centre); };
            fill = screen->indicatorFill2Layer();
        } else if (const auto isoScreen = self.isoDurationScreenVC; main_view_controller_session_events::takesUpdates(isoScreen)) {
            width = isoScreen->offsetBarWidth();
            layout = [isoScreen](double end, double centre) { isoScreen->setOffsetFillFrame(end, centre); };
            fill = isoScreen->indicatorFill2Layer();
        } else {
            return;
        }
        const double end = width / 16 * (shown + 8);
        const double centre = width / 2;
        manual_screens::moveOffsetFill(fill, [layout, end, centre] { layout(end, centre); });
    });
}

// ---- White balance -----------------------------------------------------------------------------

void MainViewController::whiteBalanceModeChanged(const capture::KeyValueChange& /*change*/) {
    const auto device = videoDevice;
    if (!device) return;
    const auto mode = device->whiteBalanceMode();
    main_view_controller_session_events::onMain(*this, [mode](MainViewController& self) {
        if (main_view_controller_session_events::takesUpdates(self.whiteBalanceScreenVC)) {
            self.whiteBalanceScreenVC->updateControls(mode);
            main_view_controller_session_events::updateStripButtons(self, mode);
        }
        main_view_controller_session_events::retype(self.whiteBalanceButton,
                                                    mode == capture::WhiteBalanceMode::locked
                                            ? ControlCenterButtonType::whiteBalanceButtonLocked
                                            : ControlCenterButtonType::whiteBalanceButtonAuto);
    });
}

void MainViewController::whiteBalanceGainsChanged(const capture::KeyValueChange& /*change*/) {
    const auto device = videoDevice;
    if (!device) return;
    // Gains outside 1...max have no temperature and tint: they are brought inside first.
    const float maxGain = device->maxWhiteBalanceGain();
    auto gains = device->deviceWhiteBalanceGains();
    for (float* gain : {&gains.redGain, &gains.greenGain, &gains.blueGain}) *gain = std::clamp(*gain, 1.0f, maxGain);
    main_view_controller_session_events::onMain(*this, [device, gains](MainViewController& self) {
        const auto screen = self.whiteBalanceScreenVC;
        if (!main_view_controller_session_events::takesUpdates(screen) || device->whiteBalanceMode() == capture::WhiteBalanceMode::locked) return;
        const auto values = device->temperatureAndTintValues(gains);
        screen->setAdjusterPositions(true, false, values.temperature, values.tint);
    });
}

// ---- Flash -------------------------------------------------------------------------------------

void MainViewController::flashSceneChanged(const capture::KeyValueChange& change) {
    if (!change.newValue) return;
    const bool flashScene = change.newValue->boolValue().value_or(false);
    main_view_controller_session_events::onMain(*this, [flashScene](MainViewController& self) {
        if (self.flashMode == capture::FlashMode::automatic && self.flashModeButton) {
            self.flashModeButton->setButtonType(flashScene ? ControlCenterButtonType::flashModeButtonAutoOn
                                                          : ControlCenterButtonType::flashModeButtonAutoOff);
            // Under the quick guide the icon changes without a transition.
            if (self.onboardingVC) {
                self.flashModeButton->setNeedsDisplay();
            } else {
                self.flashModeButton->updateIcon(main_view_controller_session_events::kFade);
            }
        }
        self.updateMaxResIndicator(true);
    });
}

// ---- The subject tracker -----------------------------------------------------------------------

void MainViewController::subjectTrackerDidUpdate(gfx::Rect boundingBox) {
    main_view_controller_session_events::onMain(*this, [boundingBox](MainViewController& self) {
        const auto& box = boundingBox;
        for (const double component : {box.origin.x, box.origin.y, box.size.width, box.size.height})
            if (std::isnan(component)) return;
        const auto previewLayer = self.previewView ? self.previewView->videoPreviewLayer() : nullptr;
        if (!previewLayer) return;
        const auto rect = previewLayer->rectForMetadataOutputRectOfInterest(box);
        const gfx::Point centre{rect.midX(), rect.midY()};
        // A box that reaches past the picture's edge (a subject leaving it) focuses at that edge:
        // the camera takes no point outside 0...1.
        const auto inPicture = previewLayer->captureDevicePointOfInterestForPoint(centre);
        const gfx::Point focusPoint{std::clamp(inPicture.x, 0.0, 1.0), std::clamp(inPicture.y, 0.0, 1.0)};

        if (const auto mark = self.tapFocusExposeShapeLayer) {
            layers::Transaction::begin();
            layers::Transaction::setAnimationDuration(0.1);
            mark->setPosition(centre);
            layers::Transaction::commit();
        }

        self.sessionQueue->async([weak = self.weakSelf(), focusPoint] {
            const auto camera = weak.lock();
            if (!camera || !camera->videoDeviceInput) return;
            const auto device = camera->videoDeviceInput->device();
            if (!device) return;
            const DeviceConfigurationLock lock(*device);
            if (lock && device->isFocusPointOfInterestSupported()) device->setFocusPointOfInterest(focusPoint);
        });
    });
}

// ---- The microphone ----------------------------------------------------------------------------

void MainViewController::showMicrophoneWarning() {
    const auto alert = app::AlertVC::make(
        ui::Image::systemImage("mic.slash.fill"),
        resources::localizedString("Microphone Access Denied", "Microphone Access Denied alert title."),
        resources::localizedString(
            "To allow Orvela to use microphone for Live Photos, go to Privacy in System Settings.",
            "Alert message displayed when the user has denied access to Microphone."),
        resources::localizedString("PRIVACY SETTINGS", "Alert button title."),
        resources::localizedString("OK", "Alert button title."), 64, 0);
    presentSettingsPageAlert(*this, alert);
}
