// Completing the camera screen once the camera is authorised and chosen: the first manual screen
// over the preview, the controls set from the stored settings and the camera's abilities, the
// quick-settings drag and the maximum-resolution badge.
#include "capture/MainViewController.h"
#include "camera_screen/FileFormatModel.h"
#include "camera_screen/ShootingModeModel.h"
#include "capture/FrameDelivery.h"
#include "camera_screen/QuickSettingsDrawer.h"
#include "capture/VolumeCapture.h"
#include "capture/PhotoSettingsFormats.h"

#include "camera_screen/CameraPicker.h"
#include "camera_screen/CameraRollButton.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/MaxResIndicator.h"
#include "camera_screen/NotchButton.h"
#include "common/CameraFileFormats.h"
#include "common/KeptShootingModes.h"
#include "common/ShootingMode.h"
#include "common/SettingsKey.h"
#include "camera_screen/ShutterButton.h"
#include "manual_screens/ExposureScreenVC.h"
#include "platform/capture/Device.h"
#include "platform/capture/VolumeView.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/foundation/DebugLog.h"
#include "platform/imaging/ColorSpace.h"
#include "platform/imaging/Context.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Device.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/watch/Session.h"
#include "preview/PreviewView.h"

#include <sstream>

void MainViewController::setupViews() {
    foundation::logDebug("setupViews");

    // Notched phones: the control strip carries the exposure-bias screen's buttons; it is there
    // before the screen appears, which marks on it the overlays it restores.
    showControlStrip(ActivePreviewViewController::defaultVC, false);

    // The exposure-bias screen is the first over the preview.
    exposureScreenVC = std::make_shared<ExposureScreenVC>(isNotchedPhone, false);
    addChild(exposureScreenVC);
    const auto screenView = exposureScreenVC->view();
    screenView->setFrame(previewContainerView->bounds());
    previewContainerView->addSubview(screenView);
    exposureScreenVC->didMove(sharedThis());
    activePreviewVC = ActivePreviewViewController::defaultVC;

    // What a screen reader says for the camera screen's controls.
    focusButton->setAccessibilityLabel("Focus Button");
    quickSettingsButton->setAccessibilityLabel("Quick Settings Button");
    exposureButton->setAccessibilityLabel("Exposure Button");
    flashModeButton->setAccessibilityLabel("Flash Button");
    whiteBalanceButton->setAccessibilityLabel("White Balance Button");
    cameraRollButton->setAccessibilityLabel("Camera Roll Button");
    shutterButton->setAccessibilityLabel("Shutter Button");
    if (leftNotchedIcon) leftNotchedIcon->setAccessibilityLabel("File Format Button");
    if (rightNotchedIcon) rightNotchedIcon->setAccessibilityLabel("Shooting Mode Button");
    previewView->setAccessibilityLabel("Camera Preview");
    if (cameraPicker) cameraPicker->setAccessibilityLabel("Camera Choice Button");

    if (KeptShootingModes(*settings).storedNumber(true)) {
        // A stored number that names no mode is the default mode.
        shootingModes_->set(KeptShootingModes(*settings).mode(true), false);
    } else if (rightNotchedIcon) {
        rightNotchedIcon->setIcon(ShootingMode::singleShot);
        rightNotchedIcon->setNeedsDisplay();
    }

    // The overlays over the preview: the tap mark, the grid, the dual-photo frame in its mode.
    setUpTapFocusShapeLayer();
    setUpGridOverlay();
    if (shooting_mode::output(shootingModeNumber()) == ShootingModeOutput::dualCamera) addDualPhotoOverlay();

    if (const auto level = settings_key::levelNumber.stored(*settings)) {
        levelNumber = *level;
        addLevelGuide(false);
    }

    // The simulated cameras record in sRGB; pictures are rendered and tagged in it.
    colorspace = imaging::ColorSpace::sRGB();
    frameDelivery_->context = std::make_shared<imaging::Context>(colorspace, colorspace);

    // The kept format, else HEIF where the output writes HEVC, else JPG; its badge (or the
    // quick-settings button's icon) shows it without a pulse.
    const CameraFileFormats formats(*settings);
    auto format = formats.kept(FormatCamera::back);
    if (format) {
        const bool secondLens = (videoDevice && videoDevice->deviceType() == capture::DeviceType::builtInUltraWideCamera()) ||
                                nativeZoomFactor == 2.0;
        if (secondLens)
            if (const auto ultraWide = formats.kept(FormatCamera::ultraWide)) format = ultraWide;
    }
    const bool offersHEVC = photoOutput && photo_settings_formats::offersHEVC(*photoOutput);
    fileFormats_->set(format.value_or(offersHEVC ? FileFormat::heif : FileFormat::jpg), false);

    // The flash button, and the flash mode the photo output watches scenes for, follow the mode.
    if (videoDevice && videoDevice->hasFlash()) {
        if (const auto stored = settings_key::flashMode.stored(*settings))
            if (const auto mode = capture::flash_mode::fromRaw(*stored)) flashMode = *mode;
        updateFlashModeButton();
    } else {
        flashMode = capture::FlashMode::off;
        updateFlashModeButton();
        flashModeButton->setAlpha(0);
        flashModeButton->setUserInteractionEnabled(false);
    }

    // The drag that opens the quick-settings drawer.
    installQuickSettingsPan(true);

    // Below the capture-event interaction's systems, the volume buttons are read through a hidden
    // volume view off screen.
    if (!ui::Device::current()->isSystemVersionAtLeast(17, 2)) {
        volumeCapture_->volumeView = capture::VolumeView::make();
        volumeCapture_->volumeView->setFrame({-100, -100, 0, 0});
        view()->addSubview(volumeCapture_->volumeView);
    } else {
        setUpVolumeButtonInteraction();
    }

    if (isUltraResolutionCapable && leftNotchedIcon) {
        maxResIndicator = MaxResIndicator::make();
        maxResIndicator->setContentsScale(ui::Screen::main()->scale());
        maxResIndicator->setFrame({leftNotchedIcon->center().x + 20, topSafeArea * 0.5 - 12, 24, 24});
        view()->layer()->insertSublayerBelow(maxResIndicator, leftNotchedIcon->layer());
        updateMaxResIndicator(false);
    }

    const double side = cameraRollButton->bounds().size.width * ui::Screen::main()->scale();
    previewThumbnailSize = {side, side};

    if (watch::Session::isSupported()) {
        watchSession = watch::Session::defaultSession();
        watchSession->setDelegate(weakSelf().lock());
        watchSession->activate();
    }

    // What the chosen camera's format offers, for the console.
    if (ui::Device::current()->isSystemVersionAtLeast(16) && videoDevice) {
        if (const auto active = videoDevice->activeFormat()) {
            std::ostringstream zooms;
            std::ostringstream sizes;
            for (const double factor : active->secondaryNativeResolutionZoomFactors())
                zooms << (zooms.tellp() > 0 ? ", " : "") << factor;
            for (const auto& size : active->supportedMaxPhotoDimensions())
                sizes << (sizes.tellp() > 0 ? ", " : "") << size.width << "x" << size.height;
            foundation::logDebug("Zoom ", "[", zooms.str(), "]");
            foundation::logDebug("Res ", "[", sizes.str(), "]");
        }
    }
}
