// The camera controller's answers to the application's life (active, inactive, background,
// foreground, termination) and the continuation of the first launch once the permissions screen
// is finished.
#include "capture/MainViewController.h"
#include "capture/DeviceConfigurationLock.h"

#include "camera_screen/ControlCenterPopup.h"
#include "capture/ApplicationLife.h"
#include "capture/VolumeCapture.h"
#include "camera_screen/SelfTimer.h"
#include "capture/CapturesInFlightTask.h"

#include "common/CurrentDevice.h"
#include "common/ScreenBrightness.h"
#include "common/SettingsKey.h"

#include "common/AlertVC.h"
#include "artwork/SettingsPreferenceIcons.h"
#include "camera_roll/CameraRollVC.h"
#include "camera_screen/CameraRollButton.h"
#include "camera_screen/ShutterButton.h"
#include "manual_screens/ExposureScreenVC.h"
#include "onboarding/FirstLaunchTimeStamp.h"
#include "onboarding/OnboardingViewController.h"
#include "onboarding/PermissionsVC.h"
#include "platform/capture/AudioSession.h"
#include "platform/capture/Device.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/Session.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/DebugLog.h"
#include "platform/foundation/Log.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/Layer.h"
#include "platform/location/LocationManager.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/watch/Session.h"
#include "platform/widgets/WidgetCenter.h"
#include "preview/PreviewView.h"
#include "settings/SettingsNC.h"

namespace main_view_controller_lifecycle {

// The watch is told whether the camera is ready, when a watch app is there to hear it.
void sendReady(const std::shared_ptr<watch::Session>& session, bool ready) {
    if (!session || session->activationState() != watch::ActivationState::activated ||
        !session->isWatchAppInstalled())
        return;
    if (!session->updateApplicationContext({{"iPhoneAppReady", ready}}))
        foundation::logDebug("Something went wrong");
}

// The widgets that show the last photo's details and the day's light are told to ask again, the
// photo one first, whenever the application leaves the screen or ends. The widget extension runs
// in its own process, which builds its timelines anew each time it starts; the reload reaches the
// widget hosts of this one.
void reloadWidgetTimelines() {
    for (const char* kind : {"Exif_Widget", "Golden_Hour_Widget"}) widgets::WidgetCenter::shared().reloadTimelines(kind);
}

}  // namespace main_view_controller_lifecycle

// ---- Application state ------------------------------------------------------------------------

void MainViewController::applicationDidBecomeActive() {
    foundation::logDebug("applicationDidBecomeActive");
    applicationLife_->screenBrightnessInitial = ScreenBrightness::becameActive(*settings);
    prepareVolumeCapture();

    if (!settingsVC.expired() || cameraRollVC) return;
    removePreviewBlur(0.3);
    previewContainerView->setHidden(false);
}

void MainViewController::applicationWillResignActive() {
    foundation::logDebug("applicationWillResignActive");
    addPreviewBlur();
    previewContainerView->setHidden(true);
    volumeSnapPossible = false;

    ScreenBrightness::willResignActive(*settings, applicationLife_->screenBrightnessInitial);
    if (selfTimer_->shootingModeTimerLabel) shutterButton->cancelTimer();
    if (activePreviewVC == ActivePreviewViewController::defaultVC && exposureScreenVC)
        exposureScreenVC->removeTapToExposeLayers();
}

void MainViewController::applicationDidEnterBackground() {
    // Captures under way finish and are saved even if the process is told to end next.
    CapturesInFlightTask::start(*this);
    endFocusTracking(true);

    // A lit torch goes out, the flash button shows the flash mode again and the next torch starts
    // at full strength; an unlit one leaves the button and the level as they are.
    if (flashModeButton && videoDevice && videoDevice->isTorchActive()) updateFlashModeButton();

    // Control centre: the popup goes at once (on a tablet the camera-information panel first
    // gives back the control centre and the manual screen it hid).
    if (controlCenterPopup) {
        if (controlCenterPopup->isCameraInfoVisible() &&
            app::isPad()) {
            controlCenterView->setAlpha(1);
            if (const auto screen = activePreviewScreenView()) screen->setAlpha(1);
        }
        controlCenterPopup->markCameraInfoClosed();
        removeControlCenterPopup(false);
    }

    // What this camera offers, for the application group; neither flag is ever cleared.
    const bool livePhoto = photoOutput && photoOutput->isLivePhotoCaptureSupported();
    if (livePhoto || isDualCameraDevice) {
        const auto group = defaults::UserDefaults::suite(std::string(settings_key::groupSuiteName));
        if (livePhoto) settings_key::isLivePhotoAvailable.write(*group, true);
        if (isDualCameraDevice) settings_key::isDepthAvailable.write(*group, true);
    }
    main_view_controller_lifecycle::sendReady(watchSession, false);

    // The preview is covered at once: the system takes its snapshot now.
    if (previewBlurLayer) {
        previewBlurLayer->setOpacity(1);
    } else if (const auto blurred = makePreviewBlurLayer()) {
        blurred->setOpacity(1);
        previewView->layer()->addSublayer(blurred);
        previewBlurLayer = blurred;
    }

    if (videoDevice && videoDevice->videoZoomFactor() != nativeZoomFactor && shooting_mode::output(shootingModeNumber()) != ShootingModeOutput::depth) {
        std::weak_ptr<MainViewController> weak = weakSelf();
        sessionQueue->async([weak] {
            if (const auto self = weak.lock()) self->resetZoomToNative();
        });
    }
    main_view_controller_lifecycle::reloadWidgetTimelines();
}

void MainViewController::resetZoomToNative() {
    foundation::logDebug("REARRANGE ZOOM");
    if (!videoDevice) return;
    const DeviceConfigurationLock lock(*videoDevice);
    if (lock) videoDevice->setVideoZoomFactor(nativeZoomFactor);
}

void MainViewController::applicationWillEnterForeground() {
    foundation::logDebug("applicationWillEnterForeground");
    const auto manager = gpsLocationManager ? gpsLocationManager : location::LocationManager::make();
    const bool whenInUse = manager->authorizationStatus() == location::AuthorizationStatus::authorizedWhenInUse;
    std::weak_ptr<MainViewController> weak = weakSelf();
    dispatch::Queue::main()->async([weak, whenInUse] {
        const auto self = weak.lock();
        if (!self) return;
        if (!whenInUse) {
            self->geoLocationOn = false;
            return;
        }
        self->readStoredGeoLocationOn();
    });
    main_view_controller_lifecycle::sendReady(watchSession, true);
    cameraRollButton->loadLastPhotoThumbnail();
    if (cameraRollVC) cameraRollVC->updateExternalEditorButton();
    if (isNotchedPhone) refreshControlCenterBackground();
}

void MainViewController::applicationWillTerminate() {
    foundation::logDebug("APP WILL TERMINATE");
    main_view_controller_lifecycle::sendReady(watchSession, false);
    main_view_controller_lifecycle::reloadWidgetTimelines();
}

void MainViewController::prepareVolumeCapture() {
    if (!ui::Device::current()->isSystemVersionAtLeast(17, 2)) {
        if (!audioSession) return;
        volumeCapture_->initialVolume = audioSession->outputVolume();
        // The volume never rests at either end, so that both buttons move it; the application moves
        // it only through the hidden volume slider.
        if (volumeCapture_->initialVolume > 0.99999f || volumeCapture_->initialVolume < 1e-5f) {
            volumeCapture_->initialVolume = volumeCapture_->initialVolume > 0.99999f ? 0.99999f : 1e-5f;
            volumeCapture_->isAdjustingInitialVolume = true;
            setVolumeSlider(volumeCapture_->initialVolume);
        }
    }
    volumeSnapPossible = true;
}

// ---- First launch -----------------------------------------------------------------------------

void MainViewController::permissionsFinished(int cameraAuthorizationStatus) {
    if (cameraAuthorizationStatus == 3) {
        setupResult = SessionSetupResult::success;
        makeAudioSession();
        std::weak_ptr<MainViewController> weak = weakSelf();
        sessionQueue->async([weak] {
            if (const auto self = weak.lock()) self->configureAfterPermissions();
        });
    } else {
        showCameraPermissionsDenied();
    }
    cameraRollButton->loadLastPhotoThumbnail();

    if (permissionsVC) {
        permissionsVC->tearDown();
        permissionsVC->setModalTransitionStyle(ui::ModalTransitionStyle::crossDissolve);
        std::weak_ptr<MainViewController> weak = weakSelf();
        permissionsVC->dismiss(true, [weak] {
            if (const auto self = weak.lock()) self->removePermissionsScreen();
        });
    }
    FirstLaunchTimeStamp::record(*settings, foundation::Date::now());
}

void MainViewController::configureAfterPermissions() {
    configureSession();
    // A failed configuration starts nothing and sets up no views: the alert says so.
    if (setupResult != SessionSetupResult::success) {
        std::weak_ptr<MainViewController> weak = weakSelf();
        dispatch::Queue::main()->async([weak] {
            if (const auto self = weak.lock()) self->showConfigurationFailedAlert();
        });
        return;
    }
    addObservers();
    session->startRunning();
    isSessionRunning = session->isRunning();
    std::weak_ptr<MainViewController> weak = weakSelf();
    dispatch::Queue::main()->async([weak] {
        if (const auto self = weak.lock()) self->setupAfterPermissions();
    });
}

void MainViewController::setupAfterPermissions() {
    setupViews();
    startLocationUpdates();
    prepareVolumeCapture();
    // While the permissions screen is still fading out the prompt could not be presented and
    // would be lost: it follows once the screen is gone.
    if (permissionsVC)
        applicationLife_->onboardingPromptWaitsForPermissionsScreen = true;
    else
        showOnboardingPrompt();
}

void MainViewController::removePermissionsScreen() {
    if (!permissionsVC) return;
    if (const auto screenView = permissionsVC->viewIfLoaded()) screenView->removeFromSuperview();
    permissionsVC->removeFromParent();
    permissionsVC->setView(nullptr);
    permissionsVC.reset();
    if (applicationLife_->onboardingPromptWaitsForPermissionsScreen) {
        applicationLife_->onboardingPromptWaitsForPermissionsScreen = false;
        showOnboardingPrompt();
    }
}

void MainViewController::showOnboardingPrompt() {
    const double scale = ui::Screen::main()->scale();
    auto icon = gfx::renderImage({32, 32}, scale, false, [] { drawSettingsViewTutorialIcon({0, 0, 32, 32}); });
    const auto alert = app::AlertVC::make(
        ui::Image::withBitmap(std::move(icon)),
        resources::localizedString("Would you like to see a few helpful tips?", "Onboarding message"),
        resources::localizedString("You can always see them later by going to Settings.", "Onboarding message"),
        resources::localizedString("VIEW QUICK GUIDES", "Alert button title."),
        resources::localizedString("NOT NOW", "Alert button title."), 40, 8);
    alert->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
    alert->setTransitioningDelegate(alert);
    std::weak_ptr<MainViewController> weak = weakSelf();
    alert->setButtonHandlers(
        [weak] {
            if (const auto self = weak.lock()) self->resetScreensVisited();
        },
        [weak] {
            if (const auto self = weak.lock()) self->markScreensVisited();
        });
    present(alert, true);
}

void MainViewController::resetScreensVisited() {
    for (const auto& key : {settings_key::focusScreenVisited, settings_key::exposureScreenVisited,
                            settings_key::isoScreenVisited, settings_key::wbScreenVisited})
        key.remove(*settings);
}

void MainViewController::markScreensVisited() {
    for (const auto& key : {settings_key::defaultScreenVisited, settings_key::focusScreenVisited,
                            settings_key::exposureScreenVisited, settings_key::isoScreenVisited,
                            settings_key::wbScreenVisited})
        key.write(*settings, true);
    // A guide already running goes with the controls put back, the buttons of its screen (which it
    // hid when it began) among them.
    if (onboardingVC) showScreenButtonsForOnboarding(static_cast<int>(onboardingVC->screenNumber()), true);
    std::weak_ptr<MainViewController> weak = weakSelf();
    ui::View::animate(
        0.3, 0, ui::ViewAnimationOptions::curveEaseIn,
        [weak] {
            if (const auto self = weak.lock()) self->restoreControlsAfterOnboarding();
        },
        [weak](bool) {
            if (const auto self = weak.lock()) self->removeOnboarding();
        });
    if (onboardingVC) onboardingVC->removeCurrentPage();
}
