#pragma once
// The application's one camera controller and the hub of the system. The root controller makes
// exactly one while it is itself being made and keeps it for the life of the process.
//
// The class is declared here once; its parts are defined in the folders of the subsystems that
// own them, in files named after the class and the part (MainViewController+ViewTree.cpp ...).
// Fields are public: the other parts, the router and the watch link read and write them.

#include "camera_screen/CameraPickerDelegate.h"
#include "camera_screen/CameraRollButtonDelegate.h"
#include "camera_screen/ControlCenterButtonDelegate.h"
#include "camera_screen/ShutterButtonDelegate.h"
#include "capture/ActivePreviewViewController.h"
#include "capture/SessionSetupResult.h"
#include "capture/TelephotoPower.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/capture/FlashMode.h"
#include "platform/capture/KeyValueObservable.h"
#include "platform/capture/VideoOrientation.h"
#include "platform/foundation/Notification.h"
#include "platform/foundation/ObserverToken.h"
#include "platform/foundation/ValueDictionary.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/ViewController.h"
#include "platform/watch/SessionDelegate.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The controls, screens and overlays the controller holds.
class CameraPicker;
class CameraPermissionsDeniedVC;
class CameraRollButton;
class CameraRollVC;
class ControlCenterButton;
class ControlCenterPopup;
class ControlStripView;
class DefaultScreenVC;
class ExposureScreenVC;
class FocusScreenVC;
class IsoDurationScreenVC;
class LevelOverlay;
class MaxResIndicator;
class MetalObject;
class NotchButton;
class ObjectTracker;
class OnboardingViewController;
class PermissionsVC;
class PreviewScreenButton;
class PreviewView;
class SettingsNC;
class ShootingModeVC;
class ShutterButton;
class WhiteBalanceScreenVC;

namespace capture {
class AudioSession;
class VolumeView;
class Device;
class DeviceInput;
class DepthDataOutput;
class PhotoCaptureDelegate;
class PhotoOutput;
class Session;
class VideoDataOutput;
}  // namespace capture
namespace defaults {
class UserDefaults;
}
namespace dispatch {
class Queue;
class Timer;
}  // namespace dispatch
namespace imaging {
class ColorSpace;
class Context;
class Image;
}  // namespace imaging
namespace layers {
class Layer;
class ShapeLayer;
}  // namespace layers
namespace location {
class LocationManager;
}
namespace motion {
class MotionManager;
}
namespace ui {
class AttachmentBehavior;
class DynamicAnimator;
class DynamicItemBehavior;
class Interaction;
class Label;
class LayoutConstraint;
class LongPressGestureRecognizer;
class PanGestureRecognizer;
class PropertyAnimator;
class StackView;
class TapGestureRecognizer;
class View;
class VisualEffectView;
}  // namespace ui
namespace watch {
class Session;
}

class MainViewController : public ui::ViewController,
                           public ShutterButtonDelegate,
                           public CameraPickerDelegate,
                           public CameraRollButtonDelegate,
                           public ControlCenterButtonDelegate,
                           public watch::SessionDelegate {
public:
    MainViewController();
    ~MainViewController() override;
    MainViewController(const MainViewController&) = delete;
    MainViewController& operator=(const MainViewController&) = delete;

    // ---- Fields, in declaration order ------------------------------------------------------
    // Orientation the capture requests give the photo connection.
    capture::VideoOrientation stillImageOrientation = capture::VideoOrientation::portrait;
    std::shared_ptr<PreviewView> previewView;
    // Transparent host of the overlays above the preview.
    std::shared_ptr<ui::View> previewContainerView;
    // The control centre's panel and the view holding its buttons.
    std::shared_ptr<ui::VisualEffectView> controlCenterContainerView;
    std::shared_ptr<ui::View> controlCenterView;
    // Phones: the row of five control-centre buttons, and camera roll, shutter and lens picker.
    std::shared_ptr<ui::StackView> controlCenterMiddleStackView;
    std::shared_ptr<ui::StackView> controlCenterBottomStackView;
    std::shared_ptr<ControlStripView> controlStripView;
    std::shared_ptr<ShutterButton> shutterButton;
    std::shared_ptr<ControlCenterButton> focusButton;
    std::shared_ptr<ControlCenterButton> exposureButton;
    std::shared_ptr<ControlCenterButton> whiteBalanceButton;
    std::shared_ptr<ControlCenterButton> flashModeButton;
    std::shared_ptr<CameraRollButton> cameraRollButton;
    std::shared_ptr<ControlCenterButton> quickSettingsButton;
    std::shared_ptr<CameraPicker> cameraPicker;
    std::shared_ptr<NotchButton> leftNotchedIcon;
    std::shared_ptr<NotchButton> rightNotchedIcon;
    std::shared_ptr<MaxResIndicator> maxResIndicator;
    // The quick-settings drawer's buttons.
    std::shared_ptr<PreviewScreenButton> closeButton;
    std::shared_ptr<PreviewScreenButton> settingsButton;
    std::shared_ptr<PreviewScreenButton> showLabelButton;
    std::shared_ptr<ui::LayoutConstraint> previewContainerTopConstraint;
    std::shared_ptr<ui::LayoutConstraint> previewViewTopConstraint;
    // Phones: the gap between the preview and the control centre.
    std::shared_ptr<ui::LayoutConstraint> previewViewBottomConstraint;
    // Tablets: the panel's centre, width and height.
    std::shared_ptr<ui::LayoutConstraint> controlCenterMidXConstraint;
    std::shared_ptr<ui::LayoutConstraint> controlCenterMidYConstraint;
    std::shared_ptr<ui::LayoutConstraint> controlCenterWidthConstraint;
    std::shared_ptr<ui::LayoutConstraint> controlCenterHeightConstraint;
    double controlCenterMidOffsetIpad = 0;
    // Phones: the top of the button row and the bottom of the shutter row.
    std::shared_ptr<ui::LayoutConstraint> centerStackYConstraint;
    std::shared_ptr<ui::LayoutConstraint> shutterButtonBottomConstraint;
    std::shared_ptr<ControlCenterPopup> controlCenterPopup;
    float torchLevel = 1.0f;
    std::shared_ptr<ui::PanGestureRecognizer> quickSettingsPanGesture;
    std::shared_ptr<ui::PropertyAnimator> quickSettingsAnimator;
    // Never assigned.
    std::shared_ptr<DefaultScreenVC> defaultScreenVC;
    std::shared_ptr<FocusScreenVC> focusScreenVC;
    std::shared_ptr<ExposureScreenVC> exposureScreenVC;
    std::shared_ptr<IsoDurationScreenVC> isoDurationScreenVC;
    std::shared_ptr<WhiteBalanceScreenVC> whiteBalanceScreenVC;
    ActivePreviewViewController activePreviewVC = ActivePreviewViewController::none;
    std::shared_ptr<PermissionsVC> permissionsVC;
    std::shared_ptr<CameraPermissionsDeniedVC> cameraPermissionsDeniedVC;
    // Device traits, settled by the view construction.
    bool isNotchedPhone = false;
    bool isSecondTelephotoAvailable = false;
    // The zoom factor at which the current camera was chosen.
    double nativeZoomFactor = 1.0;
    // The wide camera takes photos wider than 8000 pixels.
    bool isUltraResolutionCapable = false;
    // Phones: the largest safe-area inset of the window.
    double topSafeArea = 0;
    std::shared_ptr<layers::ShapeLayer> gridOverlayShapeLayer;
    std::shared_ptr<layers::ShapeLayer> tapFocusExposeShapeLayer;
    std::shared_ptr<layers::ShapeLayer> tapFocusCrossShapeLayer;
    std::shared_ptr<layers::ShapeLayer> mwbOverlayShapeLayer;
    std::shared_ptr<LevelOverlay> levelOverlay;
    std::shared_ptr<layers::ShapeLayer> dualPhotoOverlayShapeLayer;
    std::shared_ptr<ShootingModeVC> shootingModeVC;
    // Held weakly while the settings sheet is presented.
    std::weak_ptr<SettingsNC> settingsVC;
    std::shared_ptr<OnboardingViewController> onboardingVC;
    std::shared_ptr<CameraRollVC> cameraRollVC;
    // The standard settings store.
    std::shared_ptr<defaults::UserDefaults> settings;
    int fileFormatNumber = 0;
    int gridNumber = 0;
    int levelNumber = 0;
    bool geoLocationOn = true;
    // Every key-value observation; releasing an entry ends its observation.
    std::vector<std::shared_ptr<void>> keyValueObservations;
    // The controller's registrations with the default notification centre, removed as a whole.
    std::vector<foundation::ObserverToken> notificationObservers;
    // "session queue", "bufferFrame queue", "depth data queue": serial.
    std::shared_ptr<dispatch::Queue> sessionQueue;
    std::shared_ptr<dispatch::Queue> bufferFrameQueue;
    std::shared_ptr<dispatch::Queue> depthDataQueue;
    std::shared_ptr<capture::Session> session;
    std::shared_ptr<capture::DeviceInput> videoDeviceInput;
    std::shared_ptr<capture::Device> videoDevice;
    std::shared_ptr<capture::PhotoOutput> photoOutput;
    std::shared_ptr<capture::AudioSession> audioSession;
    bool isSessionRunning = false;
    std::optional<capture::VideoDimensions> maxPhotoResolution;
    // Capture delegates in flight by the capture's unique identifier. Guarded by
    // inProgressPhotoCaptureDelegatesMutex: the session queue adds, the capture callbacks remove.
    std::map<std::int64_t, std::shared_ptr<capture::PhotoCaptureDelegate>> inProgressPhotoCaptureDelegates;
    std::mutex inProgressPhotoCaptureDelegatesMutex;
    int inProgressLivePhotoCapturesCount = 0;
    bool isDualCameraDevice = false;
    capture::FlashMode flashMode = capture::FlashMode::automatic;
    std::shared_ptr<capture::VideoDataOutput> videoDataOutput;
    std::shared_ptr<capture::DepthDataOutput> depthDataOutput;
    SessionSetupResult setupResult = SessionSetupResult::success;
    bool isSessionCurrentlyRunning = false;
    std::shared_ptr<layers::Layer> previewBlurLayer;
    std::shared_ptr<ui::VisualEffectView> onboardingBlurView;
    // The latest video frame at half scale.
    std::shared_ptr<imaging::Image> cameraBufferImage;
    bool isMagnifierUp = false;
    bool cameraRollPresenting = false;
    bool isHistogramVisible = false;
    std::shared_ptr<dispatch::Timer> shootingModeTimer;
    std::shared_ptr<ui::Label> shootingModeTimerLabel;
    std::shared_ptr<ui::View> magnifierView;
    std::shared_ptr<void> magnifierViewObservation;
    std::shared_ptr<ui::PanGestureRecognizer> magnifierViewPanGesture;
    std::shared_ptr<ui::LongPressGestureRecognizer> magnifierViewPressGesture;
    std::shared_ptr<ui::TapGestureRecognizer> magnifierViewTapGesture;
    std::shared_ptr<layers::Layer> magnifierShadow;
    std::shared_ptr<ui::DynamicAnimator> dynamicAnimatorMaginifier;
    std::shared_ptr<ui::AttachmentBehavior> dynamicAttachmentMagnifier;
    std::shared_ptr<ui::DynamicItemBehavior> dynamicBehaviorMagnifier;
    gfx::Point magnifierCenterLocation{0, 0};
    gfx::Point magnifierPanStartLocation{0, 0};
    bool magnifierShowFilter = true;
    bool magnifierShouldShow = false;
    bool panBeganInsideMagnifier = false;
    bool pressBeganInsideMagnifier = false;
    std::shared_ptr<dispatch::Timer> histogramUpdateTimer;
    std::shared_ptr<location::LocationManager> gpsLocationManager;
    std::shared_ptr<motion::MotionManager> motionManager;
    std::shared_ptr<dispatch::Queue> motionManagerQueue;
    // GPS metadata of the latest location, read by every capture request.
    foundation::ValueDictionary gpsDictionary;
    std::shared_ptr<ObjectTracker> subjectTracker;
    bool isSubjectTracking = false;
    std::shared_ptr<layers::ShapeLayer> livePhotoIndicator;
    std::shared_ptr<imaging::ColorSpace> colorspace;
    std::shared_ptr<imaging::Context> context;
    double screenBrightnessInitial = 0.5;
    std::shared_ptr<MetalObject> metalObject;
    std::vector<float> bracketingTappedValues = std::vector<float>(6, 0.0f);
    std::shared_ptr<capture::VolumeView> volumeView;
    bool isAdjustingInitialVolume = false;
    float initialVolume = 0;
    bool volumeSnapPossible = false;
    std::shared_ptr<void> volumeDownEvent;
    std::shared_ptr<void> volumeUpEvent;
    std::shared_ptr<ui::Interaction> volumeButtonInteraction;
    std::shared_ptr<watch::Session> watchSession;
    gfx::Size previewThumbnailSize{240, 240};

    // ---- View tree ---------------------------------------------------------------------------
    void loadView() override;
    // Both notch badges: opens the quick-settings drawer unless its panel is up.
    void notchButtonPressed();

    // Fixed answers: portrait only, no autorotation, no status bar.
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override;
    bool prefersStatusBarHidden() const override;
    ui::StatusBarAnimation preferredStatusBarUpdateAnimation() const override;
    bool shouldAutomaticallyForwardRotationMethods() const override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override;
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;

    // ---- Lazy state --------------------------------------------------------------------------
    // The root view of the manual screen named by activePreviewVC, or null.
    std::shared_ptr<ui::View> activePreviewScreenView();
    // Shows, dims or hides the maximum-resolution badge for the current camera state.
    void updateMaxResIndicator(bool animated);

    // ---- Application life (the application delegate forwards these) ---------------------
    virtual void applicationDidBecomeActive();
    virtual void applicationWillResignActive();
    virtual void applicationDidEnterBackground();
    virtual void applicationWillEnterForeground();
    virtual void applicationWillTerminate();

    // ---- External requests --------------------------------------------------------------------
    // One request string: a URL of the application's scheme, an activity type, a quick-action
    // type or a bare screen name. Main queue.
    virtual void handleExternalRequest(const std::string& request);
    // The router: compares the whole string with the request table and performs its camera
    // action, or parks the string while the application is not active. Main queue.
    virtual void performExternalRequest(const std::string& request);
    // Dispatches the request parked while the application was not active, if any, on the next
    // turn of the main queue, and removes it from the settings. Run when the preview blur goes.
    void replayParkedExternalRequest();
    // The settings key of the parked request (a string; only the latest is kept).
    static constexpr const char* parkedRequestKey = "externalRequestStringWhenActive";

    // ---- Start-up, session and camera (filled in by their parts) ----------------------------
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    virtual void permissionsFinished(int cameraAuthorizationStatus);
    virtual void addObservers();
    virtual void removeObservers();
    virtual void configureSession();
    virtual void setupViews();
    virtual void addPreviewBlur();
    virtual void removePreviewBlur(double duration);
    virtual void refreshControlCenterBackground();
    virtual void changeCamera(std::shared_ptr<capture::Device> device, int position, double zoomFactor);
    virtual void resetCurrentCamera();
    virtual void showCameraPermissionsDenied();
    virtual void startLocationUpdates();
    // Main queue, once configureSession() has chosen the camera: the lens picker and the zoom
    // follow the choice.
    virtual void selectConfiguredCamera();
    // Session queue, inside an open configuration: the depth output that feeds the depth preview.
    // Returns false when it failed and has already committed the configuration itself.
    virtual bool configureDepthDataOutput(bool hidesDepthPreview);
    virtual void removeDepthDataOutput();
    // The alert that the session could not be configured.
    virtual void showConfigurationFailedAlert();
    // Removes the controller's registrations with the default notification centre.
    void removeNotificationObservers();

    // ---- First launch and application life ---------------------------------------------------
    // Keeps the system volume off both ends so that either volume button can move it.
    virtual void prepareVolumeCapture();
    // Session queue: back to the zoom at which the camera was chosen.
    virtual void resetZoomToNative();
    // Session queue, once camera access is granted at the first launch: configure and start.
    virtual void configureAfterPermissions();
    // Main queue, after configureAfterPermissions().
    virtual void setupAfterPermissions();
    virtual void removePermissionsScreen();
    // Offers the quick guides of the manual screens.
    virtual void showOnboardingPrompt();
    virtual void resetScreensVisited();
    virtual void markScreensVisited();

    // ---- Preview blur ------------------------------------------------------------------------
    // The blurred still of the latest frame at full opacity 0, ready to lay over the preview, or
    // null when there is no frame yet.
    std::shared_ptr<layers::Layer> makePreviewBlurLayer();
    // The end of the blur's fade-out, finished or not.
    void previewBlurRemoveDidStop();
    // The end of a control-centre background cross-fade.
    void controlCenterBackgroundDidStop(bool finished);

    // ---- Rotation and traits -----------------------------------------------------------------
    void viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) override;
    void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;
    // Inside the rotation's animation: the controls turn by the interface's turn.
    void rotateControlsAlongside(const gfx::AffineTransform& targetTransform);
    // After the rotation: touches back, the heading and the still orientation follow the interface.
    void finishRotation();

    // ---- Session events (the observers that addObservers() installs) -------------------------
    // Key-value reports, on the thread that changed the value.
    virtual void focusModeChanged(const capture::KeyValueChange& change);
    virtual void lensPositionChanged();
    virtual void exposureModeChanged(const capture::KeyValueChange& change);
    virtual void exposureDurationChanged();
    virtual void isoChanged();
    virtual void exposureTargetOffsetChanged(const capture::KeyValueChange& change);
    virtual void whiteBalanceModeChanged(const capture::KeyValueChange& change);
    virtual void whiteBalanceGainsChanged(const capture::KeyValueChange& change);
    virtual void outputVolumeChanged(const capture::KeyValueChange& change);
    // Notifications, on the posting thread.
    virtual void subjectAreaDidChange(const foundation::Notification& notification);
    virtual void sessionRuntimeError(const foundation::Notification& notification);
    virtual void sessionDidStart(const foundation::Notification& notification);
    virtual void sessionDidStop(const foundation::Notification& notification);
    virtual void sessionWasInterrupted(const foundation::Notification& notification);
    virtual void sessionInterruptionEnded(const foundation::Notification& notification);
    virtual void audioSessionInterruptedWithNotification(const foundation::Notification& notification);
    // Tells the user that Live Photos are taken without sound while the microphone is refused.
    virtual void showMicrophoneWarning();

    // ---- Delegates of the camera-screen controls ---------------------------------------------
    // ShutterButtonDelegate
    void capturePhoto() override;
    void startSelfTimer(int duration) override;
    void selfTimerDidFinish() override;
    void removeSelfTimerLabel() override;
    bool isSelfTimerLabelShown() override;
    void fadeSelfTimerLabel() override;
    void endSelfTimer() override;
    void cancelSelfTimer() override;
    void stopSubjectTracking() override;
    void setRightNotchIcon(int iconNumber, bool animated) override;
    // CameraPickerDelegate
    void switchCamera(ControlCenterButtonType to) override;
    void showControlCenterPopup(std::vector<ControlCenterButtonType> buttonTypes, int selectedIndex,
                                bool hasTorch, int buttonID, gfx::Point origin) override;
    // CameraRollButtonDelegate
    void openCameraRoll(bool animated, bool stopsSession) override;
    void requestPhotoLibraryAccess() override;
    // ControlCenterButtonDelegate
    void controlCenterButtonPressed(const std::shared_ptr<ControlCenterButton>& button) override;
    void controlCenterButtonLongPressed(const std::shared_ptr<ControlCenterButton>& button) override;

    // The quick-settings drawer (filled in with the camera screen's parts).
    virtual void openQuickSettings();
    // The left notch badge shows the icon number (a control-centre button type raw value).
    virtual void setLeftNotchIcon(int iconNumber, bool animated);

    // ---- Called by the external requests (filled in by their parts) ----------------------
    virtual void closeQuickSettings();
    virtual void fullSettingsWillDismiss();
    virtual void fullSettingsDidDismiss();
    // Tears the camera roll down and marks the camera free, then runs the completion.
    virtual void closeCameraRoll(std::function<void()> completion);
    // The quick-settings pickers: a file-format number, a shooting-mode number.
    virtual void picker2ValueChanged(int fileFormat);
    virtual void picker3ValueChanged(int shootingMode);
    // A pulse on the view, centred on the point (in the camera view's coordinates).
    virtual void showPulseAnimation(const std::shared_ptr<ui::View>& view, gfx::Point point);
    virtual void removeTapFocusShape();
    virtual void cancelSubjectTracking();

    // ---- Watch link (the watch session's delegate; called on the session's queue) ---------
    void sessionActivationDidCompleteWith(const std::shared_ptr<watch::Session>& session,
                                          watch::ActivationState activationState,
                                          const std::optional<std::string>& error) override;
    void sessionDidBecomeInactive(const std::shared_ptr<watch::Session>& session) override;
    void sessionDidDeactivate(const std::shared_ptr<watch::Session>& session) override;
    void sessionDidReceiveMessage(const std::shared_ptr<watch::Session>& session,
                                  const foundation::ValueDictionary& message) override;
    void sessionDidReceiveMessage(const std::shared_ptr<watch::Session>& session,
                                  const foundation::ValueDictionary& message,
                                  watch::ReplyHandler replyHandler) override;
    // Publishes ["iPhoneAppReady": true] while the session is activated and the watch app is
    // installed.
    virtual void sendWatchApplicationContext();
    // Sends ["crownDidHitEdge": true] when there is a watch session: the crown turn was not taken.
    virtual void sendCrownDidHitEdge();
    // Main queue. A crown turn for a manual screen: passed to `adjust` when the camera supports
    // the screen's control and the screen's view is shown, else refused with crownDidHitEdge.
    void forwardCrownDelta(double delta, bool ifSupported, const std::shared_ptr<ui::ViewController>& screen,
                           const std::function<void(double)>& adjust);
    void forwardCrownDeltaToExposureScreen(double delta);
    void forwardCrownDeltaToIsoDurationScreen(double delta);

private:
    // The view tree by layout, from loadView().
    void settleLensCapabilities();
    void buildTabletLayout();
    void buildPhoneLayout();
    void applyNotchedLayout(const std::shared_ptr<ui::LayoutConstraint>& gapConstraint);
    void applyPlainLayout();
};
