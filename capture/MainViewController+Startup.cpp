// The camera controller's appearance cycle: binding the preview to the session, turning the camera
// authorisation into a set-up result, starting and stopping the session and its observers, and
// laying the controls out for the form factor at every appearance.
#include "capture/MainViewController.h"

#include "camera_screen/CameraPicker.h"
#include "camera_screen/CameraRollButton.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/MaxResIndicator.h"
#include "camera_screen/NotchButton.h"
#include "camera_screen/ShutterButton.h"
#include "capture/SessionObservers.h"
#include "common/CurrentDevice.h"
#include "onboarding/CameraPermissionsDeniedVC.h"
#include "onboarding/PermissionsVC.h"
#include "common/OrientationMapping.h"
#include "platform/capture/AudioSession.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/KeyValueObservation.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/capture/Session.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/DebugLog.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/gfx/Bitmap.h"
#include "platform/layers/Layer.h"
#include "platform/layers/Transform3D.h"
#include "platform/location/Accuracy.h"
#include "platform/location/LocationManager.h"
#include "platform/resources/Localization.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"
#include "preview/PreviewView.h"
#include "platform/capture/KeyValueObservable.h"
#include "platform/foundation/Notification.h"
#include "platform/gfx/AffineTransform.h"

#include <cmath>

namespace main_view_controller_startup {

// The still orientation with the interface orientation's raw value.
capture::VideoOrientation stillOrientationFor(ui::InterfaceOrientation orientation) {
    // The raw value carries over unchecked, so the two enumerations must number their cases alike.
    // Both calls in viewDidAppear pass a landscape orientation: landscapeRight, raw 3, becomes the
    // still orientation with raw 3.
    return static_cast<capture::VideoOrientation>(static_cast<int>(orientation));
}

// A null view is skipped, so viewDidAppear can hand over controls that have not been built yet.
template <typename ViewType>
void redraw(const std::shared_ptr<ViewType>& view) {
    if (view) view->setNeedsDisplay();
}

}  // namespace main_view_controller_startup

// ---- Appearance hooks -------------------------------------------------------------------------

void MainViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The stored geotagging switch holds from the first photo of the process, not only from the
    // first return to the foreground: a photographer who switched it off gets no position in any
    // photo.
    readStoredGeoLocationOn();

    // The layer is bound before the session is configured and whatever the authorisation says, so
    // the preview needs no further binding here once the session starts.
    const auto previewLayer = previewView->videoPreviewLayer();
    previewLayer->setSession(session);
    previewLayer->setVideoGravity(capture::VideoGravity::resizeAspectFill);

    // The result stored here steers the later hooks: viewWillAppear picks its path from it and
    // viewWillDisappear decides from it what to undo. Statuses without a case of their own, such
    // as a refusal, end up as notAuthorized.
    switch (capture::Authorization::authorizationStatus(capture::MediaType::video)) {
        // No configuration is queued on this path. The camera question has not been answered yet,
        // and viewWillAppear puts up the permissions screen instead.
        case capture::AuthorizationStatus::notDetermined: setupResult = SessionSetupResult::firstLaunch; break;
        case capture::AuthorizationStatus::authorized: {
            // Success is assumed before the configuration has run, which is why viewWillAppear
            // checks the result again on the session queue. Its block is queued after the one
            // below, so it sees the outcome as long as that queue runs its blocks in order.
            setupResult = SessionSetupResult::success;
            // The view set-up reads the camera that the configuration chooses, so it is queued
            // from the session queue once the configuration is done: the two cannot overlap.
            // The audio session is there before the application first becomes active, whichever
            // queue runs first.
            makeAudioSession();
            // The queued blocks hold the controller weakly, so waiting work does not keep it
            // alive; a block that finds it gone does nothing.
            std::weak_ptr<MainViewController> weak = weakSelf();
            sessionQueue->async([weak] {
                const auto self = weak.lock();
                if (!self) return;
                self->configureSession();
                // Without a camera the view set-up is not queued, so the controls that depend on
                // it may stay unbuilt. The null checks in viewDidAppear matter for this case, and
                // also when the view appears before the set-up has had its turn.
                if (!self->videoDevice) return;
                dispatch::Queue::main()->async([weak] {
                    if (const auto controller = weak.lock()) controller->setupViews();
                });
            });
            break;
        }
        default: setupResult = SessionSetupResult::notAuthorized; break;
    }
}

void MainViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    std::weak_ptr<MainViewController> weak = weakSelf();

    switch (setupResult) {
        case SessionSetupResult::success:
            // Starting a session blocks the calling thread until it is up or has failed, so it is
            // done on the session queue and the main queue stays free for the appearance.
            sessionQueue->async([weak] {
                const auto self = weak.lock();
                if (!self) return;
                // A configuration that failed after this hook read the result starts nothing; it
                // is reported like one that failed before.
                if (self->setupResult != SessionSetupResult::success) {
                    if (self->setupResult == SessionSetupResult::configurationFailed) {
                        dispatch::Queue::main()->async([weak] {
                            if (const auto controller = weak.lock()) controller->showConfigurationFailedAlert();
                        });
                    }
                    return;
                }
                // The observers go in before the start, so that the notifications for a started
                // session or a runtime error already have a handler when the session posts them.
                self->addObservers();
                self->session->startRunning();
                // The state is read back from the session rather than assumed, because a start can
                // fail without returning an error.
                self->isSessionRunning = self->session->isRunning();
                // Location work goes back to the main queue, where the first-launch path also
                // creates and sets up the same manager. It is queued after the start attempt,
                // whether or not the session came up.
                dispatch::Queue::main()->async([weak] {
                    if (const auto controller = weak.lock()) controller->startLocationUpdates();
                });
            });
            break;
        case SessionSetupResult::firstLaunch:
            // The controls must not react while the permission questions are on screen. If access
            // is refused, showCameraPermissionsDenied switches the container on again.
            controlCenterContainerView->setUserInteractionEnabled(false);
            // The screen is presented on a later turn of the main queue, when this hook has
            // returned. The controller is locked once for the whole block, so it stays alive until
            // the presentation and the location manager are set up.
            dispatch::Queue::main()->async([weak] {
                const auto self = weak.lock();
                if (!self) return;
                self->permissionsVC = std::make_shared<PermissionsVC>();
                self->permissionsVC->setDelegate(std::static_pointer_cast<PermissionsVCDelegate>(self));
                // This style leaves the camera view in place beneath the questions instead of
                // removing it, as a full-screen presentation would.
                self->permissionsVC->setModalPresentationStyle(ui::ModalPresentationStyle::overCurrentContext);
                self->present(self->permissionsVC, false);
                // A manager created here is reused by startLocationUpdates, which sets filters
                // just on a manager it makes itself. The wider filters below therefore stay unless
                // other code changes them: a walk of 5 metres passes a filter of 2.0 but not one
                // of 10.0.
                if (!self->gpsLocationManager) {
                    self->gpsLocationManager = location::LocationManager::make();
                    self->gpsLocationManager->setDelegate(self->gpsLocationManagerDelegate());
                    self->gpsLocationManager->setDesiredAccuracy(location::accuracy::best);
                    self->gpsLocationManager->setDistanceFilter(10.0);
                    self->gpsLocationManager->setHeadingFilter(45.0);
                }
                // The permissions screen gets the controller's own manager, so the location
                // question and the later updates go through one object with one delegate.
                self->permissionsVC->setLocationManager(self->gpsLocationManager);
            });
            break;
        // This path runs directly, without waiting for the window, because the denied screen is
        // added as a child view controller and not presented.
        case SessionSetupResult::notAuthorized: showCameraPermissionsDenied(); break;
        case SessionSetupResult::configurationFailed:
            // Presented once the view is in its window: a presentation from a view still on its
            // way in would be lost.
            dispatch::Queue::main()->async([weak] {
                if (const auto self = weak.lock()) self->showConfigurationFailedAlert();
            });
            break;
    }
}

// Must run on the main queue; both callers in viewWillAppear queue it there. The stored result is
// left as it is, so a later appearance with the same result shows the alert again. The second
// argument of each localised string is a note for translators and is not shown.
void MainViewController::showConfigurationFailedAlert() {
    const auto alert = ui::AlertController::make(
        "Orvela",
        resources::localizedString("Unable to capture media at this time. Please try again.",
                                   "Alert message displayed when something goes wrong during capture session "
                                   "configuration."),
        ui::AlertController::Style::alert);
    // The button has no handler: pressing it closes the alert and neither retries the
    // configuration nor starts the session.
    alert->addAction(
        ui::AlertAction::make(resources::localizedString("OK", "Alert button title."), ui::AlertAction::Style::cancel));
    present(alert, true);
}

// Turns the controls to match the window's orientation and records the orientation for stills.
// Tablets take the first branch in every orientation, phones the second in landscape alone. A
// phone in portrait passes both by, so its controls and stillImageOrientation keep what they had.
void MainViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    foundation::logDebug("viewDidAppear");

    const auto orientation = orientation_mapping::firstWindowOrientation();

    if (!app::isPhone()) {
        // One angle serves all the tablet controls, so they turn together. It comes from the
        // mapping helper and not from the orientation read above, which is used further down for
        // the panel's place and the still orientation.
        const double quarter = orientation_mapping::tabletControlsAngle();
        for (const auto& button : {flashModeButton, quickSettingsButton, focusButton, exposureButton, whiteBalanceButton})
            turnView(button, quarter);
        turnView(shutterButton, quarter);
        turnView(cameraRollButton, quarter);
        turnView(cameraPicker, quarter);
        // On a tablet the picker is turned as a view and is also told the angle. The phone branch
        // passes it the angle alone.
        if (cameraPicker) cameraPicker->setRotationAngle(quarter);
        // The turned controls are asked to draw again after the angle is in place. The quick
        // settings button is turned above but is not part of this list.
        for (const auto& button : {flashModeButton, focusButton, exposureButton,
                                   whiteBalanceButton}) main_view_controller_startup::redraw(button);
        main_view_controller_startup::redraw(shutterButton);
        main_view_controller_startup::redraw(cameraRollButton);
        main_view_controller_startup::redraw(cameraPicker);

        placeTabletControlCenter(orientation, 0);
        // Upside down is named explicitly, while the landscape cases go through the raw value:
        // landscapeLeft, raw 4, gives the still orientation with raw 4. Portrait and an unknown
        // orientation fall to the default and leave the previous value standing.
        switch (orientation) {
            case ui::InterfaceOrientation::portraitUpsideDown:
                stillImageOrientation = capture::VideoOrientation::portraitUpsideDown;
                break;
            case ui::InterfaceOrientation::landscapeRight:
            case ui::InterfaceOrientation::landscapeLeft:
                stillImageOrientation = main_view_controller_startup::stillOrientationFor(orientation);
                break;
            default: break;
        }
    } else if (orientation == ui::InterfaceOrientation::landscapeLeft ||
               orientation == ui::InterfaceOrientation::landscapeRight) {
        // Raw 3 (home button on the left) turns the controls a quarter turn one way, raw 4 the other.
        const double angle = orientation_mapping::screenAngleOrZero(orientation);
        // The enclosing condition admits the two landscape values alone, so the raw-value
        // conversion cannot meet an unknown orientation here.
        stillImageOrientation = main_view_controller_startup::stillOrientationFor(orientation);
        for (const auto& button : {flashModeButton, focusButton, exposureButton, whiteBalanceButton})
            turnView(button, angle);
        turnView(shutterButton, angle);
        turnView(cameraRollButton, angle);
        turnView(leftNotchedIcon, angle);
        turnView(rightNotchedIcon, angle);
        if (cameraPicker) cameraPicker->setRotationAngle(angle);
        // The axis (0, 0, 1) points out of the screen, so the indicator turns flat in its own
        // plane. The angle is in radians: a quarter turn is about 1.571.
        if (maxResIndicator) maxResIndicator->setTransform(layers::Transform3D::rotation(angle, 0, 0, 1));
        for (const auto& button : {flashModeButton, focusButton, exposureButton,
                                   whiteBalanceButton}) main_view_controller_startup::redraw(button);
        main_view_controller_startup::redraw(shutterButton);
        main_view_controller_startup::redraw(cameraRollButton);
    }

    if (isNotchedPhone) {
        // The panel's mask (no picture of its own yet) under the buttons, and a light backing that
        // the background strip of the latest frame replaces.
        const auto mask = std::make_shared<layers::Layer>();
        // A picture given to this layer later is stretched to the panel's full bounds, whatever
        // its own proportions.
        mask->setContentsGravity(layers::ContentsGravity::resize);
        mask->setFrame(controlCenterContainerView->bounds());
        const auto& containerLayer = controlCenterContainerView->layer();
        // The layer goes below the content view's layer, because anything above it would cover the
        // buttons.
        containerLayer->insertSublayerBelow(mask, controlCenterContainerView->contentView()->layer());
        // One pixel is enough: a layer stretches its contents over its bounds by default, so the
        // whole panel takes this colour. The value 102 of 255 is 40 percent grey, and alpha 255
        // makes it opaque.
        gfx::Bitmap backing(1, 1, 1.0);
        backing.setPixel(0, 0, gfx::RGBA8{102, 102, 102, 255});
        containerLayer->setContents(std::move(backing));
        // Comes last, so that a strip from the latest frame is not overwritten by the plain
        // backing set just above.
        refreshControlCenterBackground();
    }
}

// Undoes what viewWillAppear started, on the same queue, so that with blocks run in order a stop
// cannot overtake a start still waiting there. A first launch or a failed configuration has
// registered no observers in viewWillAppear, and nothing is done for it.
void MainViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    std::weak_ptr<MainViewController> weak = weakSelf();
    sessionQueue->async([weak] {
        const auto self = weak.lock();
        if (!self) return;
        if (self->setupResult == SessionSetupResult::success) {
            // The session stops while the observers are still registered, so sessionDidStop has
            // its registration in place during the stop. Removing them first would lose that
            // report.
            self->session->stopRunning();
            self->isSessionRunning = self->session->isRunning();
            self->removeObservers();
        } else if (self->setupResult == SessionSetupResult::notAuthorized) {
            self->removeNotificationObservers();
        }
    });
}

// ---- Observers --------------------------------------------------------------------------------

void MainViewController::addObservers() {
    // The handlers hold the controller weakly: reports can arrive while it goes away.
    std::weak_ptr<MainViewController> weak = weakSelf();
    // Both lists grow with each call and nothing here checks for earlier entries. Each call
    // therefore needs a matching removeObservers before the next one, or a single change would
    // reach its handler twice.
    auto& observations = sessionObservers_->keyValueObservations;
    // The two helpers differ in the handler they take: this one passes the change on, the other
    // drops it for handlers without a parameter. Both keep the returned observation in the list,
    // which removeObservers needs to end it.
    const auto observeDevice = [&](capture::KeyValueObservable& object, const char* keyPath, unsigned options,
                                   void (MainViewController::*handler)(const capture::KeyValueChange&)) {
        observations.push_back(object.observe(keyPath, options, [weak, handler](const capture::KeyValueChange& c) {
            if (const auto self = weak.lock()) ((*self).*handler)(c);
        }));
    };
    const auto observePlain = [&](capture::KeyValueObservable& object, const char* keyPath, unsigned options,
                                  void (MainViewController::*handler)()) {
        observations.push_back(object.observe(keyPath, options, [weak, handler](const capture::KeyValueChange&) {
            if (const auto self = weak.lock()) ((*self).*handler)();
        }));
    };

    // The device, the photo output and the audio session are each observed if present, so a
    // missing one costs its own reports and leaves the rest working.
    if (videoDevice) {
        auto& device = *videoDevice;
        // With no options the change carries neither the old nor the new value; it says that the
        // mode moved, and the current mode has to be read from the device. The observations with
        // the new option bring the value along.
        observeDevice(device, "focusMode", capture::keyValueObservingNone, &MainViewController::focusModeChanged);
        observePlain(device, "lensPosition", capture::keyValueObservingNew, &MainViewController::lensPositionChanged);
        observeDevice(device, "exposureMode", capture::keyValueObservingNone, &MainViewController::exposureModeChanged);
        observePlain(device, "exposureDuration", capture::keyValueObservingNew,
                     &MainViewController::exposureDurationChanged);
        observePlain(device, "ISO", capture::keyValueObservingNew, &MainViewController::isoChanged);
        observeDevice(device, "exposureTargetOffset", capture::keyValueObservingNew,
                      &MainViewController::exposureTargetOffsetChanged);
        observeDevice(device, "whiteBalanceMode", capture::keyValueObservingNone,
                      &MainViewController::whiteBalanceModeChanged);
        observeDevice(device, "deviceWhiteBalanceGains", capture::keyValueObservingNone,
                      &MainViewController::whiteBalanceGainsChanged);
    }
    if (photoOutput)
        observeDevice(*photoOutput, "isFlashScene", capture::keyValueObservingNew, &MainViewController::flashSceneChanged);
    // Both options are combined so that the change carries the volume before and after, from which
    // a handler can tell the direction.
    if (audioSession)
        observeDevice(*audioSession, "outputVolume", capture::keyValueObservingNew | capture::keyValueObservingOld,
                      &MainViewController::outputVolumeChanged);

    const auto center = foundation::NotificationCenter::defaultCenter();
    // Turns a member function into a notification handler that locks the controller for the length
    // of the call and drops the notification if the controller is gone.
    const auto forward = [weak](void (MainViewController::*handler)(const foundation::Notification&)) {
        return [weak, handler](const foundation::Notification& n) {
            if (const auto self = weak.lock()) ((*self).*handler)(n);
        };
    };
    // The sender is taken from the input and not from videoDevice, so the subject-area reports are
    // tied to the camera that the input was made for. Without an input the observer is registered
    // with no sender and hears the notification from whichever device posts it.
    const auto inputDevice = videoDeviceInput ? videoDeviceInput->device() : nullptr;
    auto& notificationObservers = sessionObservers_->notificationObservers;
    if (inputDevice)
        notificationObservers.push_back(center->addObserver(capture::Device::subjectAreaDidChangeNotification, inputDevice,
                                                            forward(&MainViewController::subjectAreaDidChange)));
    else
        notificationObservers.push_back(center->addObserver(capture::Device::subjectAreaDidChangeNotification,
                                                            forward(&MainViewController::subjectAreaDidChange)));
    // Passing the session as sender limits this observer and the four after it to this
    // controller's session; another session's notifications do not reach the handlers.
    notificationObservers.push_back(center->addObserver(capture::Session::runtimeErrorNotification, session,
                                                        forward(&MainViewController::sessionRuntimeError)));
    notificationObservers.push_back(center->addObserver(capture::Session::didStartRunningNotification, session,
                                                        forward(&MainViewController::sessionDidStart)));
    notificationObservers.push_back(center->addObserver(capture::Session::didStopRunningNotification, session,
                                                        forward(&MainViewController::sessionDidStop)));
    notificationObservers.push_back(center->addObserver(capture::Session::wasInterruptedNotification, session,
                                                        forward(&MainViewController::sessionWasInterrupted)));
    notificationObservers.push_back(center->addObserver(capture::Session::interruptionEndedNotification, session,
                                                        forward(&MainViewController::sessionInterruptionEnded)));
    // No sender is given here, so the interruption is heard even when this controller's audio
    // session is null.
    notificationObservers.push_back(center->addObserver(capture::AudioSession::interruptionNotification,
                                                        forward(&MainViewController::audioSessionInterruptedWithNotification)));
}

// Kept apart from removeObservers because the denied path in viewWillDisappear calls it alone. The
// tokens are handed back before the list is cleared, since they are what the centre needs to find
// the registrations. A second call finds an empty list and does nothing.
void MainViewController::removeNotificationObservers() {
    const auto center = foundation::NotificationCenter::defaultCenter();
    for (const auto& token : sessionObservers_->notificationObservers) center->removeObserver(token);
    sessionObservers_->notificationObservers.clear();
}

void MainViewController::removeObservers() {
    removeNotificationObservers();
    // The list holds the observations under another type, and the cast back is not checked at run
    // time, so nothing but a KeyValueObservation may be put into it. Empty entries are skipped.
    // Invalidating comes before clearing, so the reports end here and do not depend on when the
    // last reference goes.
    for (const auto& observation : sessionObservers_->keyValueObservations)
        if (observation) std::static_pointer_cast<capture::KeyValueObservation>(observation)->invalidate();
    sessionObservers_->keyValueObservations.clear();
}

// ---- Location and the denied screen -----------------------------------------------------------

void MainViewController::startLocationUpdates() {
    // Runs after each start attempt, so an existing manager is kept with its settings and just
    // asked to start again. A new one reports after 2 metres of movement or a heading change of 20
    // degrees.
    if (!gpsLocationManager) {
        gpsLocationManager = location::LocationManager::make();
        gpsLocationManager->setDelegate(gpsLocationManagerDelegate());
        gpsLocationManager->setDesiredAccuracy(location::accuracy::best);
        gpsLocationManager->setDistanceFilter(2.0);
        gpsLocationManager->setHeadingFilter(20.0);
    }
    // The request returns before the user has answered, so the two start calls follow without
    // waiting; a refusal reaches the manager's delegate and not this method.
    gpsLocationManager->requestWhenInUseAuthorization();
    gpsLocationManager->startUpdatingLocation();
    gpsLocationManager->startUpdatingHeading();
}

void MainViewController::showCameraPermissionsDenied() {
    // The capture controls stay visible but faint and dead, while quick settings disappears
    // completely. The camera roll button is left alone because it still works without a camera.
    // Apart from the picker, the controls are used without a null check, so they must exist by
    // now.
    for (const auto& button : {flashModeButton, focusButton, exposureButton, whiteBalanceButton}) {
        button->setUserInteractionEnabled(false);
        button->setAlpha(0.1);
    }
    shutterButton->setUserInteractionEnabled(false);
    shutterButton->setAlpha(0.1);
    if (cameraPicker) {
        cameraPicker->setUserInteractionEnabled(false);
        cameraPicker->setAlpha(0.1);
    }
    quickSettingsButton->setUserInteractionEnabled(false);
    quickSettingsButton->setAlpha(0);

    cameraPermissionsDeniedVC = std::make_shared<CameraPermissionsDeniedVC>(
        resources::localizedString("Camera Access Denied", "Camera access permission title."),
        resources::localizedString("Orvela requires access to camera in order to take photos.",
                                   "Camera access denied description."),
        resources::localizedString("PRIVACY SETTINGS", "Privacy settings button title."));
    // The order follows view controller containment: the child is added first, then its view
    // enters the hierarchy, and didMove closes the sequence once the layout is in place.
    addChild(cameraPermissionsDeniedVC);
    const auto deniedView = cameraPermissionsDeniedVC->view();
    deniedView->setFrame(previewContainerView->bounds());
    previewContainerView->addSubview(deniedView);
    // The container may not be laid out yet at appearance: the screen keeps to its edges.
    deniedView->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The constraints are activated after addSubview because both views must share an ancestor by
    // then; activating them earlier would raise an exception. Four edges fix position and size, so
    // the frame set above is just a starting value.
    ui::LayoutConstraint::activate({
        deniedView->topAnchor().constraintEqualTo(previewContainerView->topAnchor()),
        deniedView->leftAnchor().constraintEqualTo(previewContainerView->leftAnchor()),
        deniedView->rightAnchor().constraintEqualTo(previewContainerView->rightAnchor()),
        deniedView->bottomAnchor().constraintEqualTo(previewContainerView->bottomAnchor()),
    });
    cameraPermissionsDeniedVC->didMove(sharedThis());
    // Records that the preview area now shows the denied screen, so code that asks which preview
    // is active gets the right answer.
    activePreviewVC = ActivePreviewViewController::cameraPermissionsDenied;
    cameraRollButton->setDelegate(weakSelf());
    // A first launch switched the controls' container off while its questions were up; refused,
    // no capture will give it back, and the camera roll inside it must still open.
    if (controlCenterContainerView) controlCenterContainerView->setUserInteractionEnabled(true);
    // A request that launched the application switched touches off on the root view, and only
    // its routing, once the session runs, gives them back. Without camera access no session runs
    // and the request stays parked for a later launch, so the screen gives touches back itself:
    // otherwise its privacy settings button and the camera roll could not be pressed. It does so
    // on the next turn of the main queue, after the launch that may be showing it has finished.
    dispatch::Queue::main()->async([weak = weakSelf()] {
        const auto self = weak.lock();
        // The root is reached through the parent, which is null if the controller has gone or has
        // been taken out of its container; touches are then left as they are.
        if (const auto root = self ? self->parent() : nullptr) root->view()->setUserInteractionEnabled(true);
    });
}
