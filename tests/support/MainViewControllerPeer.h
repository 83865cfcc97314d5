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

class MainViewControllerPeer {
public:
    static FocusMagnifier& magnifier(MainViewController& camera) { return *camera.focusMagnifier_; }
    static const FocusMagnifier& magnifier(const MainViewController& camera) { return *camera.focusMagnifier_; }
    static LevelGuide& levelGuide(MainViewController& camera) { return *camera.levelGuide_; }
    static const LevelGuide& levelGuide(const MainViewController& camera) { return *camera.levelGuide_; }
    static SelfTimer& selfTimer(MainViewController& camera) { return *camera.selfTimer_; }
    static const SelfTimer& selfTimer(const MainViewController& camera) { return *camera.selfTimer_; }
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
    static LocationMetadata& locationMetadata(MainViewController& camera) { return *camera.locationMetadata_; }
    static FrameDelivery& frameDelivery(MainViewController& camera) { return *camera.frameDelivery_; }
    static SessionObservers& sessionObservers(MainViewController& camera) { return *camera.sessionObservers_; }
    static ApplicationLife& applicationLife(MainViewController& camera) { return *camera.applicationLife_; }
    static QuickGuides& quickGuides(MainViewController& camera) { return *camera.quickGuides_; }
    static ControlCenterTorch& controlCenterTorch(MainViewController& camera) { return *camera.controlCenterTorch_; }
    static PreviewOverlays& previewOverlays(MainViewController& camera) { return *camera.previewOverlays_; }
};
