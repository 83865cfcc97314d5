/*
 * Hands tests direct references into a MainViewController, in two kinds. Accessors for the parts
 * follow a member such as focusMagnifier_ and return the object behind it, so a test can call the
 * part directly. Accessors for plain fields return the field itself, typed by decltype from its
 * declaration, so a test can read it or, on a non-const controller, replace it. Nothing is copied,
 * cached or locked on the way, so the thread and the timing are the caller's concern. Two member
 * pointers at the end serve code that chooses a field at run time.
 */
#pragma once
// The tests' one way to the camera controller's internals: the state its parts keep to themselves.
// Production code never includes this.

#include "camera_screen/ControlCenterTorch.h"
#include "camera_screen/QuickGuides.h"
#include "camera_screen/QuickSettingsDrawer.h"
#include "camera_screen/SelfTimer.h"
#include "capture/ApplicationLife.h"
#include "capture/BracketExposures.h"
#include "capture/CameraScreenLayout.h"
#include "capture/FocusMagnifier.h"
#include "capture/FrameDelivery.h"
#include "capture/HistogramFeeds.h"
#include "capture/LivePhotoCaptures.h"
#include "capture/LocationMetadata.h"
#include "capture/MainViewController.h"
#include "capture/SessionObservers.h"
#include "capture/VolumeCapture.h"
#include "preview/LevelGuide.h"
#include "preview/OverlayAnimations.h"
#include "preview/PreviewOverlays.h"
#include "preview/TapMarks.h"

// All members are static and the class holds no state, so tests need no object of it. Where a
// member of the controller is not public, this compiles only because the controller makes this
// class a friend by name: renaming it or moving it into a namespace means changing that
// declaration too. The bodies are implicitly inline, so several test files can include the header.
// They are also compiled in each of those files, so removing or renaming a field in the controller
// stops every including test from building, even one that never asks for that field.
class MainViewControllerPeer {
public:
    // Follows the member and returns the part itself, not the pointer. The member must already
    // hold a part, since the dereference is not checked. The reference is good only while that
    // part lives, so ask again after anything that replaces the part rather than keeping an old
    // reference.
    static FocusMagnifier& magnifier(MainViewController& camera) { return *camera.focusMagnifier_; }
    // Chosen when the test holds a const controller. The const in the return type does real work:
    // a const controller makes the pointer member const but, with a raw or standard smart pointer,
    // not the object behind it, so without it a const controller would give out a part that can be
    // changed.
    static const FocusMagnifier& magnifier(const MainViewController& camera) { return *camera.focusMagnifier_; }
    static LevelGuide& levelGuide(MainViewController& camera) { return *camera.levelGuide_; }
    static const LevelGuide& levelGuide(const MainViewController& camera) { return *camera.levelGuide_; }
    static SelfTimer& selfTimer(MainViewController& camera) { return *camera.selfTimer_; }
    static const SelfTimer& selfTimer(const MainViewController& camera) { return *camera.selfTimer_; }
    // The overload is picked by the constness of the argument, not by what the test does with the
    // result: a non-const controller gives the changeable part even where it is only read. A test
    // that wants the compiler to catch accidental changes can pass the controller through
    // std::as_const.
    static HistogramFeeds& histogramFeeds(MainViewController& camera) { return *camera.histogramFeeds_; }
    static const HistogramFeeds& histogramFeeds(const MainViewController& camera) { return *camera.histogramFeeds_; }
    static VolumeCapture& volumeCapture(MainViewController& camera) { return *camera.volumeCapture_; }
    static const VolumeCapture& volumeCapture(const MainViewController& camera) { return *camera.volumeCapture_; }
    static BracketExposures& bracketExposures(MainViewController& camera) { return *camera.bracketExposures_; }
    static const BracketExposures& bracketExposures(const MainViewController& camera) { return *camera.bracketExposures_; }
    static LivePhotoCaptures& livePhotoCaptures(MainViewController& camera) { return *camera.livePhotoCaptures_; }
    static const LivePhotoCaptures& livePhotoCaptures(const MainViewController& camera) { return *camera.livePhotoCaptures_; }
    static OverlayAnimations& overlayAnimations(MainViewController& camera) { return *camera.overlayAnimations_; }
    static const OverlayAnimations& overlayAnimations(const MainViewController& camera) { return *camera.overlayAnimations_; }
    static CameraScreenLayout& cameraScreenLayout(MainViewController& camera) { return *camera.cameraScreenLayout_; }
    static const CameraScreenLayout& cameraScreenLayout(const MainViewController& camera) { return *camera.cameraScreenLayout_; }
    static TapMarks& tapMarks(MainViewController& camera) { return *camera.tapMarks_; }
    static const TapMarks& tapMarks(const MainViewController& camera) { return *camera.tapMarks_; }
    static QuickSettingsDrawer& quickSettingsDrawer(MainViewController& camera) { return *camera.quickSettingsDrawer_; }
    static const QuickSettingsDrawer& quickSettingsDrawer(const MainViewController& camera) { return *camera.quickSettingsDrawer_; }
    // From here to previewOverlays there is only the non-const form, so these seven parts cannot
    // be reached from a const controller. A helper that takes the controller by const reference
    // and needs one of them will not compile until a const twin like those above is added.
    static LocationMetadata& locationMetadata(MainViewController& camera) { return *camera.locationMetadata_; }
    static FrameDelivery& frameDelivery(MainViewController& camera) { return *camera.frameDelivery_; }
    static SessionObservers& sessionObservers(MainViewController& camera) { return *camera.sessionObservers_; }
    static ApplicationLife& applicationLife(MainViewController& camera) { return *camera.applicationLife_; }
    static QuickGuides& quickGuides(MainViewController& camera) { return *camera.quickGuides_; }
    static ControlCenterTorch& controlCenterTorch(MainViewController& camera) { return *camera.controlCenterTorch_; }
    static PreviewOverlays& previewOverlays(MainViewController& camera) { return *camera.previewOverlays_; }
    // From here on the field itself is returned, without a dereference. decltype of a bare member
    // name is the type it was declared with, so the accessor follows when the declaration changes:
    // a field declared bool would give bool& here and const bool& in the const form. If the field
    // is a pointer, an empty one comes back as it is, and the test has to check it before using
    // what it points to.
    static decltype(MainViewController::flashModeButton)& flashModeButton(MainViewController& camera) { return camera.flashModeButton; }
    // Here const covers only the field. If that is a raw or standard smart pointer, the test
    // cannot point it elsewhere but can still change the object it points to, unlike with the
    // const part accessors above, whose const reaches the part.
    static const decltype(MainViewController::flashModeButton)& flashModeButton(const MainViewController& camera) { return camera.flashModeButton; }
    static decltype(MainViewController::quickSettingsButton)& quickSettingsButton(MainViewController& camera) { return camera.quickSettingsButton; }
    static const decltype(MainViewController::quickSettingsButton)& quickSettingsButton(const MainViewController& camera) { return camera.quickSettingsButton; }
    static decltype(MainViewController::leftNotchedIcon)& leftNotchedIcon(MainViewController& camera) { return camera.leftNotchedIcon; }
    static const decltype(MainViewController::leftNotchedIcon)& leftNotchedIcon(const MainViewController& camera) { return camera.leftNotchedIcon; }
    static decltype(MainViewController::rightNotchedIcon)& rightNotchedIcon(MainViewController& camera) { return camera.rightNotchedIcon; }
    static const decltype(MainViewController::rightNotchedIcon)& rightNotchedIcon(const MainViewController& camera) { return camera.rightNotchedIcon; }
    // Assigning through this reference changes the field and nothing more: the accessor calls none
    // of the controller's methods, so whatever else the controller does when it changes the field
    // itself, the test has to trigger.
    static decltype(MainViewController::previewBlurLayer)& previewBlurLayer(MainViewController& camera) { return camera.previewBlurLayer; }
    static const decltype(MainViewController::previewBlurLayer)& previewBlurLayer(const MainViewController& camera) { return camera.previewBlurLayer; }
    // Bind the result with auto& when later changes matter. Plain auto makes a copy: for a simple
    // value, `auto dual = isDualCameraDevice(camera)` keeps the old value after the controller
    // changes the field, and assigning to `dual` leaves the controller untouched.
    static decltype(MainViewController::isDualCameraDevice)& isDualCameraDevice(MainViewController& camera) { return camera.isDualCameraDevice; }
    static const decltype(MainViewController::isDualCameraDevice)& isDualCameraDevice(const MainViewController& camera) { return camera.isDualCameraDevice; }
    static decltype(MainViewController::controlCenterBottomStackView)& controlCenterBottomStackView(MainViewController& camera) { return camera.controlCenterBottomStackView; }
    static const decltype(MainViewController::controlCenterBottomStackView)& controlCenterBottomStackView(const MainViewController& camera) { return camera.controlCenterBottomStackView; }
    static decltype(MainViewController::maxResIndicator)& maxResIndicator(MainViewController& camera) { return camera.maxResIndicator; }
    static const decltype(MainViewController::maxResIndicator)& maxResIndicator(const MainViewController& camera) { return camera.maxResIndicator; }
    static decltype(MainViewController::controlCenterMidXConstraint)& controlCenterMidXConstraint(MainViewController& camera) { return camera.controlCenterMidXConstraint; }
    static const decltype(MainViewController::controlCenterMidXConstraint)& controlCenterMidXConstraint(const MainViewController& camera) { return camera.controlCenterMidXConstraint; }
    static decltype(MainViewController::controlCenterMidYConstraint)& controlCenterMidYConstraint(MainViewController& camera) { return camera.controlCenterMidYConstraint; }
    static const decltype(MainViewController::controlCenterMidYConstraint)& controlCenterMidYConstraint(const MainViewController& camera) { return camera.controlCenterMidYConstraint; }
    static decltype(MainViewController::controlCenterWidthConstraint)& controlCenterWidthConstraint(MainViewController& camera) { return camera.controlCenterWidthConstraint; }
    static const decltype(MainViewController::controlCenterWidthConstraint)& controlCenterWidthConstraint(const MainViewController& camera) { return camera.controlCenterWidthConstraint; }
    // Asking for this field creates nothing and presents nothing; the test sees just what the
    // controller has stored by then.
    static decltype(MainViewController::defaultScreenVC)& defaultScreenVC(MainViewController& camera) { return camera.defaultScreenVC; }
    static const decltype(MainViewController::defaultScreenVC)& defaultScreenVC(const MainViewController& camera) { return camera.defaultScreenVC; }
    static decltype(MainViewController::permissionsVC)& permissionsVC(MainViewController& camera) { return camera.permissionsVC; }
    static const decltype(MainViewController::permissionsVC)& permissionsVC(const MainViewController& camera) { return camera.permissionsVC; }
    static decltype(MainViewController::cameraPermissionsDeniedVC)& cameraPermissionsDeniedVC(MainViewController& camera) { return camera.cameraPermissionsDeniedVC; }
    static const decltype(MainViewController::cameraPermissionsDeniedVC)& cameraPermissionsDeniedVC(const MainViewController& camera) { return camera.cameraPermissionsDeniedVC; }
    static decltype(MainViewController::tapFocusExposeShapeLayer)& tapFocusExposeShapeLayer(MainViewController& camera) { return camera.tapFocusExposeShapeLayer; }
    static const decltype(MainViewController::tapFocusExposeShapeLayer)& tapFocusExposeShapeLayer(const MainViewController& camera) { return camera.tapFocusExposeShapeLayer; }
    static decltype(MainViewController::topSafeArea)& topSafeArea(MainViewController& camera) { return camera.topSafeArea; }
    static const decltype(MainViewController::topSafeArea)& topSafeArea(const MainViewController& camera) { return camera.topSafeArea; }
    static decltype(MainViewController::gpsLocationManager)& gpsLocationManager(MainViewController& camera) { return camera.gpsLocationManager; }
    static const decltype(MainViewController::gpsLocationManager)& gpsLocationManager(const MainViewController& camera) { return camera.gpsLocationManager; }
    // The field has to stay an ordinary member: a non-const reference cannot bind to a bit-field,
    // so packing the controller's flags into bits would stop this line from compiling.
    static decltype(MainViewController::isUltraResolutionCapable)& isUltraResolutionCapable(MainViewController& camera) { return camera.isUltraResolutionCapable; }
    static const decltype(MainViewController::isUltraResolutionCapable)& isUltraResolutionCapable(const MainViewController& camera) { return camera.isUltraResolutionCapable; }
    static decltype(MainViewController::levelNumber)& levelNumber(MainViewController& camera) { return camera.levelNumber; }
    static const decltype(MainViewController::levelNumber)& levelNumber(const MainViewController& camera) { return camera.levelNumber; }
    static decltype(MainViewController::bufferFrameQueue)& bufferFrameQueue(MainViewController& camera) { return camera.bufferFrameQueue; }
    static const decltype(MainViewController::bufferFrameQueue)& bufferFrameQueue(const MainViewController& camera) { return camera.bufferFrameQueue; }
    static decltype(MainViewController::depthDataQueue)& depthDataQueue(MainViewController& camera) { return camera.depthDataQueue; }
    static const decltype(MainViewController::depthDataQueue)& depthDataQueue(const MainViewController& camera) { return camera.depthDataQueue; }
    static decltype(MainViewController::audioSession)& audioSession(MainViewController& camera) { return camera.audioSession; }
    static const decltype(MainViewController::audioSession)& audioSession(const MainViewController& camera) { return camera.audioSession; }
    static decltype(MainViewController::videoDataOutput)& videoDataOutput(MainViewController& camera) { return camera.videoDataOutput; }
    static const decltype(MainViewController::videoDataOutput)& videoDataOutput(const MainViewController& camera) { return camera.videoDataOutput; }
    static decltype(MainViewController::depthDataOutput)& depthDataOutput(MainViewController& camera) { return camera.depthDataOutput; }
    static const decltype(MainViewController::depthDataOutput)& depthDataOutput(const MainViewController& camera) { return camera.depthDataOutput; }
    // This and isSessionCurrentlyRunning below are two separate fields with nearly the same name.
    // Writing one through its accessor leaves the other as it was, so a test that fakes the state
    // has to set the one the code under test reads, or both.
    static decltype(MainViewController::isSessionRunning)& isSessionRunning(MainViewController& camera) { return camera.isSessionRunning; }
    static const decltype(MainViewController::isSessionRunning)& isSessionRunning(const MainViewController& camera) { return camera.isSessionRunning; }
    static decltype(MainViewController::nativeZoomFactor)& nativeZoomFactor(MainViewController& camera) { return camera.nativeZoomFactor; }
    static const decltype(MainViewController::nativeZoomFactor)& nativeZoomFactor(const MainViewController& camera) { return camera.nativeZoomFactor; }
    // If the field's type is nested privately in the controller, decltype still reaches it through
    // this class's access, and a test can hold the result with auto. Access control applies to
    // names, not to types, so the test need not be able to spell the type.
    static decltype(MainViewController::setupResult)& setupResult(MainViewController& camera) { return camera.setupResult; }
    static const decltype(MainViewController::setupResult)& setupResult(const MainViewController& camera) { return camera.setupResult; }
    static decltype(MainViewController::isSessionCurrentlyRunning)& isSessionCurrentlyRunning(MainViewController& camera) { return camera.isSessionCurrentlyRunning; }
    static const decltype(MainViewController::isSessionCurrentlyRunning)& isSessionCurrentlyRunning(const MainViewController& camera) { return camera.isSessionCurrentlyRunning; }
    static decltype(MainViewController::subjectTracker)& subjectTracker(MainViewController& camera) { return camera.subjectTracker; }
    static const decltype(MainViewController::subjectTracker)& subjectTracker(const MainViewController& camera) { return camera.subjectTracker; }
    static decltype(MainViewController::watchSession)& watchSession(MainViewController& camera) { return camera.watchSession; }
    static const decltype(MainViewController::watchSession)& watchSession(const MainViewController& camera) { return camera.watchSession; }
    static decltype(MainViewController::controlCenterMiddleStackView)& controlCenterMiddleStackView(MainViewController& camera) { return camera.controlCenterMiddleStackView; }
    static const decltype(MainViewController::controlCenterMiddleStackView)& controlCenterMiddleStackView(const MainViewController& camera) { return camera.controlCenterMiddleStackView; }
    static decltype(MainViewController::focusButton)& focusButton(MainViewController& camera) { return camera.focusButton; }
    static const decltype(MainViewController::focusButton)& focusButton(const MainViewController& camera) { return camera.focusButton; }
    static decltype(MainViewController::whiteBalanceButton)& whiteBalanceButton(MainViewController& camera) { return camera.whiteBalanceButton; }
    static const decltype(MainViewController::whiteBalanceButton)& whiteBalanceButton(const MainViewController& camera) { return camera.whiteBalanceButton; }
    static decltype(MainViewController::controlCenterPopup)& controlCenterPopup(MainViewController& camera) { return camera.controlCenterPopup; }
    static const decltype(MainViewController::controlCenterPopup)& controlCenterPopup(const MainViewController& camera) { return camera.controlCenterPopup; }
    static decltype(MainViewController::exposureScreenVC)& exposureScreenVC(MainViewController& camera) { return camera.exposureScreenVC; }
    static const decltype(MainViewController::exposureScreenVC)& exposureScreenVC(const MainViewController& camera) { return camera.exposureScreenVC; }
    static decltype(MainViewController::whiteBalanceScreenVC)& whiteBalanceScreenVC(MainViewController& camera) { return camera.whiteBalanceScreenVC; }
    static const decltype(MainViewController::whiteBalanceScreenVC)& whiteBalanceScreenVC(const MainViewController& camera) { return camera.whiteBalanceScreenVC; }
    static decltype(MainViewController::gridOverlayShapeLayer)& gridOverlayShapeLayer(MainViewController& camera) { return camera.gridOverlayShapeLayer; }
    static const decltype(MainViewController::gridOverlayShapeLayer)& gridOverlayShapeLayer(const MainViewController& camera) { return camera.gridOverlayShapeLayer; }
    static decltype(MainViewController::mwbOverlayShapeLayer)& mwbOverlayShapeLayer(MainViewController& camera) { return camera.mwbOverlayShapeLayer; }
    static const decltype(MainViewController::mwbOverlayShapeLayer)& mwbOverlayShapeLayer(const MainViewController& camera) { return camera.mwbOverlayShapeLayer; }
    static decltype(MainViewController::levelOverlay)& levelOverlay(MainViewController& camera) { return camera.levelOverlay; }
    static const decltype(MainViewController::levelOverlay)& levelOverlay(const MainViewController& camera) { return camera.levelOverlay; }
    static decltype(MainViewController::dualPhotoOverlayShapeLayer)& dualPhotoOverlayShapeLayer(MainViewController& camera) { return camera.dualPhotoOverlayShapeLayer; }
    static const decltype(MainViewController::dualPhotoOverlayShapeLayer)& dualPhotoOverlayShapeLayer(const MainViewController& camera) { return camera.dualPhotoOverlayShapeLayer; }
    static decltype(MainViewController::shootingModeVC)& shootingModeVC(MainViewController& camera) { return camera.shootingModeVC; }
    static const decltype(MainViewController::shootingModeVC)& shootingModeVC(const MainViewController& camera) { return camera.shootingModeVC; }
    static decltype(MainViewController::settingsVC)& settingsVC(MainViewController& camera) { return camera.settingsVC; }
    static const decltype(MainViewController::settingsVC)& settingsVC(const MainViewController& camera) { return camera.settingsVC; }
    static decltype(MainViewController::onboardingVC)& onboardingVC(MainViewController& camera) { return camera.onboardingVC; }
    static const decltype(MainViewController::onboardingVC)& onboardingVC(const MainViewController& camera) { return camera.onboardingVC; }
    static decltype(MainViewController::cameraRollTransition)& cameraRollTransition(MainViewController& camera) { return camera.cameraRollTransition; }
    static const decltype(MainViewController::cameraRollTransition)& cameraRollTransition(const MainViewController& camera) { return camera.cameraRollTransition; }
    static decltype(MainViewController::metalObject)& metalObject(MainViewController& camera) { return camera.metalObject; }
    static const decltype(MainViewController::metalObject)& metalObject(const MainViewController& camera) { return camera.metalObject; }
    // Kept on the controller, apart from the part that magnifier() returns. Setting it here makes
    // no call into the FocusMagnifier, so a test that forces it may also have to drive the part to
    // keep the two in step.
    static decltype(MainViewController::isMagnifierUp)& isMagnifierUp(MainViewController& camera) { return camera.isMagnifierUp; }
    static const decltype(MainViewController::isMagnifierUp)& isMagnifierUp(const MainViewController& camera) { return camera.isMagnifierUp; }
    static decltype(MainViewController::cameraRollPresenting)& cameraRollPresenting(MainViewController& camera) { return camera.cameraRollPresenting; }
    static const decltype(MainViewController::cameraRollPresenting)& cameraRollPresenting(const MainViewController& camera) { return camera.cameraRollPresenting; }
    static decltype(MainViewController::volumeSnapPossible)& volumeSnapPossible(MainViewController& camera) { return camera.volumeSnapPossible; }
    static const decltype(MainViewController::volumeSnapPossible)& volumeSnapPossible(const MainViewController& camera) { return camera.volumeSnapPossible; }
    static decltype(MainViewController::previewThumbnailSize)& previewThumbnailSize(MainViewController& camera) { return camera.previewThumbnailSize; }
    static const decltype(MainViewController::previewThumbnailSize)& previewThumbnailSize(const MainViewController& camera) { return camera.previewThumbnailSize; }
    static decltype(MainViewController::flashMode)& flashMode(MainViewController& camera) { return camera.flashMode; }
    static const decltype(MainViewController::flashMode)& flashMode(const MainViewController& camera) { return camera.flashMode; }
    static decltype(MainViewController::stillImageOrientation)& stillImageOrientation(MainViewController& camera) { return camera.stillImageOrientation; }
    static const decltype(MainViewController::stillImageOrientation)& stillImageOrientation(const MainViewController& camera) { return camera.stillImageOrientation; }
    // Hands over the queue object without running anything on it. The accessors for the fields
    // around it do not switch to it either: they read on the calling thread, so a test that wants
    // a value as it stands after queued work must arrange the wait itself.
    static decltype(MainViewController::sessionQueue)& sessionQueue(MainViewController& camera) { return camera.sessionQueue; }
    static const decltype(MainViewController::sessionQueue)& sessionQueue(const MainViewController& camera) { return camera.sessionQueue; }
    static decltype(MainViewController::session)& session(MainViewController& camera) { return camera.session; }
    static const decltype(MainViewController::session)& session(const MainViewController& camera) { return camera.session; }
    static decltype(MainViewController::videoDeviceInput)& videoDeviceInput(MainViewController& camera) { return camera.videoDeviceInput; }
    static const decltype(MainViewController::videoDeviceInput)& videoDeviceInput(const MainViewController& camera) { return camera.videoDeviceInput; }
    static decltype(MainViewController::photoOutput)& photoOutput(MainViewController& camera) { return camera.photoOutput; }
    static const decltype(MainViewController::photoOutput)& photoOutput(const MainViewController& camera) { return camera.photoOutput; }
    static decltype(MainViewController::maxPhotoResolution)& maxPhotoResolution(MainViewController& camera) { return camera.maxPhotoResolution; }
    static const decltype(MainViewController::maxPhotoResolution)& maxPhotoResolution(const MainViewController& camera) { return camera.maxPhotoResolution; }
    // Returns a live reference and takes no lock. The mutex is reached through the
    // inProgressPhotoCaptureDelegatesMutex accessor; where other threads may be using the field,
    // lock it first and hold it for as long as the reference is used, not just for this call,
    // because the reference stays tied to the controller's own field.
    static decltype(MainViewController::inProgressPhotoCaptureDelegates)& inProgressPhotoCaptureDelegates(MainViewController& camera) { return camera.inProgressPhotoCaptureDelegates; }
    static const decltype(MainViewController::inProgressPhotoCaptureDelegates)& inProgressPhotoCaptureDelegates(const MainViewController& camera) { return camera.inProgressPhotoCaptureDelegates; }
    // A test locks the very object the controller holds, which is what makes the lock count: a
    // copy would exclude nobody, and the standard mutex types forbid copying anyway. Do not hold
    // it across a controller call that may lock it too, as a non-recursive mutex would block the
    // test against itself.
    static decltype(MainViewController::inProgressPhotoCaptureDelegatesMutex)& inProgressPhotoCaptureDelegatesMutex(MainViewController& camera) { return camera.inProgressPhotoCaptureDelegatesMutex; }
    // A standard mutex cannot be locked through this form, since lock() is not a const method; a
    // test that has to lock needs a non-const controller.
    static const decltype(MainViewController::inProgressPhotoCaptureDelegatesMutex)& inProgressPhotoCaptureDelegatesMutex(const MainViewController& camera) { return camera.inProgressPhotoCaptureDelegatesMutex; }
    // A field accessor repeats the field's name three times: in the return type, as the method's
    // name and in the body. When adding a pair by copying, change all three in both lines. A body
    // left on another field of the same type still compiles and returns the wrong one, and in the
    // const form a return type that the field merely converts to would bind to a temporary and
    // leave the reference dangling.
    static decltype(MainViewController::colorspace)& colorspace(MainViewController& camera) { return camera.colorspace; }
    static const decltype(MainViewController::colorspace)& colorspace(const MainViewController& camera) { return camera.colorspace; }
    // The control-centre buttons as member pointers, for tables that pick one.
    static constexpr auto focusButtonField = &MainViewController::focusButton;
    // Apply it to a controller with `.*`, as in `camera.*whiteBalanceButtonField`, to get the same
    // field that whiteBalanceButton(camera) returns. Access is checked where the member is named,
    // here, so a test can use the pointer even if the field is private. The two pointers fit in
    // one table only while both fields are declared with the same type, because that type is part
    // of the pointer's own. A member pointer holds no controller, so one constant serves for any
    // of them.
    static constexpr auto whiteBalanceButtonField = &MainViewController::whiteBalanceButton;
};
