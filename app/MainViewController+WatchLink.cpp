// The link to the companion watch app: the camera controller as the delegate of the watch session.
// It tells the watch that the camera is ready, answers whether it is, takes a photo when asked
// and the camera is free, and hands crown turns to the open manual screen; a turn that no screen
// can take goes back to the watch as "crownDidHitEdge".
//
// The session calls in on its own queue. Every decision that reads the controller's fields (which
// screen is open, whether the camera is free) is taken in one block on the main queue, where
// those fields are written, and the capture reply goes from there.
#include "capture/MainViewController.h"

#include "common/ExternalRequestTable.h"
#include "camera_screen/ShutterButton.h"
#include "manual_screens/ExposureScreenVC.h"
#include "manual_screens/FocusScreenVC.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "platform/capture/Device.h"
#include "platform/dispatch/Queue.h"
#include "platform/ui/View.h"
#include "platform/watch/Session.h"

namespace main_view_controller_watch_link {

constexpr const char* kReadyContextKey = "iPhoneAppReady";
constexpr const char* kCrownRotatedKey = "crownRotated";
constexpr const char* kCrownDidHitEdgeKey = "crownDidHitEdge";
constexpr const char* kIsReadyKey = "isiPhoneAppReady";
constexpr const char* kCaptureSucceededKey = "captureSucessfull";

// Publishes that the camera is ready, only while the session is activated and the watch app is
// installed. A failure to publish is dropped.
void publishReady(const std::shared_ptr<watch::Session>& session, watch::ActivationState state) {
    if (!session || state != watch::ActivationState::activated || !session->isWatchAppInstalled()) return;
    (void)session->updateApplicationContext({{kReadyContextKey, true}});
}

// Whether the camera lets the screen's control be set by hand; without a camera none can.
bool supportsCustomLensPosition(const std::shared_ptr<capture::Device>& device) {
    return device && device->isLockingFocusWithCustomLensPositionSupported();
}
bool supportsCustomWhiteBalanceGains(const std::shared_ptr<capture::Device>& device) {
    return device && device->isLockingWhiteBalanceWithCustomDeviceGainsSupported();
}
bool supportsCustomExposure(const std::shared_ptr<capture::Device>& device) {
    return device && device->isExposureModeSupported(capture::ExposureMode::custom);
}

// The manual screens' crown operations: a turn that reaches a screen moves its ruler.
void adjustBias(ExposureScreenVC& screen, double delta) { screen.adjustBias(delta); }
void adjustDuration(IsoDurationScreenVC& screen, double delta) { screen.adjustDuration(delta); }
void adjustLensPosition(FocusScreenVC& screen, double delta) { screen.adjustLensPosition(delta); }
void adjustTemperature(WhiteBalanceScreenVC& screen, double delta) { screen.adjustTemperature(delta); }

// One crown turn, on the main queue: to the screen that the open manual screen names.
void takeCrownTurn(MainViewController& camera, double delta) {
    switch (camera.activePreviewVC) {
        case ActivePreviewViewController::defaultVC: camera.forwardCrownDeltaToExposureScreen(delta); break;
        case ActivePreviewViewController::focusVC: {
            const auto screen = camera.focusScreenVC;
            camera.forwardCrownDelta(delta, supportsCustomLensPosition(camera.videoDevice), screen,
                                     [screen](double d) { adjustLensPosition(*screen, d); });
            break;
        }
        case ActivePreviewViewController::exposureVC: camera.forwardCrownDeltaToIsoDurationScreen(delta); break;
        case ActivePreviewViewController::whiteBalanceVC: {
            const auto screen = camera.activeWhiteBalanceScreen();
            camera.forwardCrownDelta(delta, supportsCustomWhiteBalanceGains(camera.videoDevice), screen,
                                     [screen](double d) { adjustTemperature(*screen, d); });
            break;
        }
        case ActivePreviewViewController::none:
        case ActivePreviewViewController::cameraPermissionsDenied: camera.sendCrownDidHitEdge(); break;
    }
}

}  // namespace main_view_controller_watch_link

void MainViewController::sessionActivationDidCompleteWith(const std::shared_ptr<watch::Session>& activatedSession,
                                                          watch::ActivationState activationState,
                                                          const std::optional<std::string>& /*error*/) {
    main_view_controller_watch_link::publishReady(activatedSession, activationState);
}

void MainViewController::sessionDidBecomeInactive(const std::shared_ptr<watch::Session>& /*session*/) {}

void MainViewController::sessionDidDeactivate(const std::shared_ptr<watch::Session>& /*session*/) {}

void MainViewController::sessionDidReceiveMessage(const std::shared_ptr<watch::Session>& /*session*/,
                                                  const foundation::ValueDictionary& message) {
    const auto* entry = message.find(main_view_controller_watch_link::kCrownRotatedKey);
    if (!entry) return;
    const auto delta = entry->doubleValue();
    if (!delta) return;
    const auto self = weakSelf().lock();
    dispatch::Queue::main()->async([self,
                                   delta = *delta] { main_view_controller_watch_link::takeCrownTurn(*self, delta); });
}

void MainViewController::sessionDidReceiveMessage(const std::shared_ptr<watch::Session>& /*session*/,
                                                  const foundation::ValueDictionary& message,
                                                  watch::ReplyHandler replyHandler) {
    if (const auto* ready = message.find(main_view_controller_watch_link::kIsReadyKey); ready && ready->boolValue()) {
        replyHandler({{main_view_controller_watch_link::kIsReadyKey, true}});
        return;
    }
    const auto* capture = message.find(app::ExternalRequestTable::capturePhotoActivityType);
    if (!capture || !capture->boolValue()) return;
    const auto self = weakSelf().lock();
    dispatch::Queue::main()->async([self, replyHandler = std::move(replyHandler)] {
        const bool free = self->isCameraFree();
        replyHandler({{main_view_controller_watch_link::kCaptureSucceededKey, free}});
        if (free) self->shutterButton->triggerShutter();
    });
}

void MainViewController::sendWatchApplicationContext() {
    if (watchSession) main_view_controller_watch_link::publishReady(watchSession,
        watchSession->activationState());
}

bool MainViewController::isCameraFree() const {
    return volumeSnapPossible && !cameraRollVC && !shootingModeVC && !onboardingVC && settingsVC.expired() &&
           !controlCenterPopup;
}

void MainViewController::sendCrownDidHitEdge() {
    if (!watchSession) return;
    watchSession->sendMessage({{main_view_controller_watch_link::kCrownDidHitEdgeKey, true}}, {},
                              [](const std::string&) {});
}

void MainViewController::forwardCrownDeltaToExposureScreen(double delta) {
    const auto screen = exposureScreenVC;
    forwardCrownDelta(delta, true, screen,
                      [screen](double d) { main_view_controller_watch_link::adjustBias(*screen,
                          d); });
}

void MainViewController::forwardCrownDeltaToIsoDurationScreen(double delta) {
    const auto screen = isoDurationScreenVC;
    forwardCrownDelta(delta, main_view_controller_watch_link::supportsCustomExposure(videoDevice),
                      screen,
                      [screen](double d) { main_view_controller_watch_link::adjustDuration(*screen,
                          d); });
}

void MainViewController::forwardCrownDelta(double delta, bool ifSupported,
                                           const std::shared_ptr<ui::ViewController>& screen,
                                           const std::function<void(double)>& adjust) {
    const auto view = screen ? screen->viewIfLoaded() : nullptr;
    if (ifSupported && view && !view->isHidden() && adjust) {
        adjust(delta);
    } else {
        sendCrownDidHitEdge();
    }
}
