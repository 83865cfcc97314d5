// The camera's side of the in-app camera roll: opening it after the photo-library checks, the
// two alerts, pausing and resuming the camera while it covers the camera, and the clean-up when
// it closes by its button or by a drag.
#include "capture/MainViewController.h"
#include "capture/HistogramFeeds.h"
#include "common/CurrentDevice.h"
#include "preview/LevelGuide.h"
#include "capture/SettingsPageAlert.h"

#include "common/AlertVC.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "camera_roll/CameraRollVC.h"
#include "camera_screen/CameraRollButton.h"
#include "camera_screen/CameraRollTransition.h"
#include "camera_screen/SelfTimer.h"
#include "camera_screen/ShutterButton.h"
#include "onboarding/PermissionsVC.h"
#include "platform/capture/Connection.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/capture/Session.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/URL.h"
#include "platform/layers/Layer.h"
#include "platform/location/LocationManager.h"
#include "platform/motion/MotionManager.h"
#include "platform/photos/Library.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/NotificationFeedbackGenerator.h"
#include "platform/ui/ReviewController.h"
#include "platform/ui/VisualEffectView.h"
#include "preview/MetalObject.h"
#include "preview/PreviewView.h"
#include "platform/gfx/AffineTransform.h"

namespace main_view_controller_camera_roll {

}  // namespace main_view_controller_camera_roll

// Runs its checks in order: roll already up, another screen up, library access, empty library; the
// first that fails ends the call. stopsSession is handed on as the third argument of
// setCameraPaused, where true stops the capture session once the roll is on screen.
void MainViewController::openCameraRoll(bool animated, bool stopsSession) {
    foundation::logMessage(foundation::LogLevel::Info, std::string("openCameraRoll animated ") +
                                                           (animated ? "true" : "false") + " stopsSession " +
                                                           (stopsSession ? "true" : "false"));
    // Asked for while the roll is up, or while another screen covers the camera (a sheet still
    // coming in while the drawer closed for the request): nothing opens over it, and nothing of
    // it is lost; the roll or the screen up stays as it is.
    if (cameraRollVC) {
        foundation::logMessage(foundation::LogLevel::Debug, "openCameraRoll: the camera roll is already open");
        return;
    }
    // A screen that is already being dismissed does not count as covering the camera, so the roll
    // may open over its departure.
    if (const auto up = presentedViewController(); up && !up->isBeingDismissed()) {
        foundation::logMessage(foundation::LogLevel::Debug, "openCameraRoll: a screen covers the camera; nothing is opened");
        return;
    }
    const auto library = photos::Library::shared();
    const auto status = library->authorizationStatus();
    const auto weak = weakSelf();
    // The first request only asks. Even when access is granted this call does not open the roll;
    // it loads the button's thumbnail, and the user has to ask for the roll again.
    if (status == photos::AuthorizationStatus::notDetermined) {
        library->requestAuthorization(photos::AccessLevel::readWrite, [weak](photos::AuthorizationStatus answer) {
            if (answer != photos::AuthorizationStatus::authorized) return;
            // The answer may arrive on another queue, so the button is touched only after a hop to
            // the main queue, and only if the controller still exists.
            dispatch::Queue::main()->async([weak] {
                if (const auto self = weak.lock()) self->cameraRollButton->loadLastPhotoThumbnail();
            });
        });
        return;
    }
    if (status != photos::AuthorizationStatus::authorized) {
        // An alert on its way out passes the covering check above; a second alert is not presented
        // while that one is still leaving.
        if (std::dynamic_pointer_cast<app::AlertVC>(presentedViewController())) return;
        showPermissionsDeniedAlert();
        return;
    }
    photos::FetchOptions anyPhoto;
    // Only whether the library holds anything matters here, so one asset is enough.
    anyPhoto.fetchLimit = 1;
    if (library->fetchAssets(anyPhoto).empty()) {
        showCameraRollEmptyAlert();
        return;
    }
    // Cleared before the presentation starts and once more in its completion; closeCameraRoll and
    // finishInteractiveCameraRollClose set it back to true.
    volumeSnapPossible = false;
    controlCenterContainerView->setUserInteractionEnabled(true);
    const auto roll = std::make_shared<CameraRollVC>();
    // Set before the presentation, so that a second request during the opening animation meets the
    // check at the top and is turned away.
    cameraRollVC = roll;
    roll->setDelegate2(weakSelf().lock());
    roll->setSafeAreaEdgeInsets(view()->safeAreaInsets());
    // The button's frame is in its superview's coordinates, while the roll needs it in this
    // view's. Without a superview there is nothing to convert from and the frame is passed as it
    // is.
    const auto superview = cameraRollButton->superview();
    roll->setCameraRollButton(superview ? superview->convertRectTo(cameraRollButton->frame(), view().get()) : cameraRollButton->frame(),
                              cameraRollButton->layer()->cornerRadius());
    // One transition object is made on first use and kept; commitCameraRollPreview uses the same
    // one.
    if (!cameraRollTransition) cameraRollTransition = std::make_shared<CameraRollTransition>(weak);
    roll->setTransitioningDelegate(cameraRollTransition);
    roll->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
    roll->modalPresentationCapturesStatusBarAppearance = true;
    foundation::logMessage(foundation::LogLevel::Debug, "openCameraRoll");
    // The camera is paused in the completion, not before, so the preview stays live while the roll
    // is still coming in.
    present(roll, animated, [weak, stopsSession] {
        const auto self = weak.lock();
        if (!self) return;
        self->removeMagnifierIfPresent();
        // The timer stopped here is not resumed by setCameraPaused; detachCameraRoll starts the
        // one that fits the preview screen in use.
        if (self->histogramFeeds().isHistogramVisible && self->histogramFeeds().histogramUpdateTimer) self->histogramFeeds().histogramUpdateTimer->invalidate();
        self->volumeSnapPossible = false;
        ui::Application::shared()->setIdleTimerDisabled(false);
        self->setCameraPaused(true, true, stopsSession);
        self->addPreviewBlur();
    });
}

void MainViewController::requestPhotoLibraryAccess() {
    // The permissions screen is left to do its own asking while it is up.
    if (std::dynamic_pointer_cast<PermissionsVC>(presentedViewController())) return;
    const auto weak = weakSelf();
    photos::Library::shared()->requestAuthorization(photos::AccessLevel::readWrite, [weak](photos::AuthorizationStatus answer) {
        if (answer != photos::AuthorizationStatus::authorized) return;
        dispatch::Queue::main()->async([weak] {
            if (const auto self = weak.lock()) self->cameraRollButton->loadLastPhotoThumbnail();
        });
    });
}

void MainViewController::showCameraRollEmptyAlert() {
    ui::NotificationFeedbackGenerator generator;
    app::hapticError(generator);
    const auto alert = app::AlertVC::make(
        ui::Image::systemImage("photo"),
        resources::localizedString("No Photos or Videos", "Alert title displayed when Photo Library is empty."),
        resources::localizedString("Your Photo Library appears to be empty.",
                                   "Alert message displayed when Photo Library is empty."),
        resources::localizedString("OK", "Alert button title."), std::nullopt, 32, 12);
    alert->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
    alert->setTransitioningDelegate(alert);
    // The button needs no work of its own, and there is no second button because its title is
    // nullopt.
    alert->setButtonHandlers([] {}, {});
    present(alert, true);
}

void MainViewController::showPermissionsDeniedAlert() {
    ui::NotificationFeedbackGenerator generator;
    app::hapticError(generator);
    const auto alert = app::AlertVC::make(
        ui::Image::systemImage("photo"),
        resources::localizedString("Photos Access Denied", "Photos Access Denied alert title."),
        resources::localizedString("To allow Orvela to save and view photos, go to Privacy in System Settings.",
                                   "Alert message displayed when the user has denied access to Photos."),
        resources::localizedString("Settings", "Alert button title."),
        resources::localizedString("OK", "Alert button title."), 32, 16);
    presentSettingsPageAlert(*this, alert);
}

// Pausing and resuming mirror each other. keepsPreview disables the preview connection, so its
// last frame stays; keepsSession set to true is the case that stops the session, and false leaves
// it running. The resuming half reads neither flag.
void MainViewController::setCameraPaused(bool pause, bool keepsPreview, bool keepsSession) {
    const auto weak = weakSelf();
    if (pause) {
        if (const auto screen = activePreviewScreenView()) screen->setHidden(true);
        if (gpsLocationManager) {
            gpsLocationManager->stopUpdatingHeading();
            gpsLocationManager->stopUpdatingLocation();
        }
        endFocusTracking(true);
        if (levelGuide_->motionManager) levelGuide_->motionManager->stopDeviceMotionUpdates();
        // Loaded atomically once, so every step below works on the same renderer even if the
        // member is replaced meanwhile.
        const auto renderer = std::atomic_load(&metalObject);
        if (renderer) renderer->setShouldUpdate(false);
        // A disabled connection holds the last frame.
        if (const auto connection = previewView->videoPreviewLayer()->connection()) connection->setEnabled(!keepsPreview);
        if (renderer && renderer->metalView) renderer->metalView->setHidden(true);
        pauseControlCenterBackground();
        if (keepsSession) {
            // A countdown cannot end in a capture once the session stops: it ends now, as when
            // the application resigns active, rather than in a capture the camera refuses.
            if (selfTimer_->shootingModeTimerLabel) shutterButton->cancelTimer();
            // Stopping a session can block, so it is done on the session queue, as the start below
            // is. The controller is held weakly in case it goes away before the block runs.
            sessionQueue->async([weak] {
                const auto self = weak.lock();
                if (self && self->session->isRunning() && self->isSessionCurrentlyRunning) self->session->stopRunning();
            });
        }
        // Everything after this return is the resuming half.
        return;
    }
    if (const auto screen = activePreviewScreenView()) screen->setHidden(false);
    const auto renderer = std::atomic_load(&metalObject);
    if (renderer) {
        renderer->setShouldUpdate(true);
        if (renderer->metalView) renderer->metalView->setHidden(false);
    }
    // With a renderer the preview is drawn by its Metal view and the layer's connection stays
    // disabled; without one the layer itself has to show the picture, so the connection is
    // enabled.
    if (const auto connection = previewView->videoPreviewLayer()->connection()) connection->setEnabled(!renderer);
    sessionQueue->async([weak] {
        const auto self = weak.lock();
        // A pause that left the session running needs no start, and this test makes the resume
        // harmless in that case.
        if (self && !self->session->isRunning()) self->session->startRunning();
    });
    if (gpsLocationManager) {
        gpsLocationManager->startUpdatingLocation();
        gpsLocationManager->startUpdatingHeading();
    }
    if (levelGuide_->motionManager) startLevelMotionUpdates();
    resumeControlCenterBackground();
}

namespace main_view_controller_camera_roll {

// The roll leaves the camera: no delegates, out of the view tree, released.
void detachCameraRoll(MainViewController& camera, bool releaseView) {
    // A copy of the pointer, so the roll stays alive through the steps below even after the
    // controller's own reference is reset.
    if (const auto roll = camera.cameraRollVC) {
        roll->setDelegate(nullptr);
        roll->setDelegate2({});
        // viewIfLoaded avoids loading a view merely to remove it.
        if (const auto rollView = roll->viewIfLoaded()) rollView->removeFromSuperview();
        roll->removeFromParent();
        if (releaseView) roll->setView(nullptr);
    }
    camera.cameraRollVC.reset();
    // Opening the roll may have invalidated the histogram timer, so the timer of the current
    // preview screen is started again; other screens need none.
    switch (camera.activePreviewVC) {
        case ActivePreviewViewController::whiteBalanceVC: camera.startWhiteBalanceHistogramTimer(); break;
        case ActivePreviewViewController::exposureVC: camera.startIsoDurationHistogramTimer(); break;
        case ActivePreviewViewController::defaultVC: camera.startExposureHistogramTimer(); break;
        default: break;
    }
}

}  // namespace main_view_controller_camera_roll

// The completion runs once the roll is detached but before the thumbnail reload and the review
// request, so a caller's work there already finds cameraRollVC empty.
void MainViewController::closeCameraRoll(std::function<void()> completion) {
    main_view_controller_camera_roll::detachCameraRoll(*this, true);
    volumeSnapPossible = true;
    cameraRollPresenting = false;
    if (completion) completion();
    cameraRollButton->loadLastPhotoThumbnail();
    // The screen is kept awake while the camera shows; opening the roll had let the idle timer run
    // again.
    ui::Application::shared()->setIdleTimerDisabled(true);
    // The roll added the blur over the preview when it opened; the camera shows sharp again.
    removePreviewBlur(0.3);
    ui::ReviewController::requestReview();
}

// Differs from closeCameraRoll in leaving the roll's view loaded, reloading no thumbnail and
// requesting no review.
void MainViewController::finishInteractiveCameraRollClose() {
    main_view_controller_camera_roll::detachCameraRoll(*this, false);
    volumeSnapPossible = true;
    cameraRollPresenting = false;
    ui::Application::shared()->setIdleTimerDisabled(true);
    removePreviewBlur(0.3);
}

void MainViewController::cameraRollDidCloseByDrag() { finishInteractiveCameraRollClose(); }

// Undoes the zero alpha that commitCameraRollPreview gives the button.
void MainViewController::showCameraRollButton() {
    cameraRollButton->setAlpha(1);
    cameraRollButton->loadLastPhotoThumbnail();
}

void MainViewController::shrinkCameraView() { setCameraViewScale(0.95); }

void MainViewController::restoreCameraView() { setCameraViewScale(1.0); }

// Setting the transform replaces the whole of it, so the present rotation is read from the layer
// and built in again; a bare scale would turn the view upright. The scale is absolute: asking
// twice for 0.95 gives 0.95, not 0.9025. Only phones scale.
void MainViewController::setCameraViewScale(double scale) {
    if (!app::isPhone()) return;
    const double angle = view()->layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0);
    view()->setTransform(gfx::AffineTransform::rotation(angle).scaled(scale, scale));
}
