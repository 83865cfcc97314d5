#pragma once
// The application's one camera controller and the hub of the system. The root controller makes
// exactly one while it is itself being made and keeps it for the life of the process.
//
// The class is declared here once; its parts are defined in the folders of the subsystems that
// own them, in files named after the class and the part (MainViewController+ViewTree.cpp ...).
// The fields that several parts share are public and grouped by the queue that owns them; the
// state that one part alone uses lives in a class of that part, owned privately below.

#include "camera_roll/CameraRollVCDelegate.h"
#include "camera_screen/CameraPickerDelegate.h"
#include "camera_screen/CameraRollButtonDelegate.h"
#include "camera_screen/ControlCenterButtonDelegate.h"
#include "camera_screen/ControlCenterPopupDelegate.h"
#include "camera_screen/PreviewScreenButtonDelegate.h"
#include "camera_screen/ShootingModeVCDelegate.h"
#include "camera_screen/ShutterButtonDelegate.h"
#include "onboarding/OnboardingViewControllerDelegate.h"
#include "onboarding/PermissionsVCDelegate.h"
#include "manual_screens/ExposureScreenVCDelegate.h"
#include "manual_screens/FocusScreenVCDelegate.h"
#include "manual_screens/WhiteBalanceScreenVCDelegate.h"
#include "manual_screens/IsoDurationScreenVCDelegate.h"
#include "manual_screens/ControlStripViewDelegate.h"
#include "manual_screens/QuickGuideHost.h"
#include "settings/SettingsNCDelegate.h"
#include "platform/ui/ContextMenuInteractionDelegate.h"
#include "capture/ActivePreviewViewController.h"
#include "capture/SessionSetupResult.h"
#include "common/TelephotoPower.h"
#include "platform/capture/DepthDataOutput.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/capture/FlashMode.h"
#include "platform/capture/KeyValueObservable.h"
#include "platform/capture/VideoDataOutput.h"
#include "platform/capture/VideoOrientation.h"
#include "platform/foundation/Notification.h"
#include "platform/foundation/ObserverToken.h"
#include "platform/foundation/ValueDictionary.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Path.h"
#include "platform/layers/AnimationDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/watch/SessionDelegate.h"

#include <atomic>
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
class DeviceType;
class DepthDataOutput;
class PhotoCaptureDelegate;
class PhotoOutput;
class PhotoSettings;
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
class Location;
class LocationManager;
class LocationManagerDelegate;
struct Heading;
enum class AuthorizationStatus : int;
}  // namespace location
namespace motion {
class MotionManager;
struct DeviceMotion;
}  // namespace motion
namespace ui {
class AttachmentBehavior;
class DynamicAnimator;
class DynamicItemBehavior;
class GestureRecognizer;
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
// Context menus and sharing.
namespace photos {
class Asset;
class AssetResource;
}  // namespace photos
namespace ui {
class ContextMenuConfiguration;
class Menu;
}  // namespace ui

class CameraRollTransition;

// The state each part alone uses, in a class of that part, owned by the controller.
class FocusMagnifier;
class LevelGuide;
class SelfTimer;
class HistogramFeeds;
class VolumeCapture;
class ManualDeviceLocks;
class BracketExposures;
class LivePhotoCaptures;
class OverlayAnimations;
class CameraScreenLayout;
class TapMarks;
class QuickSettingsDrawer;

class MainViewController : public ui::ViewController,
                           public ShutterButtonDelegate,
                           public CameraPickerDelegate,
                           public CameraRollButtonDelegate,
                           public CameraRollVCDelegate,
                           public ControlCenterButtonDelegate,
                           // The control-centre popup and the quick-settings drawer with its panel.
                           public ControlCenterPopupDelegate,
                           public ShootingModeVCDelegate,
                           public PreviewScreenButtonDelegate,
                           public capture::VideoDataOutputSampleBufferDelegate,
                           public PermissionsVCDelegate,
                           public watch::SessionDelegate,
                           public FocusScreenVCDelegate,
                           // The white-balance screen's device work and reads.
                           public WhiteBalanceScreenVCDelegate,
                           public ExposureScreenVCDelegate,
                           public IsoDurationScreenVCDelegate,
                           public ControlStripViewDelegate,
                           // Quick guides: the manual screens ask for them, the overlay reports back.
                           public QuickGuideHost,
                           public OnboardingViewControllerDelegate,
                           public SettingsNCDelegate,
                           // Long-press menus of the manual-control and camera-roll buttons.
                           public ui::ContextMenuInteractionDelegate {
public:
    // ---- Focus and white-balance screens: what their delegates read (main queue) ----
    std::shared_ptr<capture::Device> screensVideoDevice() override;
    std::shared_ptr<ControlStripView> screensControlStrip() override;
    bool screensMagnifierShouldShow() override;
    int screensFileFormatNumber() override;
    int screensShootingModeNumber() override;

public:
    MainViewController();
    ~MainViewController() override;
    MainViewController(const MainViewController&) = delete;
    MainViewController& operator=(const MainViewController&) = delete;

    // The controller as the blocks of its parts capture it: weakly, so that a queued block never
    // keeps it alive; lock() for a strong reference. The controller must be owned by a shared_ptr.
    std::weak_ptr<MainViewController> weakSelf();
    // The configuration locks the manual screens' drags hold; the session queue's steps reach them.
    ManualDeviceLocks& manualDeviceLocks() { return *manualDeviceLocks_; }
    // The histogram feed's timer and visibility; the histogram parts' helpers reach them.
    HistogramFeeds& histogramFeeds() { return *histogramFeeds_; }

    // ---- Shared fields, by the queue that owns them ----------------------------------------
    // Fields that several parts use. A field is written only on its queue; another queue reads it
    // only where the comment says how (an atomic, a mutex, or a block that queue runs after the
    // write). The state that one part alone uses lives in that part's class (private, below).

    // Main queue: the view tree, its controls and the screens over the preview.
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
    // Tablets: the panel's centre and width (laid by the view tree, moved by the rotation).
    std::shared_ptr<ui::LayoutConstraint> controlCenterMidXConstraint;
    std::shared_ptr<ui::LayoutConstraint> controlCenterMidYConstraint;
    std::shared_ptr<ui::LayoutConstraint> controlCenterWidthConstraint;
    std::shared_ptr<ControlCenterPopup> controlCenterPopup;
    // Never assigned.
    std::shared_ptr<DefaultScreenVC> defaultScreenVC;
    std::shared_ptr<FocusScreenVC> focusScreenVC;
    std::shared_ptr<ExposureScreenVC> exposureScreenVC;
    std::shared_ptr<IsoDurationScreenVC> isoDurationScreenVC;
    std::shared_ptr<WhiteBalanceScreenVC> whiteBalanceScreenVC;
    ActivePreviewViewController activePreviewVC = ActivePreviewViewController::none;
    std::shared_ptr<PermissionsVC> permissionsVC;
    std::shared_ptr<CameraPermissionsDeniedVC> cameraPermissionsDeniedVC;
    std::shared_ptr<layers::ShapeLayer> gridOverlayShapeLayer;
    std::shared_ptr<layers::ShapeLayer> tapFocusExposeShapeLayer;
    std::shared_ptr<layers::ShapeLayer> mwbOverlayShapeLayer;
    std::shared_ptr<LevelOverlay> levelOverlay;
    std::shared_ptr<layers::ShapeLayer> dualPhotoOverlayShapeLayer;
    std::shared_ptr<ShootingModeVC> shootingModeVC;
    // Held weakly while the settings sheet is presented.
    std::weak_ptr<SettingsNC> settingsVC;
    std::shared_ptr<OnboardingViewController> onboardingVC;
    std::shared_ptr<CameraRollVC> cameraRollVC;
    std::shared_ptr<layers::Layer> previewBlurLayer;
    std::shared_ptr<ui::VisualEffectView> onboardingBlurView;
    std::shared_ptr<MetalObject> metalObject;
    bool isMagnifierUp = false;
    bool cameraRollPresenting = false;
    bool volumeSnapPossible = false;
    // Phones: the largest safe-area inset of the window.
    double topSafeArea = 0;
    double screenBrightnessInitial = 0.5;
    gfx::Size previewThumbnailSize{240, 240};

    // Main queue: device traits, settled by the view construction before the session starts; the
    // other queues read them only in blocks queued after that.
    bool isNotchedPhone = false;
    bool isSecondTelephotoAvailable = false;
    // The wide camera takes photos wider than 8000 pixels.
    bool isUltraResolutionCapable = false;

    // Main queue: the quick-settings choices. The settings store is safe on any thread; the session
    // queue reads the numbers only in the blocks that each change queues after its write.
    // The standard settings store.
    std::shared_ptr<defaults::UserDefaults> settings;
    int fileFormatNumber = 0;
    int gridNumber = 0;
    int levelNumber = 0;
    bool geoLocationOn = true;
    capture::FlashMode flashMode = capture::FlashMode::automatic;
    float torchLevel = 1.0f;
    // Orientation the capture requests give the photo connection (set after a rotation; the
    // requests queued after it read it on the session queue).
    capture::VideoOrientation stillImageOrientation = capture::VideoOrientation::portrait;
    // Every key-value observation; releasing an entry ends its observation.
    std::vector<std::shared_ptr<void>> keyValueObservations;
    // The controller's registrations with the default notification centre, removed as a whole.
    std::vector<foundation::ObserverToken> notificationObservers;

    // The three serial queues: "session queue", "bufferFrame queue", "depth data queue". Made by
    // the construction and never replaced.
    std::shared_ptr<dispatch::Queue> sessionQueue;
    std::shared_ptr<dispatch::Queue> bufferFrameQueue;
    std::shared_ptr<dispatch::Queue> depthDataQueue;

    // Session queue: the capture session, its inputs and outputs and the current camera.
    std::shared_ptr<capture::Session> session;
    std::shared_ptr<capture::DeviceInput> videoDeviceInput;
    std::shared_ptr<capture::Device> videoDevice;
    std::shared_ptr<capture::PhotoOutput> photoOutput;
    std::shared_ptr<capture::AudioSession> audioSession;
    std::shared_ptr<capture::VideoDataOutput> videoDataOutput;
    std::shared_ptr<capture::DepthDataOutput> depthDataOutput;
    bool isSessionRunning = false;
    std::optional<capture::VideoDimensions> maxPhotoResolution;
    bool isDualCameraDevice = false;
    // The zoom factor at which the current camera was chosen.
    double nativeZoomFactor = 1.0;
    SessionSetupResult setupResult = SessionSetupResult::success;
    // Written on the session's notification thread, read on the session queue.
    std::atomic<bool> isSessionCurrentlyRunning{false};
    // Capture delegates in flight by the capture's unique identifier. Guarded by
    // inProgressPhotoCaptureDelegatesMutex: the session queue adds, the capture callbacks remove.
    std::map<std::int64_t, std::shared_ptr<capture::PhotoCaptureDelegate>> inProgressPhotoCaptureDelegates;
    std::mutex inProgressPhotoCaptureDelegatesMutex;
    // GPS metadata of the latest location: written on the main queue, read by every capture
    // request on the session queue, both under gpsDictionaryMutex (below).
    foundation::ValueDictionary gpsDictionary;
    std::shared_ptr<location::LocationManager> gpsLocationManager;  // main

    // bufferFrame queue: the latest video frame at half scale, read on other queues through
    // latestCameraBufferImage(); the renderer's colour space and context.
    std::shared_ptr<imaging::Image> cameraBufferImage;
    std::shared_ptr<imaging::ColorSpace> colorspace;
    std::shared_ptr<imaging::Context> context;
    // The subject tracker, made on the main queue and fed on the bufferFrame queue; the flag is
    // written on the main queue and read on the bufferFrame queue through std::atomic_ref.
    std::shared_ptr<ObjectTracker> subjectTracker;
    bool isSubjectTracking = false;

    // The watch session: made by the view set-up (main), reports on its own queue.
    std::shared_ptr<watch::Session> watchSession;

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
    void permissionsFinished(int cameraAuthorizationStatus) override;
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
    // The quick-guide prompt is due once the permissions screen has gone.
    bool onboardingPromptWaitsForPermissionsScreen = false;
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
    // Notch badges: the shared step of the two setters (nothing when the badge already shows the
    // number; a pulse with the redraw at its middle when animated).
    void updateNotchBadge(const std::shared_ptr<NotchButton>& badge, int iconNumber, bool animated);
    // Voice shortcuts: the activity of the prefix and the action, with its localised title and
    // keywords, eligible for search and prediction, becomes the camera view's and current.
    void donateShortcut(std::string_view action, const std::string& title, std::vector<std::string> keywords = {});

    // ---- Called by the external requests (filled in by their parts) ----------------------
    virtual void closeQuickSettings();
    virtual void fullSettingsWillDismiss();
    virtual void fullSettingsDidDismiss();
    // The settings sheet: presented over the camera, which pauses while it shows.
    virtual void presentFullSettings();
    void fullSettingsDismissalAnimationTasks() override;
    void fullSettingsDismissalCancelled() override;
    // Tears the camera roll down and marks the camera free, then runs the completion.
    void closeCameraRoll(std::function<void()> completion) override;
    // ---- Camera-roll transition ----
    std::shared_ptr<CameraRollVC> currentCameraRoll() const override { return cameraRollVC; }
    void showCameraRollButton() override;
    // After a drag closed the roll; the two names are one operation.
    void finishInteractiveCameraRollClose() override;
    void cameraRollDidCloseByDrag();
    void shrinkCameraView() override;
    void restoreCameraView() override;
    void setCameraViewScale(double scale);
    void showCameraRollEmptyAlert();
    void showPermissionsDeniedAlert();
    // The roll's zoom transition and transitioning delegate (main queue).
    std::shared_ptr<CameraRollTransition> cameraRollTransition;
    // The quick-settings pickers: a file-format number, a shooting-mode number.
    void picker2ValueChanged(int fileFormat) override;
    void picker3ValueChanged(int shootingMode) override;
    // A pulse on the view, centred on the point (in the camera view's coordinates).
    virtual void showPulseAnimation(const std::shared_ptr<ui::View>& view, gfx::Point point);
    virtual void removeTapFocusShape();
    virtual void cancelSubjectTracking();

    // ---- Control centre: buttons, popup and the quick-settings drawer (camera screen) -------
    // The popup (main queue). Opening locks the control centre and the volume buttons; an animated
    // removal collapses it into its origin in 0.2 s, an immediate one also resets the preview's
    // transform and alpha. Neither happens while the camera-information panel shows.
    void controlCenterPopupDidSelect(ControlCenterButtonType type, int buttonID) override;
    void controlCenterPopupSetTorchLevel(float torchLevel) override;
    float controlCenterPopupGetTorchLevel() override;
    void controlCenterPopupSetMaxResolution(bool largest) override;
    void removeControlCenterPopup(bool animated) override;
    std::pair<bool, bool> rawCapabilities() override;
    void collapseControlCenterPopup();
    void detachControlCenterPopup();
    // The torch on at the level (capped by the device's maximum), and off (torchLevel back to 1).
    void setTorch(float level);
    void switchTorchOff();
    void setSceneMonitoringFlashMode(capture::FlashMode mode);
    // The manual screen over the preview and its control strip (notched phones), swapped 0.2 s
    // after a tap on the focus, exposure or white-balance button.
    void removeControlStrip();
    void replaceManualScreen(const std::shared_ptr<ControlCenterButton>& pressedButton);
    void embedManualScreen(const std::shared_ptr<ui::ViewController>& screen);
    // The long presses' resets (session queue) and the quick-settings reset (main queue).
    void resetFocusToContinuousAuto();
    void resetExposureToContinuousAuto();
    void applyWhiteBalanceMode(int whiteBalanceMode);
    void resetQuickSettings();
    void restoreSessionAfterQuickSettingsReset();
    // The drawer: built on demand, opened and closed by an interruptible spring (0.4 s) or by a
    // drag, torn down when closed. shootingModeVC is set exactly while it is built.
    void startQuickSettingsAnimator(bool opening);
    void prepareQuickSettingsOpening();
    void prepareQuickSettingsClosing();
    void quickSettingsPanGestureDetected(ui::PanGestureRecognizer& recognizer);
    void quickSettingsClosingPanGestureDetected(ui::PanGestureRecognizer& recognizer);
    bool quickSettingsPanShouldBegin(ui::GestureRecognizer& recognizer);
    // The drawer's recogniser of a state: the opening one on the quick-settings button, or the
    // closing one on the drawer's close button.
    void installQuickSettingsPan(bool opening);
    // Everything the drawer built goes, and the controls come back (the end of a closing, or of
    // an opening that went back).
    void tearDownQuickSettings(bool offersTip);
    // The drawer goes at once, whatever transition was running (the settings sheet has come up).
    void removeQuickSettingsWithoutAnimation();
    void previewScreenButtonPressed(PreviewButtonType type) override;
    void setShowLabelButtonHighlighted(bool highlighted) override;
    bool isNotchedPhoneForPanel() override { return isNotchedPhone; }
    void geoLocationChanged(int row) override { setGeoLocationOn(row); }
    // The machine field of the system's uname information.
    static std::string deviceModelIdentifier();

    // ---- Quick guides and the quick-timer tip (camera screen) ----------------------------------
    // The guide of a manual screen (1 focus, 2 exposure, 3 ISO and duration, 4 white balance) over
    // the blurred preview; the focus guide only while a back camera is current, and none while a
    // guide is already up.
    bool canShowQuickGuide(int screenNumber) override;
    void showQuickGuide(int screenNumber) override;
    // OnboardingViewControllerDelegate
    void dimControlsForOnboarding() override;
    void hideScreenButtonsForOnboarding(int screenNumber) override;
    void showScreenButtonsForOnboarding(int screenNumber, bool isFinal) override;
    void restoreControlsAfterOnboarding() override;
    void removeOnboarding() override;
    // Once per settings store, from system version 17, in the single-shot, Live Photo, depth and
    // dual-photo modes and more than two days after the first launch: the tip on the shutter that
    // a long press starts a two-second timer.
    void showQuickTimerTip() override;
    // The shutter's long press offers the quick-timer tip.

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

    // ---- GPS metadata ----
    // The location manager's reports (main queue). The last fix of a list becomes the GPS
    // dictionary's position, speed and time; a heading its bearing and image direction; an
    // authorisation change goes on to the permissions screen while that is presented.
    void locationManager(location::LocationManager& manager, const std::vector<location::Location>& locations);
    void locationManager(location::LocationManager& manager, const location::Heading& heading);
    void locationManager(location::LocationManager& manager, location::AuthorizationStatus status);
    // What gpsLocationManager gets as its delegate: it hands the reports above to this controller.
    std::shared_ptr<location::LocationManagerDelegate> gpsLocationManagerDelegate();
    // gpsDictionary is written on the main queue and read by the capture requests on the session
    // queue: both go through gpsDictionaryMutex. Readers take a copy with this.
    foundation::ValueDictionary copyGPSDictionary();
    std::mutex gpsDictionaryMutex;
    std::shared_ptr<location::LocationManagerDelegate> gpsLocationDelegate;

    // ---- Session events, volume capture and key commands ----
    // The photo output's "isFlashScene" report, on the thread that changed it.
    virtual void flashSceneChanged(const capture::KeyValueChange& change);
    // The subject tracker's report for a frame in which it still follows the subject: the
    // subject's box in the preview's metadata-output coordinates (0...1). Called on the
    // bufferFrame queue; the tap-focus mark follows on the main queue, the focus point on the
    // session queue.
    virtual void subjectTrackerDidUpdate(gfx::Rect boundingBox);
    // Moves the system output volume to `level` through the hidden volume view's slider; nothing
    // without the view or its slider.
    virtual void setVolumeSlider(float level);
    // The hardware keyboard's commands: the four manual screens, the reset of the screen shown,
    // the last photo and the shutter. A new array on every read.
    bool canBecomeFirstResponder() const override;
    std::vector<std::shared_ptr<ui::KeyCommand>> keyCommands() const override;
    // The action of every key command: sends the command's request. Main queue.
    virtual void performCommand(const ui::KeyCommand& sender);

    // ---- Capture requests ----
    // The shutter entry, capturePhoto(), queues on the session queue the request of the shooting
    // mode: 0 burst, 1 single shot, 2/3/4 self-timer (5, 10, 30 s; the countdown runs before),
    // 5 exposure bracket, 6 Live Photo, 7 depth, 8 dual photo. Each request orients the photo
    // connection, builds its photo settings, creates one capture delegate with the capture steps
    // below, records it in inProgressPhotoCaptureDelegates and asks the photo output to capture.
    void captureBurst();
    void captureSinglePhoto();
    void captureLivePhoto();
    void captureDepthPhoto();
    void captureDualPhoto();
    void captureBracket();

    // The photo settings for the current file format (0 JPG, 1 JPG HI, 2 TIFF, 3 PNG, 4 RAW,
    // 5 RAW+, 6 HEIF, 7 HEIF HI, 8 ProRAW, 9 ProRAW+; any other number is JPG), the device's
    // exposure mode and the flash. Custom exposure, and Bayer RAW unless the flash will fire, take
    // a one-shot bracket of the current duration and ISO. Session queue.
    std::shared_ptr<capture::PhotoSettings> makePhotoSettings();
    // The same without the one-shot bracket: the depth and dual-photo requests, whose extra
    // deliveries a bracket cannot carry.
    std::shared_ptr<capture::PhotoSettings> makePlainPhotoSettings();
    // The RAW pixel formats the output writes as the file type, in its order.
    static std::vector<std::uint32_t> rawPixelFormatTypes(const capture::PhotoOutput& output,
                                                          const std::string& fileType);
    // The exposure bracket's settings: the picked values of bracketingTappedValues, else bias
    // steps around the current bias (auto exposure) or ISO steps around the current ISO (custom
    // exposure); every manual value within the active format's ranges. Session queue.
    std::shared_ptr<capture::PhotoSettings> bracketPhotoSettings();
    // The exposure screen's picked values: slot 1, 2 or 3 takes the device's current duration
    // (seconds) and ISO, each within the active format's range; the reset clears all six. Main
    // queue. bracketingTappedValues is read on the session queue: both go through the mutex.
    void storeBracketExposure(int slot) override;
    void resetBracketExposures() override;

    // The capture steps the requests hand to their delegates (called on the photo output's
    // callback thread or the photo library's completion queue; each hops where it must).
    void endShutterBlackout(double duration);
    void captureDidCapturePhoto();
    void captureDidFinishProcessing(std::shared_ptr<const imaging::Image> thumbnail, int badgeNumber);
    // Main queue: the next burst shot while the shutter (or the secondary capture button) is
    // held, and the thumbnail.
    void continueBurst(std::shared_ptr<const imaging::Image> thumbnail);
    // Removes the reporting delegate from the in-flight table on the calling thread, then runs
    // `then` on the main queue.
    void captureCompleted(const capture::PhotoCaptureDelegate& delegate, std::function<void()> then);
    void bracketCaptureCompleted(const capture::PhotoCaptureDelegate& delegate);
    void captureProcessingChanged(bool processing);
    // Main queue.
    void reenableCaptureControls();
    void incrementShotCount();
    void reenableCaptureControlsAndCountShot();
    void restorePreviewOpacity();

    // The Live Photo movies being recorded and the indicator over the preview.
    void livePhotoCaptureChanged(bool capturing);
    void updateLivePhotoCaptureCount(bool capturing);  // session queue
    void updateLivePhotoIndicator(int count);          // main queue
    void livePhotoDidFinishProcessing(std::shared_ptr<const imaging::Image> thumbnail);
    void showLivePhotoThumbnail(std::shared_ptr<const imaging::Image> thumbnail);  // main queue

    // The hardware capture buttons (17.2 and later): the primary one selects the next back
    // camera at its release, the secondary one fires the shutter (at the press in burst mode, at
    // the release otherwise). A release acts only while the other button is up. Main queue.
    struct CaptureEvent {
        enum class Phase { began = 0, ended = 1, cancelled = 2 };
        Phase phase = Phase::began;
    };
    void setUpVolumeButtonInteraction();
    void handlePrimaryCaptureEvent(const CaptureEvent& event);
    void handleSecondaryCaptureEvent(const CaptureEvent& event);

    // The self-timer's countdown: the seven controls it locks and dims, and its common end
    // (label and clock gone, controls back). A cancelled label that is still fading out while a
    // newer countdown runs is kept apart, so its fade's end removes only that label.
    std::vector<std::shared_ptr<ui::View>> selfTimerLockedControls() const;
    void endSelfTimerCountdown();

    // ---- Camera switching, lens capabilities, depth preview and camera reset ----
    // changeCamera(device, position, zoomFactor) freezes the interface, saves the state of the
    // camera being left and queues the session step; position is the platform's raw value
    // (0 unspecified, 1 back, 2 front). Session queue: swaps the input, restores the new camera's
    // state, configures the photo output for its shooting mode and restarts the session.
    virtual void performCameraChange(std::shared_ptr<capture::Device> device, double zoomFactor);
    // Main queue, after the session step: format fallback, badges, flash, the open manual screen,
    // touches back, then the lens capabilities.
    virtual void updateInterfaceAfterCameraChange();
    // Main queue: the maximum-resolution badge, the RAW badges of an open camera-information
    // page, or, on a virtual camera, the dual-camera warning 0.5 s later.
    virtual void updateLensCapabilities();
    // The dual-camera warning unless it was shown within the last twelve hours.
    virtual void showDualCameraWarningIfDue();
    virtual void showDualCameraWarning();
    // Main queue. The depth-blur preview over the camera preview (kept when one exists); hidden
    // leaves the plain preview drawing until the blur's fade-out shows the depth preview.
    virtual void setUpDepthPreview(bool hidden);
    virtual void removeDepthPreview();
    // The camera back to continuous automatic focus, exposure and white balance at the centre,
    // no bias and no zoom above 1. Main queue; ignored while the camera roll or the settings are
    // open. resetAllCameraSettings() is the same under its runtime-visible name.
    virtual void resetAllCameraSettings();
    // Session queue, queued by resetCurrentCamera().
    virtual void resetCurrentCameraDevice();
    // Main queue, after a reset: the exposure screen's bias back to 0.
    virtual void resetActiveScreenAfterCameraReset();
    // Session queue, inside an open configuration: the microphone input for Live Photo (refused
    // access shows the microphone warning 1.0 s later instead), and its removal (the first device
    // input of the microphone; returns whether there was one).
    virtual void addLivePhotoMicrophoneInput();
    virtual bool removeMicrophoneInput();
    // Main queue. The neighbours the switch calls: the focus magnifier away (true also clears
    // magnifierShouldShow), the dual-photo overlay in and out, and the flash button set from
    // flashMode (an active torch goes off first).
    virtual void hideMagnifier(bool clearsShouldShow);
    virtual void addDualPhotoOverlay();
    virtual void removeDualPhotoOverlay();
    virtual void updateFlashModeButton();

    // ---- Outputs: reconfiguration, points of interest, frame delivery ----
    // The settings sheet closed (main queue): the photo quality prioritisation and the portrait
    // matte as stored, applied without stopping the session, then the camera side resumes.
    virtual void updatePhotoQualityPrioritization();
    virtual void updatePortraitEffectsMatteDelivery();
    // Session queue, queued by the two above.
    virtual void applyPhotoQualityPrioritization(int prioritization);
    virtual void applyPortraitEffectsMatteDelivery(bool enabled);
    // Session queue: the depth preview switched on or off in the settings, in depth mode.
    virtual void enableDepthPreviewOutputs();
    virtual void disableDepthPreviewOutputs();
    // The shooting-mode changes (main queue): each lays the preview blur and queues its session
    // step, which stops the session, rebuilds the outputs, starts it again and fades the blur.
    virtual void reconfigureForLivePhoto();
    virtual void reconfigureForShootingModeChange();
    virtual void reconfigureForBackWideCamera();
    virtual void reconfigureForDualPhoto();
    // Switches to the first back camera of the type unless it is current.
    virtual void switchToBackCamera(const capture::DeviceType& type);
    // Leaving Live Photo, depth or dual photo for one of the plain modes.
    virtual void reconfigureForDepthMode();
    // The session steps (session queue).
    virtual void configureOutputsForLivePhoto();
    virtual void configureOutputsForFrontDepth();
    virtual void configureOutputsForBackWideDepth();
    virtual void configureOutputsForModeChange();
    virtual void configureOutputsForDualPhoto();
    virtual void restoreOutputsAfterDepthPreview();
    virtual void restoreOutputsWithPreviewRenderer();
    virtual void restoreOutputsWithoutPreviewRenderer();
    // Session queue: RAW takes no zoom; a zoom above 1 ramps back to 1.
    virtual void rampZoomBackToOne();
    // The quick-settings location tile's value: 1 turns geotagging on, anything else off.
    void setGeoLocationOn(int tileValue);
    // Main queue. With (false, false, false): the camera side back after the settings sheet (the
    // open manual screen, the preview renderer or the preview layer's frames, the session, the
    // location updates).
    void setCameraPaused(bool pause, bool keepsPreview, bool keepsSession) override;

    // Focus and exposure at a point of interest (device coordinates, 0...1), with the platform's
    // mode raw values (focus: 0 locked, 1 auto, 2 continuous; exposure: 0 locked, 1 auto,
    // 2 continuous). Main queue; the device work runs on the session queue. An unsupported point
    // or mode is skipped; the monitoring flag is set either way.
    virtual void focus(int focusMode, gfx::Point point, bool monitorSubjectAreaChange);
    virtual void expose(int exposureMode, gfx::Point point, bool monitorSubjectAreaChange);
    // Both under one device lock.
    virtual void focus(int focusMode, int exposureMode, gfx::Point point, bool monitorSubjectAreaChange);
    // Follows the subject under a point of the preview view from frame to frame.
    virtual void startSubjectTracking(gfx::Point point);
    // Ends subject tracking; removes the tap-focus mark when asked. Main queue.
    virtual void endFocusTracking(bool withRemovingTapFocusShape);
    // The latest half-scale frame (cameraBufferImage), safe to read from any thread.
    std::shared_ptr<imaging::Image> latestCameraBufferImage() const;
    // Frame delivery. Video frames on the bufferFrame queue: each becomes cameraBufferImage at half
    // scale, goes to the preview renderer when there is one and to the subject tracker while
    // tracking runs. Depth maps on the depth data queue go to the renderer's depth blur; a dropped
    // one leaves it without a map until the next.
    void captureOutput(const std::shared_ptr<capture::VideoDataOutput>& output,
                       const std::shared_ptr<capture::SampleBuffer>& didOutput,
                       const std::shared_ptr<capture::Connection>& from) override;
    // The depth data output's delegate calls (the field depthDataOutput takes the platform's
    // name); the delegate to give that output is depthDataDelegate(), which forwards here.
    void depthDataOutputDidOutput(const std::shared_ptr<capture::DepthDataOutput>& output,
                                  const std::shared_ptr<imaging::DepthData>& depthData, capture::MediaTime timestamp,
                                  const std::shared_ptr<capture::Connection>& connection);
    void depthDataOutputDidDrop(const std::shared_ptr<capture::DepthDataOutput>& output,
                                const std::shared_ptr<imaging::DepthData>& depthData, capture::MediaTime timestamp,
                                const std::shared_ptr<capture::Connection>& connection,
                                capture::DataDroppedReason reason);
    std::shared_ptr<capture::DepthDataOutputDelegate> depthDataDelegate();
    std::shared_ptr<capture::DepthDataOutputDelegate> depthDataDelegateForwarder;

    // ---- Manual focus: device configuration, focus operations, magnifier and peaking ----
    // The focus screen's routines. Main queue; each queues one block on the session queue that
    // works on the device videoDevice names when the block runs. A drag is lock (kept), one value
    // write per change, unlock; the writes and the unlock of a drag whose lock failed are skipped.
    // Taps, buttons and resets lock, write what the device supports and unlock in one block. A
    // failed lock logs "Could not lock device for configuration: <error>." and writes nothing.
    virtual void focusScreenLockDevice();
    virtual void setLensPosition(double lensPosition);
    virtual void focusScreenUnlockDevice();
    // Locked focus at the nearest (0) or farthest (1) lens position; once the lens is there the
    // focus screen's ruler moves to the end (main queue).
    virtual void lockFocusAtNearest();
    virtual void lockFocusAtFarthest();
    // Continuous auto-focus at the centre, no range restriction; and a locked focus where the lens is.
    virtual void setContinuousAutoFocus();
    virtual void lockFocus();
    // Ends subject tracking, removes the tap mark, then focus and zoom back to their automatic state.
    virtual void resetFocus();
    // A tap on the preview (preview layer coordinates): focus there, the tap mark, subject
    // tracking when "settingFocusTracking" is on (absent counts as on), a light haptic. Nothing on
    // a device without a focus point of interest.
    virtual void focusScreenTapToFocus(gfx::Point point);
    virtual void focusScreenCrownDidHitEdge();
    // The pinch: lock (kept) and the grid faded out; zoom factor writes, kept within the active
    // format's range; unlock and the grid back.
    virtual void focusScreenZoomBegan();
    virtual void focusScreenSetZoomFactor(double zoomFactor);
    virtual void focusScreenZoomEnded();
    // Shows the focus screen's ruler and buttons for what the current camera supports, and lets a
    // pan over the screen open the alert below when the lens cannot be set. On a notched phone the
    // buttons are the control strip's (0 focus mode, 1 near, 2 far, 3 peaking, 4 magnifier).
    virtual void configureFocusScreenControls(FocusScreenVC& screen);
    // The alert that the current camera cannot focus manually, offering the back wide camera.
    virtual void showManualFocusUnsupportedAlert(const std::string& message);
    virtual void focusScreenSwitchToWideAngleCamera();

    // The magnifier: a rounded square over the preview showing the picture under its centre four
    // times larger, with focus peaking that a tap inside switches; dragged and flicked about.
    // Main queue.
    virtual void showMagnifier();
    virtual void removeMagnifierIfPresent();
    void layoutMagnifierContent();
    void magnifierDidAppear();
    void tearDownMagnifier();
    void moveMagnifier(ui::PanGestureRecognizer& recognizer);
    void magnifierTouched(ui::LongPressGestureRecognizer& recognizer);
    void magnifierTapped(ui::TapGestureRecognizer& recognizer);
    // Full-screen focus peaking over the preview, on or off. Main queue.
    virtual void setFocusPeakingPreview(bool on);
    // The tap mark fades in where it stands. Main queue.
    virtual void presentTapFocusShape();

    // ---- Exposure, ISO and duration, white balance, histogram feeds ----
    // The exposure, ISO-and-duration and white-balance screens' routines. Main queue; each queues
    // one block on the session queue that works on the device videoDevice names when it runs. A
    // drag is lock (kept), one write per change without a lock, unlock; the writes and the unlock
    // of a drag whose lock failed are skipped. One-shot routines lock, write what the device
    // supports and unlock in one block. Modes are raw values (exposure: 0 locked, 1 auto,
    // 2 continuous, 3 custom; white balance: 0 locked, 1 auto, 2 continuous).
    void exposureScreenLockDevice();
    void setExposureTargetBiasWhileLocked(float bias);
    void exposureScreenUnlockDevice();
    void setExposureTargetBias(float bias);
    void exposureScreenSetExposureMode(int exposureMode);
    // A point in previewView's coordinates: auto exposure there; the shared tap mark jumps to it
    // except in the exposure-bracket shooting mode.
    void exposureScreenTapToExpose(gfx::Point point);
    // Tracking ended and the tap mark removed, then bias 0, continuous auto exposure at the
    // centre and the zoom back to 1.
    void resetExposure();
    // The ISO as given; the duration in seconds (a time of timescale 1,000,000,000).
    void isoDurationScreenLockDevice();
    void setCustomExposureWhileLocked(float iso, double duration);
    void isoDurationScreenUnlockDevice();
    void setCustomExposure(float iso, double duration);
    void setExposureMode(int exposureMode);
    // White balance by temperature (K) and tint: the device's gains, each within
    // 1...maxWhiteBalanceGain (a gain that is not a number becomes 1), in the locked mode.
    void whiteBalanceScreenLockDevice();
    void setWhiteBalanceWhileLocked(float temperature, float tint);
    void whiteBalanceScreenUnlockDevice();
    void setWhiteBalance(float temperature, float tint);
    // A preset with tint 0; once applied, the screen's rulers move there with the label shown.
    void setWhiteBalanceTemperature(float temperature);
    void setWhiteBalanceMode(int whiteBalanceMode);
    // The device's current gains, clamped, as temperature and tint; the caller's thread.
    float currentWhiteBalanceTemperature();
    float currentWhiteBalanceTint();
    // The gray-card screen's Set: the gains that make the frame average grey.
    void setGrayWorldWhiteBalance();
    // The gray-card overlay (mwbOverlayShapeLayer): the preview dimmed outside a rounded square
    // window of half the preview container's width, which opens in 0.5 s; its removal closes
    // it in 0.2 s and then takes the layer away. Main queue.
    void presentManualWhiteBalanceOverlay();
    void removeManualWhiteBalanceOverlay();
    // The pinch on the exposure and white-balance screens: lock (kept) and the grid faded out;
    // zoom factor writes, kept within the device's range; unlock and the grid back.
    void exposureScreenZoomBegan();
    void exposureScreenSetZoomFactor(double zoomFactor);
    void exposureScreenZoomEnded();
    void whiteBalanceScreenZoomBegan();
    void whiteBalanceScreenSetZoomFactor(double zoomFactor);
    void whiteBalanceScreenZoomEnded();
    // The watch crown turned a ruler past its end.
    void isoDurationScreenCrownDidHitEdge();
    void whiteBalanceScreenCrownDidHitEdge();
    // The alert that the current camera cannot take custom gains: the dual-camera icon and both
    // buttons on every camera, the first switching to the back wide camera.
    virtual void showCustomWhiteBalanceUnsupportedAlert(const std::string& message);
    // The same alert for ISO and duration, with the icon of the current camera (one "OK" on a
    // front camera).
    virtual void showCustomExposureUnsupportedAlert(const std::string& message);
    void showCameraUnsupportedAlert(const std::string& message, void (MainViewController::*switchToWide)());
    // The back wide camera, unless it is current (the lens picker follows without animation).
    void isoDurationScreenSwitchToWideAngleCamera();
    void whiteBalanceScreenSwitchToWideAngleCamera();
    // The screens' controls by what the current camera can do: on a notched phone the control
    // strip's buttons (by their place among its subviews), elsewhere the screen's own buttons;
    // the rulers' pans, and the blocker that makes a drag show the unsupported-camera alert.
    // Main queue.
    void configureExposureScreenControls(ExposureScreenVC& screen);
    void configureIsoDurationScreenControls(IsoDurationScreenVC& screen);
    void configureWhiteBalanceScreenControls(WhiteBalanceScreenVC& screen);

    // The histogram feed of the open manual screen: one repeating timer on the main run loop that
    // hands the screen's display the latest half-scale frame. Showing starts a timer; hiding
    // releases it; a pause (elsewhere) invalidates it and keeps it; a restart rebuilds only a
    // kept, invalid timer, at defaultHistogramTimerDuration(). Main queue.
    void setExposureHistogramVisible(bool visible);
    void setIsoDurationHistogramVisible(bool visible, double interval);
    void setWhiteBalanceHistogramVisible(bool visible, double interval);
    void updateHistogramImage(dispatch::Timer& timer);
    void updateHistogramImageISO(dispatch::Timer& timer);
    void updateHistogramImageWB(dispatch::Timer& timer);
    void startExposureHistogramTimer();
    void startIsoDurationHistogramTimer();
    void startWhiteBalanceHistogramTimer();
    // The highlight and shadow clipping preview: a clipping renderer over previewView in place of
    // the plain preview. Turning it off drops only a clipping renderer and puts the device's frame
    // rate back on the session queue. Main queue.
    void setExposureHighlightShadowPreview(bool on);
    void setIsoDurationHighlightShadowPreview(bool on);

    // ---- Overlay marks and animation bookkeeping ----
    // The composition grid, gridOverlayShapeLayer: four thin filled rectangles, two vertical then
    // two horizontal, in that order for every kind, so that a change of kind slides each line from
    // its old place to its new one. Kinds: 1 thirds, 2 golden (3/8 and 5/8), 3 quadrant, 4 square;
    // any other number parks the lines just outside the picture. Main queue.
    // The set-up takes the stored "QuickSettingsGridNumber" into gridNumber and shows it at once.
    virtual void setUpGridOverlay();
    // Slides the lines to the kind's places in 0.4 s; gridNumber keeps the number of the set-up.
    virtual void changeGridOverlay(int to);
    // The quick-settings grid choice, after the choice was stored.
    void gridNumberChanged(int to) override;
    // The grid's path in previewContainerView's coordinates. Phones lay every kind out in the
    // container's bounds (0.5-point lines, 16-point margins); other idioms lay thirds, golden and
    // quadrant out in the root view's bounds (1-point lines, 36 points in, 136 above the bottom),
    // the square and the parked lines in the container's, centred on the root view's height.
    static gfx::Path gridOverlayPath(int kind, const gfx::Rect& viewBounds, const gfx::Rect& containerBounds);
    // The dual-photo frame, dualPhotoOverlayShapeLayer: a 0.5-point rounded frame round the centre
    // half of the picture, and round the centre quarter where the device has a back triple camera.
    // Adding fades it in (0.2 s) and pulses it orange twice 2 s later; adding again while it is
    // shown repeats both; a frame still fading out is replaced by a new one. Removing fades it out
    // (0.3 s) and then takes it away. Main queue.
    static gfx::Path dualPhotoOverlayPath(const gfx::Rect& in);
    void fadeInDualPhotoOverlay();
    void pulseDualPhotoOverlay();

    // The tap mark, tapFocusExposeShapeLayer: a 96-point orange ring (a rounded square on the focus
    // screen, a circle elsewhere) with a centre dot (tapFocusCrossShapeLayer, hidden on the
    // exposure-bias and ISO-and-duration screens). Presented it fades in (0.5 s), then breathes in
    // cycles of 1 s with the focus sound at each, for as long as the camera keeps scanning in
    // auto-focus mode, and ends with a selection haptic; removed it fades out (0.3 s) and hides.
    // Main queue.
    virtual void setUpTapFocusShapeLayer();
    virtual void animateTapFocusShapeActivity();
    void refreshTapFocusShapePath();
    static gfx::Path tapFocusShapePath(ActivePreviewViewController screen, const gfx::Rect& in);
    static gfx::Path tapFocusShapeActivityPath(ActivePreviewViewController screen, const gfx::Rect& in);

    // The controller as the delegate of the animations its parts start over the preview. Each
    // carries its identifier under "id" and the layer it animates; the stop runs the step that
    // follows the animation on that layer, and does nothing to a layer that has been superseded
    // (a newer tap mark presentation, a dual-photo frame or gray-card overlay laid since, a level
    // guide chosen again). Main queue.
    std::shared_ptr<layers::AnimationDelegate> animationDelegate();
    virtual void animationDidStart(const layers::Animation& animation);
    virtual void animationDidStop(const layers::Animation& animation, bool finished);
    // Makes the controller the animation's delegate, under the identifier, for that layer.
    void setAnimationDelegate(layers::Animation& animation, const std::string& id,
                              const std::shared_ptr<layers::Layer>& layer);
    // The layer an animation so prepared was started on, or null once that layer has gone.
    static std::shared_ptr<layers::Layer> animatedLayer(const layers::Animation& animation);

    // ---- Level guide, and the exposure screen's histogram ----
    // The level guide (levelOverlay) over the centre of the preview, fed by device motion every
    // 0.1 s while it shows; levelNumber 1 shows the ring and the tilt mark, 2 also the pitch bar.
    // Adding makes the overlay unless one is shown, sets the tilt's level window from the
    // interface orientation and starts the motion (animated: when the 0.2 s scale-in ends); with
    // an overlay shown it only shows or hides the pitch bar. Removing stops and drops the motion
    // manager; animated, the overlay then scales out in 0.2 s and is taken away at the end, and a
    // guide chosen again meanwhile is a new overlay. Main queue.
    void addLevelGuide(bool animated);
    void removeLevelGuide(bool animated);
    // The quick-settings level choice (the caller stores it): 1 or 2 adds the guide, anything else
    // removes it, both animated.
    void levelNumberChanged(int to) override;
    // Starts the motion updates into the overlay; needs motionManager and motionManagerQueue.
    void startLevelMotionUpdates();
    // The ends of the guide's scale-in and scale-out, for the overlay that was animated (the
    // animation bookkeeping calls them while that overlay is still levelOverlay): a new motion
    // manager and queue and the updates started; the motion stopped and the overlay taken away.
    void levelGuideDidAppear(const std::shared_ptr<LevelOverlay>& animated);
    void levelGuideDidDisappear(const std::shared_ptr<LevelOverlay>& animated);
    // One motion reading as the guide takes it. Upright (|gravity z| < 0.95): the tilt in radians
    // (atan2(gx, gy) + pi) and the pitch in degrees, negated (0 standing vertical). Face up or
    // down: the attitude's roll (folded back for face down) and pitch, in hundredths of a radian.
    // Nothing for gravity of no length.
    struct LevelReading {
        bool upright = true;
        double tilt = 0;
        double roll = 0;
        double pitch = 0;
    };
    static std::optional<LevelReading> levelReading(const motion::DeviceMotion& motion);
    // The motion handler, on motionManagerQueue: the reading goes to the overlay on the main
    // queue while the controller and its overlay exist.
    static void handleLevelMotion(const std::weak_ptr<MainViewController>& controller,
                                  const motion::DeviceMotion* motion);
    // ---- Exposure control screens and the control strip (main queue) ----
    // Replaces the strip (notched phones) by one for that screen, just above the control centre.
    void showControlStrip(ActivePreviewViewController screen, bool animated);
    void controlStripButtonPressed(int rawValue) override;
    std::shared_ptr<IsoDurationScreenVC> activeIsoDurationScreen() override;
    std::shared_ptr<capture::Device> currentVideoDevice() override;
    std::shared_ptr<ControlStripView> manualControlStrip() override;
    // The exposure screen's ISO-and-duration button: the exposure button opens that screen.
    void exposureScreenOpenIsoDurationScreen() override;
    double exposureScreenZoomFactor() override;
    // The owner's side of the exposure screen's histogram (the feed paused while the display
    // switches its kind, and the kind remembered).
    std::shared_ptr<HistogramDisplayDelegate> makeExposureHistogramDelegate() override;

    // ---- Context menus and sharing (camera_screen/MainViewController+ContextMenus.cpp and
    // +Sharing.cpp), all on the main queue ----
    // Adds the context-menu interactions to the focus, exposure, white-balance and camera-roll
    // buttons (called once the view tree is built).
    void installContextMenus();
    std::shared_ptr<ui::ContextMenuConfiguration> contextMenuConfiguration(ui::ContextMenuInteraction& interaction,
                                                                           gfx::Point location) override;
    std::optional<ui::TargetedPreview> previewForHighlightingMenu(ui::ContextMenuInteraction& interaction,
                                                                  const ui::ContextMenuConfiguration& configuration) override;
    std::optional<ui::TargetedPreview> previewForDismissingMenu(ui::ContextMenuInteraction& interaction,
                                                                const ui::ContextMenuConfiguration& configuration) override;
    void willPerformPreviewAction(ui::ContextMenuInteraction& interaction, const ui::ContextMenuConfiguration& configuration,
                                  ui::ContextMenuInteractionAnimator& animator) override;
    // Whether a long press on the view (the focus, exposure or white-balance button) opens its
    // menu now: not while the button's own screen is open, nor for a camera without the mode.
    bool opensControlMenu(const std::shared_ptr<ui::View>& view) const;
    // The menus, rebuilt from the device and the settings each time one opens.
    std::shared_ptr<ui::Menu> focusContextMenu();
    std::shared_ptr<ui::Menu> exposureContextMenu();
    std::shared_ptr<ui::Menu> whiteBalanceContextMenu();
    std::shared_ptr<ui::ViewController> cameraRollPreviewController(const photos::Asset& asset);
    std::shared_ptr<ui::Menu> cameraRollContextMenu(const photos::Asset& asset);
    void commitCameraRollPreview();
    void openInOutsideEditor(const photos::Asset& asset);
    void deleteAsset(const photos::Asset& asset);
    // Sharing the newest photo: image data, the RAW chooser, the RAW file, a video's copy. The
    // controller's view refuses touches from the entry until a sheet or an alert is up.
    void shareAsset(const photos::Asset& asset);
    void shareImageData(const photos::Asset& asset);
    void shareRawResource(const photos::AssetResource& resource);
    void shareVideo(const photos::Asset& asset);

private:
    friend class MainViewControllerPeer;  // the tests' one way to the internals

    // ---- The parts' own state: each reached only through the part's files, on its queue ----
    std::unique_ptr<FocusMagnifier> focusMagnifier_;  // main
    std::unique_ptr<LevelGuide> levelGuide_;  // main
    std::unique_ptr<SelfTimer> selfTimer_;  // main
    std::unique_ptr<HistogramFeeds> histogramFeeds_;  // main
    std::unique_ptr<VolumeCapture> volumeCapture_;  // main
    std::unique_ptr<ManualDeviceLocks> manualDeviceLocks_;  // session
    std::unique_ptr<BracketExposures> bracketExposures_;  // main, session
    std::unique_ptr<LivePhotoCaptures> livePhotoCaptures_;  // session, main
    std::unique_ptr<OverlayAnimations> overlayAnimations_;  // main
    std::unique_ptr<CameraScreenLayout> cameraScreenLayout_;  // main
    std::unique_ptr<TapMarks> tapMarks_;  // main
    std::unique_ptr<QuickSettingsDrawer> quickSettingsDrawer_;  // main

    // The view tree by layout, from loadView().
    void settleLensCapabilities();
    void buildTabletLayout();
    void buildPhoneLayout();
    void applyNotchedLayout(const std::shared_ptr<ui::LayoutConstraint>& gapConstraint);
    void applyPlainLayout();
};
