// The camera controller's construction, its fixed answers and the hooks whose behaviour the other
// parts fill in.
#include "capture/MainViewController.h"

#include "camera_screen/CameraPicker.h"
#include "camera_screen/CameraRollButton.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/NotchButton.h"
#include "camera_screen/ShutterButton.h"
#include "camera_screen/FileFormatModel.h"
#include "camera_screen/ShootingModeModel.h"
#include "capture/FocusMagnifier.h"
#include "preview/LevelGuide.h"
#include "camera_screen/SelfTimer.h"
#include "capture/HistogramFeeds.h"
#include "capture/VolumeCapture.h"
#include "capture/ManualDeviceLocks.h"
#include "capture/BracketExposures.h"
#include "capture/LivePhotoCaptures.h"
#include "preview/OverlayAnimations.h"
#include "capture/CameraScreenLayout.h"
#include "preview/TapMarks.h"
#include "camera_screen/QuickSettingsDrawer.h"
#include "camera_screen/ControlCenterTorch.h"
#include "capture/ControlCenterBackground.h"
#include "camera_screen/QuickGuides.h"
#include "capture/ApplicationLife.h"
#include "capture/FrameDelivery.h"
#include "capture/LocationMetadata.h"
#include "capture/SessionObservers.h"
#include "preview/PreviewOverlays.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceType.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/Session.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/StackView.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"
#include "preview/PreviewView.h"

namespace main_view_controller {

// A free function because the constructor's initialiser list calls it, before the controller
// exists as a whole. The button gets an empty rectangle; just its type is settled here.
std::shared_ptr<ControlCenterButton> makeControlCenterButton(ControlCenterButtonType type) {
    auto button = std::make_shared<ControlCenterButton>(gfx::Rect{});
    button->setButtonType(type);
    return button;
}

}  // namespace main_view_controller

// Members are built in the order the header declares them, whatever the order of this list. That
// has no effect here because none of the initialisers reads another member; one that did would
// have to follow the header's order. Nor may this code call weakSelf(), since no shared_ptr owns
// the controller yet.
MainViewController::MainViewController()
    : previewView(std::make_shared<PreviewView>()),
      previewContainerView(std::make_shared<ui::View>()),
      controlCenterContainerView(ui::VisualEffectView::make()),
      controlCenterView(std::make_shared<ui::View>()),
      shutterButton(std::make_shared<ShutterButton>()),
      exposureButton(main_view_controller::makeControlCenterButton(ControlCenterButtonType::exposureButtonAuto)),
      cameraRollButton(std::make_shared<CameraRollButton>()),
      settings(defaults::UserDefaults::standard()),
      flashModeButton(main_view_controller::makeControlCenterButton(ControlCenterButtonType::flashModeButtonAutoOff)),
      quickSettingsButton(main_view_controller::makeControlCenterButton(ControlCenterButtonType::quickSettings)),
      controlCenterBottomStackView(std::make_shared<ui::StackView>()),
      controlCenterMiddleStackView(std::make_shared<ui::StackView>()),
      focusButton(main_view_controller::makeControlCenterButton(ControlCenterButtonType::focusButtonAuto)),
      whiteBalanceButton(main_view_controller::makeControlCenterButton(ControlCenterButtonType::whiteBalanceButtonAuto)),
      gridOverlayShapeLayer(std::make_shared<layers::ShapeLayer>()),
      sessionQueue(dispatch::Queue::serial("session queue")),
      bufferFrameQueue(dispatch::Queue::serial("bufferFrame queue")),
      depthDataQueue(dispatch::Queue::serial("depth data queue")),
      session(std::make_shared<capture::Session>()),
      photoOutput(std::make_shared<capture::PhotoOutput>()),
      focusMagnifier_(std::make_unique<FocusMagnifier>()),
      levelGuide_(std::make_unique<LevelGuide>()),
      selfTimer_(std::make_unique<SelfTimer>()),
      histogramFeeds_(std::make_unique<HistogramFeeds>()),
      volumeCapture_(std::make_unique<VolumeCapture>()),
      manualDeviceLocks_(std::make_unique<ManualDeviceLocks>()),
      bracketExposures_(std::make_unique<BracketExposures>()),
      livePhotoCaptures_(std::make_unique<LivePhotoCaptures>()),
      overlayAnimations_(std::make_unique<OverlayAnimations>()),
      cameraScreenLayout_(std::make_unique<CameraScreenLayout>()),
      tapMarks_(std::make_unique<TapMarks>()),
      quickSettingsDrawer_(std::make_unique<QuickSettingsDrawer>()),
      locationMetadata_(std::make_unique<LocationMetadata>()),
      frameDelivery_(std::make_unique<FrameDelivery>()),
      sessionObservers_(std::make_unique<SessionObservers>()),
      applicationLife_(std::make_unique<ApplicationLife>()),
      quickGuides_(std::make_unique<QuickGuides>()),
      controlCenterTorch_(std::make_unique<ControlCenterTorch>()),
      previewOverlays_(std::make_unique<PreviewOverlays>()),
      shootingModes_(std::make_shared<ShootingModeModel>()),
      fileFormats_(std::make_shared<FileFormatModel>()),
      controlCenterBackground_(std::make_unique<ControlCenterBackground>()) {
    shutterButton->setShootingModeModel(shootingModes_);
    // A choice is applied here; the models live as long as the controller's views, so they let
    // go of it when it goes.
    shootingModes_->setChooser([this](ShootingMode mode) { picker3ValueChanged(mode); });
    // The plain this pointer is captured because weakSelf() cannot be used yet; the destructor
    // therefore has to empty both choosers.
    fileFormats_->setChooser([this](FileFormat format) { picker2ValueChanged(format); });
    // The returned handle is kept in a member declared after fileFormats_, and members are
    // destroyed in reverse order, so it goes before the controller lets go of the model.
    fileFormatShown_ = fileFormats_->observe([this](FileFormat format, bool animated) { showFileFormat(format, animated); });
}

// Defined here and not in the header because the parts are held by unique_ptr to classes that are
// just declared there; deleting them needs the full types this file includes.
MainViewController::~MainViewController() {
    // Runs before any member is destroyed. Without it a model that lives on in a view could still
    // call into the destroyed controller.
    shootingModes_->setChooser({});
    fileFormats_->setChooser({});
}

// Asked of the model at the time of the call, so the controller has no copy of its own that could
// fall out of step.
ShootingMode MainViewController::shootingModeNumber() const { return shootingModes_->shootingModeNumber(); }

FileFormat MainViewController::fileFormatNumber() const { return fileFormats_->fileFormatNumber(); }

// The static cast turns the pointer from shared_from_this() back into this class, which the object
// is known to be. The shared pointer is a temporary and just the weak one leaves. With no
// shared_ptr owning the controller, shared_from_this() throws std::bad_weak_ptr, so the
// constructor and the destructor cannot use this.
std::weak_ptr<MainViewController> MainViewController::weakSelf() {
    return std::static_pointer_cast<MainViewController>(shared_from_this());
}

// ---- Fixed answers ---------------------------------------------------------------------------

unsigned MainViewController::supportedInterfaceOrientations() const { return ui::interfaceOrientationMaskPortrait; }
bool MainViewController::shouldAutorotate() const { return false; }
bool MainViewController::prefersStatusBarHidden() const { return true; }
ui::StatusBarAnimation MainViewController::preferredStatusBarUpdateAnimation() const {
    return ui::StatusBarAnimation::slide;
}
bool MainViewController::shouldAutomaticallyForwardRotationMethods() const { return false; }
// UIKit passes viewWillAppear and its companions on to the child controllers, so code that embeds
// a child must not send them itself. The rotation methods above are not passed on.
bool MainViewController::shouldAutomaticallyForwardAppearanceMethods() const { return true; }
// Has to be one of the orientations in the supported mask; UIKit raises an exception for a
// preferred orientation outside it.
ui::InterfaceOrientation MainViewController::preferredInterfaceOrientationForPresentation() const {
    return ui::InterfaceOrientation::portrait;
}

// ---- Hooks filled in by the other parts -------------------------------------------------------



