#pragma once
// The application's one camera controller, a hub made of parts. The root controller makes exactly
// one and keeps it for the life of the process. Each subsystem defines its part in its own folder
// (MainViewController+<Part>.cpp); the state one part alone uses lives in that part's class, owned
// privately below. The fields several parts share are grouped by the queue that owns them: public
// where objects other than the controller read them, private otherwise.

#include "camera_roll/CameraRollVCDelegate.h"
#include "camera_screen/CameraPickerDelegate.h"
#include "camera_screen/CameraRollButtonDelegate.h"
#include "camera_screen/ControlCenterButtonDelegate.h"
#include "camera_screen/ControlCenterPopupDelegate.h"
#include "camera_screen/DefaultScreenVCDelegate.h"
#include "camera_screen/PreviewScreenButtonDelegate.h"
#include "camera_screen/ShootingModeVCDelegate.h"
#include "camera_screen/ShutterButtonDelegate.h"
#include "capture/ActivePreviewViewController.h"
#include "capture/SessionSetupResult.h"
#include "common/FileFormat.h"
#include "common/ShootingMode.h"
#include "manual_screens/ControlStripViewDelegate.h"
#include "manual_screens/ExposureScreenVCDelegate.h"
#include "manual_screens/FocusScreenVCDelegate.h"
#include "manual_screens/IsoDurationScreenVCDelegate.h"
#include "manual_screens/QuickGuideHost.h"
#include "manual_screens/WhiteBalanceScreenVCDelegate.h"
#include "onboarding/OnboardingViewControllerDelegate.h"
#include "onboarding/PermissionsVCDelegate.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/capture/DevicePosition.h"
#include "platform/capture/ExposureMode.h"
#include "platform/capture/FlashMode.h"
#include "platform/capture/FocusMode.h"
#include "platform/capture/PhotoQualityPrioritization.h"
#include "platform/capture/VideoDataOutput.h"
#include "platform/capture/VideoOrientation.h"
#include "platform/capture/WhiteBalanceMode.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/ContextMenuInteractionDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/watch/SessionDelegate.h"
#include "settings/CameraProfilePCDelegate.h"
#include "settings/SettingsNCDelegate.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class CameraPermissionsDeniedVC;
class CameraPicker;
class CameraRollButton;
class CameraRollTransition;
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
class PreviewView;
class SettingsNC;
class ShootingModeVC;
class ShutterButton;
class WhiteBalanceScreenVC;
namespace capture {
class AudioSession;
class DepthDataOutput;
class DepthDataOutputDelegate;
class Device;
class DeviceInput;
class DeviceType;
class MediaTime;
class PhotoCaptureDelegate;
class PhotoOutput;
class PhotoSettings;
class Session;
enum class DataDroppedReason : int;
struct KeyValueChange;
}  // namespace capture
namespace defaults {
class UserDefaults;
}
namespace dispatch {
class Queue;
class Timer;
}  // namespace dispatch
namespace foundation {
class Notification;
}
namespace gfx {
class Path;
struct AffineTransform;
}  // namespace gfx
namespace imaging {
class ColorSpace;
class DepthData;
class Image;
}  // namespace imaging
namespace layers {
class Animation;
class AnimationDelegate;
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
struct DeviceMotion;
}
namespace photos {
class Asset;
class AssetResource;
}  // namespace photos
namespace ui {
class ContextMenuConfiguration;
class GestureRecognizer;
class LayoutConstraint;
class LongPressGestureRecognizer;
class Menu;
class PanGestureRecognizer;
class StackView;
class TapGestureRecognizer;
class View;
class VisualEffectView;
}  // namespace ui
namespace watch {
class Session;
}

// The parts' own state (see the private section).
class ApplicationLife;
class BracketExposures;
class CameraScreenLayout;
class ControlCenterBackground;
class ControlCenterTorch;
class FileFormatModel;
class FocusMagnifier;
class FrameDelivery;
class HistogramFeeds;
class LevelGuide;
class LivePhotoCaptures;
class LocationMetadata;
class ManualDeviceLocks;
class OverlayAnimations;
class PreviewOverlays;
class QuickGuides;
class QuickSettingsDrawer;
class SelfTimer;
class SessionObservers;
class ShootingModeModel;
class TapMarks;
class VolumeCapture;

class MainViewController : public ui::ViewController,
                           public ShutterButtonDelegate,
                           public CameraPickerDelegate,
                           public CameraRollButtonDelegate,
                           public CameraRollVCDelegate,
                           public ControlCenterButtonDelegate,
                           public ControlCenterPopupDelegate,
                           public ShootingModeVCDelegate,
                           public PreviewScreenButtonDelegate,
                           public capture::VideoDataOutputSampleBufferDelegate,
                           public PermissionsVCDelegate,
                           public watch::SessionDelegate,
                           public FocusScreenVCDelegate,
                           public WhiteBalanceScreenVCDelegate,
                           public ExposureScreenVCDelegate,
                           public IsoDurationScreenVCDelegate,
                           public ControlStripViewDelegate,
                           public DefaultScreenVCDelegate,
                           public QuickGuideHost,
                           public OnboardingViewControllerDelegate,
                           public SettingsNCDelegate,
                           public CameraProfilePCDelegate,
                           public ui::ContextMenuInteractionDelegate {
public:
    // ---- Focus and white-balance screens: what their delegates read (main queue) ----
    std::shared_ptr<capture::Device> screensVideoDevice() override;
    std::shared_ptr<ControlStripView> screensControlStrip() override;
    bool screensMagnifierShouldShow() override;
    FileFormat screensFileFormatNumber() override;
    ShootingMode screensShootingModeNumber() override;

public:
    MainViewController();
    ~MainViewController() override;
    MainViewController(const MainViewController&) = delete;
    MainViewController& operator=(const MainViewController&) = delete;

    // What the parts' queued blocks capture: never keeps the controller alive (it must be owned by
    // a shared_ptr).
    std::weak_ptr<MainViewController> weakSelf();
    // The parts reached from helpers outside the controller's own files.
    ManualDeviceLocks& manualDeviceLocks() { return *manualDeviceLocks_; }
    // The shooting mode and the file format: the wheel and the external requests choose them
    // there; the shutter button, the wheel and the format badge (or the quick-settings button)
    // follow them.
    ShootingModeModel& shootingModeModel() { return *shootingModes_; }
    FileFormatModel& fileFormatModel() { return *fileFormats_; }
    ShootingMode shootingModeNumber() const;
    FileFormat fileFormatNumber() const;
    HistogramFeeds& histogramFeeds() { return *histogramFeeds_; }
    // What the parts' own helpers read of the private state, each on the queue that owns it.
    const std::shared_ptr<dispatch::Queue>& sessionWorkQueue() const { return sessionQueue; }
    const std::shared_ptr<capture::Session>& captureSession() const { return session; }
    const std::shared_ptr<capture::DeviceInput>& currentVideoDeviceInput() const { return videoDeviceInput; }
    const std::shared_ptr<capture::PhotoOutput>& currentPhotoOutput() const { return photoOutput; }
    const std::optional<capture::VideoDimensions>& requestedMaxPhotoResolution() const { return maxPhotoResolution; }
    capture::FlashMode currentFlashMode() const { return flashMode; }
    gfx::Size requestedPreviewThumbnailSize() const { return previewThumbnailSize; }
    capture::VideoOrientation currentStillImageOrientation() const { return stillImageOrientation; }
    const std::shared_ptr<imaging::ColorSpace>& workingColorSpace() const { return colorspace; }
    std::shared_ptr<ExposureScreenVC> activeExposureScreen() const { return exposureScreenVC; }
    std::shared_ptr<WhiteBalanceScreenVC> activeWhiteBalanceScreen() const { return whiteBalanceScreenVC; }
    const std::shared_ptr<layers::ShapeLayer>& grayCardOverlay() const { return mwbOverlayShapeLayer; }
    bool magnifierIsUp() const { return isMagnifierUp; }
    // The pulse on the control-centre button of a manual screen, as a reset from a request shows.
    void pulseManualControlButton(ActivePreviewViewController screen);
    // The capture delegates in flight, by the capture's unique identifier (any thread).
    void recordCaptureInFlight(std::int64_t identifier, std::shared_ptr<capture::PhotoCaptureDelegate> delegate);
    void forgetCaptureInFlight(std::int64_t identifier);
    std::size_t capturesInFlightCount();

    // ---- Shared fields other objects read or write, by the queue that owns them --------------
    // A field is written only on its queue; another queue reads it only as its comment says (an
    // atomic, a mutex, or a block its queue queues after the write).

    // Main queue: the views the control-centre popup moves and fades, the controls and screens the
    // manual screens, the control strip and the camera roll reach.
    std::shared_ptr<PreviewView> previewView;
    std::shared_ptr<ui::View> previewContainerView;  // hosts the overlays above the preview
    std::shared_ptr<ui::VisualEffectView> controlCenterContainerView;
    std::shared_ptr<ui::View> controlCenterView;
    std::shared_ptr<ControlStripView> controlStripView;
    std::shared_ptr<ShutterButton> shutterButton;
    std::shared_ptr<ControlCenterButton> exposureButton;
    std::shared_ptr<CameraRollButton> cameraRollButton;
    std::shared_ptr<CameraPicker> cameraPicker;
    std::shared_ptr<FocusScreenVC> focusScreenVC;
    std::shared_ptr<IsoDurationScreenVC> isoDurationScreenVC;
    ActivePreviewViewController activePreviewVC = ActivePreviewViewController::none;
    std::shared_ptr<CameraRollVC> cameraRollVC;
    // Device traits, settled by the view construction before the session starts; other queues
    // read them only in blocks queued after that.
    bool isNotchedPhone = false;

    // Main queue: the quick-settings choices. The store is safe on any thread; the session queue
    // reads the numbers only in the blocks each change queues after its write.
    std::shared_ptr<defaults::UserDefaults> settings;
    bool geoLocationOn = true;

    // Session queue: the current camera.
    std::shared_ptr<capture::Device> videoDevice;

    // bufferFrame queue: the subject tracker's flag (written on the main queue, read here through
    // std::atomic_ref).
    bool isSubjectTracking = false;

    // ---- View tree ---------------------------------------------------------------------------
    void loadView() override;
    void notchButtonPressed();

    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override;
    bool prefersStatusBarHidden() const override;
    ui::StatusBarAnimation preferredStatusBarUpdateAnimation() const override;
    bool shouldAutomaticallyForwardRotationMethods() const override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override;
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;

    // ---- Lazy state --------------------------------------------------------------------------
    std::shared_ptr<ui::View> activePreviewScreenView();
    void updateMaxResIndicator(bool animated);

    // ---- Application life (the application delegate forwards these) ---------------------
    virtual void applicationDidBecomeActive();
    virtual void applicationWillResignActive();
    virtual void applicationDidEnterBackground();
    virtual void applicationWillEnterForeground();
    virtual void applicationWillTerminate();

    // ---- External requests --------------------------------------------------------------------
    virtual void handleExternalRequest(const std::string& request);
    virtual void performExternalRequest(const std::string& request);
    void replayParkedExternalRequest();

    // ---- Start-up, session and camera (filled in by their parts) ----------------------------
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void permissionsFinished(int cameraAuthorizationStatus) override;
    virtual void addObservers();
    virtual void removeObservers();
    virtual void configureSession();
    // Main queue, before the configuration is queued: the audio session the volume buttons are
    // watched through, on systems without the capture-event interaction.
    void makeAudioSession();
    virtual void setupViews();
    virtual void addPreviewBlur();
    virtual void removePreviewBlur(double duration);
    virtual void refreshControlCenterBackground();
    virtual void changeCamera(std::shared_ptr<capture::Device> device, capture::DevicePosition position, double zoomFactor);
    virtual void resetCurrentCamera();
    virtual void showCameraPermissionsDenied();
    virtual void startLocationUpdates();
    virtual void selectConfiguredCamera();
    // Inside an open configuration; false when it failed and has committed the configuration itself.
    virtual bool configureDepthDataOutput(bool hidesDepthPreview);
    // Turns the video-data and depth-data connections upright; they are made at a configuration's
    // commit, so this follows each commit that may have made new ones.
    void turnDataConnectionsUpright();
    virtual void removeDepthDataOutput();
    virtual void showConfigurationFailedAlert();
    void removeNotificationObservers();

    // ---- First launch and application life ---------------------------------------------------
    virtual void prepareVolumeCapture();
    virtual void resetZoomToNative();
    virtual void configureAfterPermissions();
    virtual void setupAfterPermissions();
    virtual void removePermissionsScreen();
    virtual void showOnboardingPrompt();
    virtual void resetScreensVisited();
    virtual void markScreensVisited();

    // ---- Preview blur ------------------------------------------------------------------------
    std::shared_ptr<layers::Layer> makePreviewBlurLayer();
    void previewBlurRemoveDidStop();
    // The background's cross-fade ended, run to its end or interrupted.
    void controlCenterBackgroundDidStop(const layers::Animation& animation, bool finished);
    // The camera paused or resumed: the background cycle stops with it and starts again after.
    void pauseControlCenterBackground();
    void resumeControlCenterBackground();

    // ---- Rotation and traits -----------------------------------------------------------------
    void viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) override;
    void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;
    void rotateControlsAlongside(const gfx::AffineTransform& targetTransform);
    void finishRotation();

    // ---- Session events (the observers that addObservers() installs) -------------------------
    virtual void focusModeChanged(const capture::KeyValueChange& change);
    virtual void lensPositionChanged();
    virtual void exposureModeChanged(const capture::KeyValueChange& change);
    virtual void exposureDurationChanged();
    virtual void isoChanged();
    virtual void exposureTargetOffsetChanged(const capture::KeyValueChange& change);
    virtual void whiteBalanceModeChanged(const capture::KeyValueChange& change);
    virtual void whiteBalanceGainsChanged(const capture::KeyValueChange& change);
    virtual void outputVolumeChanged(const capture::KeyValueChange& change);
    virtual void subjectAreaDidChange(const foundation::Notification& notification);
    virtual void sessionRuntimeError(const foundation::Notification& notification);
    virtual void sessionDidStart(const foundation::Notification& notification);
    virtual void sessionDidStop(const foundation::Notification& notification);
    virtual void sessionWasInterrupted(const foundation::Notification& notification);
    virtual void sessionInterruptionEnded(const foundation::Notification& notification);
    virtual void audioSessionInterruptedWithNotification(const foundation::Notification& notification);
    virtual void showMicrophoneWarning();

    // ---- Delegates of the camera-screen controls ---------------------------------------------
    void capturePhoto() override;
    void startSelfTimer(int duration) override;
    void selfTimerDidFinish() override;
    void removeSelfTimerLabel() override;
    bool isSelfTimerLabelShown() override;
    void fadeSelfTimerLabel() override;
    void endSelfTimer() override;
    void cancelSelfTimer() override;
    void stopSubjectTracking() override;
    void setRightNotchIcon(ShootingMode mode, bool animated) override;
    bool showsShootingModeInNotch() override { return isNotchedPhone; }
    void switchCamera(ControlCenterButtonType to) override;
    void showControlCenterPopup(std::vector<ControlCenterButtonType> buttonTypes, int selectedIndex,
                                bool hasTorch, int buttonID, gfx::Point origin) override;
    void openCameraRoll(bool animated, bool stopsSession) override;
    void requestPhotoLibraryAccess() override;
    void controlCenterButtonPressed(const std::shared_ptr<ControlCenterButton>& button) override;
    void controlCenterButtonLongPressed(const std::shared_ptr<ControlCenterButton>& button) override;

    virtual void openQuickSettings();
    virtual void setLeftNotchIcon(FileFormat format, bool animated);
    // The current format on the left notch badge, or on a phone without a notch and the tablet the
    // quick-settings button's icon; follows the format model.
    void showFileFormat(FileFormat format, bool animated);
    void updateNotchBadge(const std::shared_ptr<NotchButton>& badge, const std::variant<std::monostate, ShootingMode, FileFormat>& icon, bool animated);
    // The activity is set on `on` (the camera view when null) and made current.
    void donateShortcut(std::string_view action, const std::string& title, std::vector<std::string> keywords = {},
                        const std::shared_ptr<ui::View>& on = nullptr);

    // ---- Called by the external requests (filled in by their parts) ----------------------
    virtual void closeQuickSettings();
    virtual void fullSettingsWillDismiss();
    virtual void fullSettingsDidDismiss();
    virtual void presentFullSettings();
    void fullSettingsDismissalAnimationTasks() override;
    void fullSettingsDismissalCancelled() override;
    void closeCameraRoll(std::function<void()> completion) override;
    // ---- Camera-roll transition ----
    std::shared_ptr<CameraRollVC> currentCameraRoll() const override { return cameraRollVC; }
    void showCameraRollButton() override;
    void finishInteractiveCameraRollClose() override;
    void cameraRollDidCloseByDrag();
    void shrinkCameraView() override;
    void restoreCameraView() override;
    void setCameraViewScale(double scale);
    void showCameraRollEmptyAlert();
    void showPermissionsDeniedAlert();
    // A format or a shooting mode chosen (the models' choosers): applied to the screen and the
    // capture set-up, and set in the model.
    virtual void picker2ValueChanged(FileFormat fileFormat);
    virtual void picker3ValueChanged(ShootingMode shootingMode);
    virtual void showPulseAnimation(const std::shared_ptr<ui::View>& view, gfx::Point point);
    virtual void removeTapFocusShape();
    virtual void cancelSubjectTracking();

    // ---- Control centre: buttons, popup and the quick-settings drawer (camera screen) -------
    void controlCenterPopupDidSelect(ControlCenterButtonType type, int buttonID) override;
    void controlCenterPopupSetTorchLevel(float torchLevel) override;
    float controlCenterPopupGetTorchLevel() override;
    void controlCenterPopupSetMaxResolution(bool largest) override;
    void removeControlCenterPopup(bool animated) override;
    std::pair<bool, bool> rawCapabilities() override;
    void setControlsShownBesideCameraInformation(bool shown) override;
    void layoutControlCenterBesideCameraInformation() override;
    void setPreviewRaisedForCameraInformation(bool raised) override;
    void cameraInformationDidAppear() override;
    // ---- The camera profiles' pages (main queue) ----
    void selectCameraInPicker(const std::string& deviceType, capture::DevicePosition position) override;
    void collapseControlCenterPopup();
    void detachControlCenterPopup();
    void setTorch(float level);
    void switchTorchOff();
    void setSceneMonitoringFlashMode(capture::FlashMode mode);
    void removeControlStrip();
    void replaceManualScreen(const std::shared_ptr<ControlCenterButton>& pressedButton);
    void embedManualScreen(const std::shared_ptr<ui::ViewController>& screen);
    void resetFocusToContinuousAuto();
    void resetExposureToContinuousAuto();
    void applyWhiteBalanceMode(capture::WhiteBalanceMode whiteBalanceMode);
    void resetQuickSettings();
    void restoreSessionAfterQuickSettingsReset();
    void startQuickSettingsAnimator(bool opening);
    void prepareQuickSettingsOpening();
    void prepareQuickSettingsClosing();
    void quickSettingsPanGestureDetected(ui::PanGestureRecognizer& recognizer);
    void quickSettingsClosingPanGestureDetected(ui::PanGestureRecognizer& recognizer);
    bool quickSettingsPanShouldBegin(ui::GestureRecognizer& recognizer);
    void installQuickSettingsPan(bool opening);
    void tearDownQuickSettings(bool offersTip);
    void removeQuickSettingsWithoutAnimation();
    // When the camera screen shows again (the drawer closed, the settings sheet gone): the open
    // manual screen's histogram feed restarts, and the screen takes device reports again.
    void restartActiveScreenHistogramTimer();
    void letActiveScreenTakeStatusUpdates();
    void previewScreenButtonPressed(PreviewButtonType type) override;
    void setShowLabelButtonHighlighted(bool highlighted) override;
    bool isNotchedPhoneForPanel() override { return isNotchedPhone; }
    void geoLocationChanged(int row) override { setGeoLocationOn(row); }
    static std::string deviceModelIdentifier();

    // ---- Quick guides and the quick-timer tip (camera screen) ----------------------------------
    bool canShowQuickGuide(int screenNumber) override;
    void showQuickGuide(int screenNumber) override;
    void dimControlsForOnboarding() override;
    void hideScreenButtonsForOnboarding(int screenNumber) override;
    void showScreenButtonsForOnboarding(int screenNumber, bool isFinal) override;
    void restoreControlsAfterOnboarding() override;
    void removeOnboarding() override;
    // The quick-timer tip on the shutter, offered when the quick-settings drawer has closed.
    void showQuickTimerTip();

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
    virtual void sendWatchApplicationContext();
    virtual void sendCrownDidHitEdge();
    void forwardCrownDelta(double delta, bool ifSupported, const std::shared_ptr<ui::ViewController>& screen,
                           const std::function<void(double)>& adjust);
    void forwardCrownDeltaToExposureScreen(double delta);
    void forwardCrownDeltaToIsoDurationScreen(double delta);

    // ---- GPS metadata ----
    void locationManager(location::LocationManager& manager, const std::vector<location::Location>& locations);
    void locationManager(location::LocationManager& manager, const location::Heading& heading);
    void locationManager(location::LocationManager& manager, location::AuthorizationStatus status);
    std::shared_ptr<location::LocationManagerDelegate> gpsLocationManagerDelegate();
    foundation::ValueDictionary copyGPSDictionary();  // any thread: a copy under the dictionary's mutex

    // ---- Session events, volume capture and key commands ----
    virtual void flashSceneChanged(const capture::KeyValueChange& change);
    virtual void subjectTrackerDidUpdate(gfx::Rect boundingBox);
    virtual void setVolumeSlider(float level);
    bool canBecomeFirstResponder() const override;
    std::vector<std::shared_ptr<ui::KeyCommand>> keyCommands() const override;
    virtual void performCommand(const ui::KeyCommand& sender);

    // ---- Capture requests ----
    // The shots fired by one hold of the shutter share the burst identifier they are saved with.
    void captureBurst(const std::string& burstIdentifier);
    void captureSinglePhoto();
    void captureLivePhoto();
    void captureDepthPhoto();
    void captureDualPhoto();
    void captureBracket();

    std::shared_ptr<capture::PhotoSettings> makePhotoSettings();
    std::shared_ptr<capture::PhotoSettings> makePlainPhotoSettings();
    static std::vector<std::uint32_t> rawPixelFormatTypes(const capture::PhotoOutput& output,
                                                          const std::string& fileType);
    std::shared_ptr<capture::PhotoSettings> bracketPhotoSettings();
    void storeBracketExposure(int slot) override;
    void resetBracketExposures() override;

    void endShutterBlackout(double duration);
    void captureDidCapturePhoto();
    void captureDidFinishProcessing(std::shared_ptr<const imaging::Image> thumbnail, int badgeNumber);
    void continueBurst(std::shared_ptr<const imaging::Image> thumbnail, const std::string& burstIdentifier);
    // Drops the delegate from the in-flight table on the calling thread, then runs `then` on main.
    void captureCompleted(const capture::PhotoCaptureDelegate& delegate, std::function<void()> then);
    void bracketCaptureCompleted(const capture::PhotoCaptureDelegate& delegate);
    void captureProcessingChanged(bool processing);
    void reenableCaptureControls();
    void incrementShotCount();
    void reenableCaptureControlsAndCountShot();
    void restorePreviewOpacity();

    void livePhotoCaptureChanged(bool capturing);
    void updateLivePhotoCaptureCount(bool capturing);  // session queue
    void updateLivePhotoIndicator(int count);          // main queue
    void livePhotoDidFinishProcessing(std::shared_ptr<const imaging::Image> thumbnail);
    void showLivePhotoThumbnail(std::shared_ptr<const imaging::Image> thumbnail);  // main queue

    struct CaptureEvent {
        enum class Phase { began = 0, ended = 1, cancelled = 2 };
        Phase phase = Phase::began;
    };
    void setUpVolumeButtonInteraction();
    void handlePrimaryCaptureEvent(const CaptureEvent& event);
    void handleSecondaryCaptureEvent(const CaptureEvent& event);

    std::vector<std::shared_ptr<ui::View>> selfTimerLockedControls() const;
    void endSelfTimerCountdown();

    // ---- Camera switching, lens capabilities, depth preview and camera reset ----
    virtual void performCameraChange(std::shared_ptr<capture::Device> device, double zoomFactor);
    // The interface step of a switch, given the format the new camera keeps: a RAW format it cannot
    // take gives way, and the format is set here, on the main queue, where its badge follows it.
    virtual void updateInterfaceAfterCameraChange(FileFormat cameraFormat);
    virtual void updateLensCapabilities();
    virtual void showDualCameraWarningIfDue();
    virtual void showDualCameraWarning();
    virtual void setUpDepthPreview(bool hidden);
    virtual void removeDepthPreview();
    virtual void resetAllCameraSettings();  // the runtime-visible name of the camera reset
    virtual void resetCurrentCameraDevice();
    virtual void resetActiveScreenAfterCameraReset();
    virtual void addLivePhotoMicrophoneInput();
    virtual bool removeMicrophoneInput();
    virtual void hideMagnifier(bool clearsShouldShow);
    virtual void addDualPhotoOverlay();
    virtual void removeDualPhotoOverlay();
    virtual void updateFlashModeButton();

    // ---- Outputs: reconfiguration, points of interest, frame delivery ----
    virtual void updatePhotoQualityPrioritization();
    virtual void updatePortraitEffectsMatteDelivery();
    virtual void applyPhotoQualityPrioritization(capture::PhotoQualityPrioritization prioritization);
    virtual void applyPortraitEffectsMatteDelivery(bool enabled);
    virtual void enableDepthPreviewOutputs();
    virtual void disableDepthPreviewOutputs();
    virtual void reconfigureForLivePhoto();
    virtual void reconfigureForShootingModeChange();
    virtual void reconfigureForBackWideCamera();
    virtual void reconfigureForDualPhoto();
    virtual void switchToBackCamera(const capture::DeviceType& type);
    virtual void reconfigureForDepthMode();
    virtual void configureOutputsForLivePhoto();
    virtual void configureOutputsForFrontDepth();
    virtual void configureOutputsForBackWideDepth();
    virtual void configureOutputsForModeChange();
    virtual void configureOutputsForDualPhoto();
    virtual void restoreOutputsAfterDepthPreview();
    virtual void restoreOutputsWithPreviewRenderer();
    virtual void restoreOutputsWithoutPreviewRenderer();
    virtual void rampZoomBackToOne();
    void setGeoLocationOn(int tileValue);
    // Geotagging as the stored switch has it: on when nothing is stored, or 1; off for any other
    // number. Main queue.
    void readStoredGeoLocationOn();
    void setCameraPaused(bool pause, bool keepsPreview, bool keepsSession) override;

    virtual void focus(capture::FocusMode focusMode, gfx::Point point, bool monitorSubjectAreaChange);
    virtual void expose(capture::ExposureMode exposureMode, gfx::Point point, bool monitorSubjectAreaChange);
    virtual void focus(capture::FocusMode focusMode, capture::ExposureMode exposureMode, gfx::Point point,
                       bool monitorSubjectAreaChange);
    virtual void startSubjectTracking(gfx::Point point);
    virtual void endFocusTracking(bool withRemovingTapFocusShape);
    std::shared_ptr<imaging::Image> latestCameraBufferImage() const;  // any thread
    void captureOutput(const std::shared_ptr<capture::VideoDataOutput>& output,
                       const std::shared_ptr<capture::SampleBuffer>& didOutput,
                       const std::shared_ptr<capture::Connection>& from) override;
    void depthDataOutputDidOutput(const std::shared_ptr<capture::DepthDataOutput>& output,
                                  const std::shared_ptr<imaging::DepthData>& depthData, capture::MediaTime timestamp,
                                  const std::shared_ptr<capture::Connection>& connection);
    void depthDataOutputDidDrop(const std::shared_ptr<capture::DepthDataOutput>& output,
                                const std::shared_ptr<imaging::DepthData>& depthData, capture::MediaTime timestamp,
                                const std::shared_ptr<capture::Connection>& connection,
                                capture::DataDroppedReason reason);
    std::shared_ptr<capture::DepthDataOutputDelegate> depthDataDelegate();

    // ---- Manual focus: device configuration, focus operations, magnifier and peaking ----
    virtual void focusScreenLockDevice();
    virtual void setLensPosition(double lensPosition);
    virtual void focusScreenUnlockDevice();
    virtual void lockFocusAtNearest();
    virtual void lockFocusAtFarthest();
    virtual void setContinuousAutoFocus();
    virtual void lockFocus();
    virtual void resetFocus();
    virtual void focusScreenTapToFocus(gfx::Point point);
    virtual void focusScreenCrownDidHitEdge();
    virtual void focusScreenZoomBegan();
    virtual void focusScreenSetZoomFactor(double zoomFactor);
    virtual void focusScreenZoomEnded();
    virtual void configureFocusScreenControls(FocusScreenVC& screen);
    virtual void showManualFocusUnsupportedAlert(const std::string& message);
    virtual void focusScreenSwitchToWideAngleCamera();

    virtual void showMagnifier();
    virtual void removeMagnifierIfPresent();
    void layoutMagnifierContent();
    void magnifierDidAppear();
    void tearDownMagnifier();
    void moveMagnifier(ui::PanGestureRecognizer& recognizer);
    void magnifierTouched(ui::LongPressGestureRecognizer& recognizer);
    void magnifierTapped(ui::TapGestureRecognizer& recognizer);
    virtual void setFocusPeakingPreview(bool on);
    virtual void presentTapFocusShape();

    // ---- Exposure, ISO and duration, white balance, histogram feeds ----
    void exposureScreenLockDevice();
    void setExposureTargetBiasWhileLocked(float bias);
    void exposureScreenUnlockDevice();
    void setExposureTargetBias(float bias);
    void exposureScreenSetExposureMode(capture::ExposureMode exposureMode) override;
    void exposureScreenTapToExpose(gfx::Point point);
    void isoDurationScreenTapToExpose(gfx::Point point) override;
    void resetExposure();
    void isoDurationScreenLockDevice();
    void setCustomExposureWhileLocked(float iso, double duration);
    void isoDurationScreenUnlockDevice();
    void setCustomExposure(float iso, double duration);
    void setExposureMode(capture::ExposureMode exposureMode) override;
    void whiteBalanceScreenLockDevice();
    void setWhiteBalanceWhileLocked(float temperature, float tint);
    void whiteBalanceScreenUnlockDevice();
    void setWhiteBalance(float temperature, float tint);
    void setWhiteBalanceTemperature(float temperature);
    void setWhiteBalanceMode(capture::WhiteBalanceMode whiteBalanceMode) override;
    float currentWhiteBalanceTemperature();
    float currentWhiteBalanceTint();
    void setGrayWorldWhiteBalance();
    void presentManualWhiteBalanceOverlay();
    void removeManualWhiteBalanceOverlay();
    void exposureScreenZoomBegan();
    void exposureScreenSetZoomFactor(double zoomFactor);
    void exposureScreenZoomEnded();
    void whiteBalanceScreenZoomBegan();
    void whiteBalanceScreenSetZoomFactor(double zoomFactor);
    void whiteBalanceScreenZoomEnded();
    void isoDurationScreenCrownDidHitEdge();
    void whiteBalanceScreenCrownDidHitEdge();
    virtual void showCustomWhiteBalanceUnsupportedAlert(const std::string& message);
    virtual void showCustomExposureUnsupportedAlert(const std::string& message);
    void showCameraUnsupportedAlert(const std::string& message, void (MainViewController::*switchToWide)());
    void isoDurationScreenSwitchToWideAngleCamera();
    void whiteBalanceScreenSwitchToWideAngleCamera();
    void configureExposureScreenControls(ExposureScreenVC& screen);
    void configureIsoDurationScreenControls(IsoDurationScreenVC& screen);
    void configureWhiteBalanceScreenControls(WhiteBalanceScreenVC& screen);

    void setExposureHistogramVisible(bool visible);
    void setIsoDurationHistogramVisible(bool visible, double interval);
    void setWhiteBalanceHistogramVisible(bool visible, double interval);
    void updateHistogramImage(dispatch::Timer& timer);
    void updateHistogramImageISO(dispatch::Timer& timer);
    void updateHistogramImageWB(dispatch::Timer& timer);
    void startExposureHistogramTimer();
    void startIsoDurationHistogramTimer();
    void pauseIsoDurationHistogramTimer();
    void startWhiteBalanceHistogramTimer();
    void pauseWhiteBalanceHistogramTimer() override;
    void setExposureHighlightShadowPreview(bool on);
    void setIsoDurationHighlightShadowPreview(bool on);

    // ---- Overlay marks and animation bookkeeping ----
    virtual void setUpGridOverlay();
    virtual void changeGridOverlay(int to);
    void gridNumberChanged(int to) override;
    static gfx::Path gridOverlayPath(int kind, const gfx::Rect& viewBounds, const gfx::Rect& containerBounds);
    static gfx::Path dualPhotoOverlayPath(const gfx::Rect& in);
    void fadeInDualPhotoOverlay();
    void pulseDualPhotoOverlay();

    virtual void setUpTapFocusShapeLayer();
    virtual void animateTapFocusShapeActivity();
    void refreshTapFocusShapePath();
    static gfx::Path tapFocusShapePath(ActivePreviewViewController screen, const gfx::Rect& in);
    static gfx::Path tapFocusShapeActivityPath(ActivePreviewViewController screen, const gfx::Rect& in);

    // The delegate of the animations the parts start over the preview; a stop acts only on a layer
    // that has not been superseded since.
    std::shared_ptr<layers::AnimationDelegate> animationDelegate();
    virtual void animationDidStart(const layers::Animation& animation);
    virtual void animationDidStop(const layers::Animation& animation, bool finished);
    void setAnimationDelegate(layers::Animation& animation, const std::string& id,
                              const std::shared_ptr<layers::Layer>& layer);

    // ---- Level guide, and the exposure screen's histogram ----
    void addLevelGuide(bool animated);
    void removeLevelGuide(bool animated);
    void levelNumberChanged(int to) override;
    void startLevelMotionUpdates();
    void levelGuideDidAppear(const std::shared_ptr<LevelOverlay>& animated);
    void levelGuideDidDisappear(const std::shared_ptr<LevelOverlay>& animated);
    static void handleLevelMotion(const std::weak_ptr<MainViewController>& controller,
                                  const motion::DeviceMotion* motion);
    // ---- Exposure control screens and the control strip (main queue) ----
    void showControlStrip(ActivePreviewViewController screen, bool animated);
    void controlStripButtonPressed(int rawValue) override;
    std::shared_ptr<IsoDurationScreenVC> activeIsoDurationScreen() override;
    std::shared_ptr<capture::Device> currentVideoDevice() override;
    std::shared_ptr<ControlStripView> manualControlStrip() override;
    void exposureScreenOpenIsoDurationScreen() override;
    double exposureScreenZoomFactor() override;
    std::shared_ptr<HistogramDisplayDelegate> makeExposureHistogramDelegate() override;

    // ---- Context menus and sharing (main queue) ----
    void installContextMenus();
    std::shared_ptr<ui::ContextMenuConfiguration> contextMenuConfiguration(ui::ContextMenuInteraction& interaction,
                                                                           gfx::Point location) override;
    std::optional<ui::TargetedPreview> previewForHighlightingMenu(ui::ContextMenuInteraction& interaction,
                                                                  const ui::ContextMenuConfiguration& configuration) override;
    std::optional<ui::TargetedPreview> previewForDismissingMenu(ui::ContextMenuInteraction& interaction,
                                                                const ui::ContextMenuConfiguration& configuration) override;
    void willPerformPreviewAction(ui::ContextMenuInteraction& interaction, const ui::ContextMenuConfiguration& configuration,
                                  ui::ContextMenuInteractionAnimator& animator) override;
    bool opensControlMenu(const std::shared_ptr<ui::View>& view) const;
    std::shared_ptr<ui::Menu> focusContextMenu();
    std::shared_ptr<ui::Menu> exposureContextMenu();
    std::shared_ptr<ui::Menu> whiteBalanceContextMenu();
    std::shared_ptr<ui::ViewController> cameraRollPreviewController(const photos::Asset& asset);
    std::shared_ptr<ui::Menu> cameraRollContextMenu(const photos::Asset& asset);
    void commitCameraRollPreview();
    void openInOutsideEditor(const photos::Asset& asset);
    void deleteAsset(const photos::Asset& asset);
    void shareAsset(const photos::Asset& asset);
    void shareImageData(const photos::Asset& asset);
    void shareRawResource(const photos::AssetResource& resource);
    void shareVideo(const photos::Asset& asset);

private:
    friend class MainViewControllerPeer;  // the tests' one way to the internals
    friend class CameraRollTransition;  // the camera roll's transition, a part of the controller

    // ---- State several parts share that no other object reads, by the queue that owns it ----
    // Main queue: the view tree's rows, buttons, badges and constraints (tablets: laid by the view
    // tree, moved by the rotation), the screens and sheets over the camera, the overlays, the
    // permission screens, the tap mark, the preview's blur and the flags the interface reads.
    std::shared_ptr<ControlCenterButton> flashModeButton;
    std::shared_ptr<ControlCenterButton> quickSettingsButton;
    std::shared_ptr<NotchButton> leftNotchedIcon;  // notched phones: the file format
    std::shared_ptr<NotchButton> rightNotchedIcon;  // notched phones: the shooting mode
    std::shared_ptr<layers::Layer> previewBlurLayer;
    std::shared_ptr<ui::StackView> controlCenterBottomStackView;
    std::shared_ptr<MaxResIndicator> maxResIndicator;
    std::shared_ptr<ui::LayoutConstraint> controlCenterMidXConstraint;
    std::shared_ptr<ui::LayoutConstraint> controlCenterMidYConstraint;
    std::shared_ptr<ui::LayoutConstraint> controlCenterWidthConstraint;
    std::shared_ptr<DefaultScreenVC> defaultScreenVC;  // never assigned
    std::shared_ptr<PermissionsVC> permissionsVC;
    std::shared_ptr<CameraPermissionsDeniedVC> cameraPermissionsDeniedVC;
    std::shared_ptr<ui::StackView> controlCenterMiddleStackView;
    std::shared_ptr<ControlCenterButton> focusButton;
    std::shared_ptr<ControlCenterButton> whiteBalanceButton;
    std::shared_ptr<ControlCenterPopup> controlCenterPopup;
    std::shared_ptr<ExposureScreenVC> exposureScreenVC;
    std::shared_ptr<WhiteBalanceScreenVC> whiteBalanceScreenVC;
    std::shared_ptr<layers::ShapeLayer> gridOverlayShapeLayer;
    std::shared_ptr<layers::ShapeLayer> mwbOverlayShapeLayer;
    std::shared_ptr<LevelOverlay> levelOverlay;
    std::shared_ptr<layers::ShapeLayer> dualPhotoOverlayShapeLayer;
    std::shared_ptr<ShootingModeVC> shootingModeVC;  // set exactly while the drawer is built
    std::weak_ptr<SettingsNC> settingsVC;  // weak: the presentation owns the sheet
    std::shared_ptr<OnboardingViewController> onboardingVC;
    std::shared_ptr<CameraRollTransition> cameraRollTransition;
    std::shared_ptr<MetalObject> metalObject;
    bool isMagnifierUp = false;
    bool cameraRollPresenting = false;
    bool volumeSnapPossible = false;
    gfx::Size previewThumbnailSize{240, 240};
    capture::FlashMode flashMode = capture::FlashMode::automatic;  // the quick-settings choice
    // Set after a rotation; the capture requests queued after it read it on the session queue.
    capture::VideoOrientation stillImageOrientation = capture::VideoOrientation::portrait;
    std::shared_ptr<layers::ShapeLayer> tapFocusExposeShapeLayer;
    double topSafeArea = 0;  // phones: the window's largest safe-area inset
    std::shared_ptr<location::LocationManager> gpsLocationManager;
    // A device trait, settled by the view construction before the session starts; other queues
    // read it only in blocks queued after that.
    bool isUltraResolutionCapable = false;  // the wide camera takes photos wider than 8000 pixels
    int levelNumber = 0;  // the quick-settings level choice
    // "session queue", "bufferFrame queue", "depth data queue": made by the construction, never
    // replaced.
    std::shared_ptr<dispatch::Queue> sessionQueue;
    std::shared_ptr<dispatch::Queue> bufferFrameQueue;
    std::shared_ptr<dispatch::Queue> depthDataQueue;
    // Made on the main queue before the session queue is asked to configure (makeAudioSession()),
    // never replaced: the main queue's volume capture and the session queue both read it.
    std::shared_ptr<capture::AudioSession> audioSession;
    // Session queue: the capture session, its inputs and outputs.
    std::shared_ptr<capture::Session> session;
    std::shared_ptr<capture::DeviceInput> videoDeviceInput;
    std::shared_ptr<capture::PhotoOutput> photoOutput;
    std::optional<capture::VideoDimensions> maxPhotoResolution;
    bool isDualCameraDevice = false;  // the device has more than one back lens
    std::shared_ptr<capture::VideoDataOutput> videoDataOutput;
    std::shared_ptr<capture::DepthDataOutput> depthDataOutput;
    bool isSessionRunning = false;
    double nativeZoomFactor = 1.0;  // the zoom at which the current camera was chosen
    SessionSetupResult setupResult = SessionSetupResult::success;
    std::atomic<bool> isSessionCurrentlyRunning{false};  // written on the session's notification thread
    // Capture delegates in flight by unique identifier: the session queue adds, the capture
    // callbacks remove, both under the mutex.
    std::map<std::int64_t, std::shared_ptr<capture::PhotoCaptureDelegate>> inProgressPhotoCaptureDelegates;
    std::mutex inProgressPhotoCaptureDelegatesMutex;
    // bufferFrame queue: the renderer's colour space, made by the view set-up before the session
    // starts.
    std::shared_ptr<imaging::ColorSpace> colorspace;
    // bufferFrame queue: the subject tracker (made on the main queue).
    std::shared_ptr<ObjectTracker> subjectTracker;
    // The watch session: made by the view set-up (main), reports on its own queue.
    std::shared_ptr<watch::Session> watchSession;

    // ---- The parts' own state, each reached through the part's files, on the queue named ----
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
    std::unique_ptr<LocationMetadata> locationMetadata_;  // main, session (under its mutex)
    std::unique_ptr<FrameDelivery> frameDelivery_;  // bufferFrame, session
    std::unique_ptr<SessionObservers> sessionObservers_;  // main
    std::unique_ptr<ApplicationLife> applicationLife_;  // main
    std::unique_ptr<QuickGuides> quickGuides_;  // main
    std::unique_ptr<ControlCenterTorch> controlCenterTorch_;  // main
    std::unique_ptr<PreviewOverlays> previewOverlays_;  // main
    // Shared with the shutter button and the wheel, which follow them.
    std::shared_ptr<ShootingModeModel> shootingModes_;  // main
    // Main (the session queue reads it for the captures).
    std::shared_ptr<FileFormatModel> fileFormats_;
    std::shared_ptr<const void> fileFormatShown_;  // main: the badge's observation of the format
    // Main: the high-quality notice's observation of the format, which closes the notice once
    // another format is set (an outside request choosing HEIF while the JPG HI notice is up).
    std::shared_ptr<const void> highQualityNoticeFollow_;
    std::unique_ptr<ControlCenterBackground> controlCenterBackground_;  // main
    // The burst under way: its identifier, and whether the next shot goes on with it (set as a
    // processed shot fires the next one).
    std::string burstIdentifier_;  // main
    bool burstGoesOn_ = false;  // main

    // The view tree by layout, from loadView().
    void settleLensCapabilities();
    void buildTabletLayout();
    void buildPhoneLayout();
    void applyNotchedLayout(const std::shared_ptr<ui::LayoutConstraint>& gapConstraint);
    void applyPlainLayout();
    // Meters once at a point of the preview (auto exposure there), with the tap mark or without.
    void meterOnceAt(gfx::Point point, bool showMark);
    // The grid, level and dual-photo overlays over the preview, in that order (an absent one null).
    std::vector<std::shared_ptr<layers::Layer>> overlayLayers() const;
    // The grid and the level fade to an opacity (0.2 s), as while a pinch runs.
    void fadeGridAndLevel(float opacity);
    // Whether the camera can take a photo for the watch: ready to shoot and nothing over it.
    bool isCameraFree() const;
    // Tablets: the control centre's panel along the side of the screen that the interface
    // orientation puts at the bottom, its centre `offset` further in, turned to stand along it.
    void placeTabletControlCenter(ui::InterfaceOrientation orientation, double offset);
    // Tablets: the open drawer's close, settings and caption buttons beside its panel for the
    // interface orientation, as the drawer places them when it is built there.
    void placeTabletDrawerButtons(ui::InterfaceOrientation orientation);
    // A view, when there is one, turned by an angle (its transform replaced).
    static void turnView(const std::shared_ptr<ui::View>& view, double angle);
};
