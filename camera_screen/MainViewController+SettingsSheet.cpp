// The settings sheet over the camera: the controller records what the camera can do so the sheet
// can leave out the rows the device does not support, presents the sheet and pauses the camera
// while it shows, and when the sheet goes brings the camera screen back and applies the settings
// that may have changed.
#include "capture/MainViewController.h"
#include "camera_screen/FileFormatModel.h"
#include "camera_screen/ShootingModeModel.h"

#include "camera_screen/PreviewScreenButton.h"
#include "camera_screen/QuickSettingsDrawer.h"
#include "camera_screen/ShootingModeVC.h"
#include "camera_screen/ShutterButton.h"
#include "common/CurrentDevice.h"
#include "manual_screens/ControlStripView.h"
#include "onboarding/FirstLaunchTimeStamp.h"
#include "capture/PhotoSettingsFormats.h"
#include "platform/capture/Device.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/DebugLog.h"
#include "platform/foundation/Log.h"
#include "platform/layers/Layer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"
#include "preview/LevelOverlay.h"
#include "preview/MetalObject.h"
#include "common/CameraFileFormats.h"
#include "common/SettingsKey.h"
#include "platform/gfx/AffineTransform.h"
#include "settings/SettingsNC.h"
#include "settings/SettingsStoryboard.h"

namespace main_view_controller_settings_sheet {

// The overlays that fade with the sheet, to an opacity.
void setOverlaysOpacity(const std::vector<std::shared_ptr<layers::Layer>>& overlays, float opacity) {
    for (const auto& overlay : overlays)
        if (overlay) overlay->setOpacity(opacity);
}

// On a tablet the control centre dims while the sheet covers the camera.
void setContainerDimmed(MainViewController& camera, bool dimmed) {
    if (app::isPhone()) return;
    camera.controlCenterContainerView->contentView()->setAlpha(dimmed ? 0.1 : 1);
}

}  // namespace main_view_controller_settings_sheet

void MainViewController::presentFullSettings() {
    auto sheet = settingsVC.lock();
    if (!sheet) {
        // What the camera offers is written before the sheet is made: its table reads these
        // flags as its view loads, which touching the sheet's view below already does.
        if (photoOutput) {
            if (photo_settings_formats::offersHEVC(*photoOutput))
                settings_key::isHEIFAvailable.write(*settings, true);
            if (photoOutput->isPortraitEffectsMatteDeliverySupported())
                settings_key::isPEMDevice.write(*settings, true);
            if (!photoOutput->availableRawPhotoFileTypes().empty())
                settings_key::isRAWAvailable.write(*settings, true);
        }
        if (isDualCameraDevice) settings_key::isDualCameraDevice.write(*settings, true);
        sheet = std::dynamic_pointer_cast<SettingsNC>(
            settings_storyboard::instantiateViewController("Settings Navigation Controller"));
        if (!sheet) return;
        settingsVC = sheet;
        sheet->setDelegate2(weakSelf());
        const auto sheetLayer = sheet->view()->layer();
        sheetLayer->setCornerCurve(layers::CornerCurve::continuous);
        sheetLayer->setCornerRadius(isNotchedPhone ? 20 : 0);
    }
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::automatic);
    std::weak_ptr<MainViewController> weak = weakSelf();
    present(sheet, true, [weak] {
        const auto self = weak.lock();
        if (!self) return;
        self->removeQuickSettingsWithoutAnimation();
        self->volumeSnapPossible = false;
        self->setCameraPaused(true, false, true);
        ui::Application::shared()->setIdleTimerDisabled(false);
        FirstLaunchTimeStamp::recordIfAbsent(*self->settings, foundation::Date::now());
    });
    // The drawer fades and the control centre settles back while the sheet comes in, so that its
    // removal when the sheet is up changes nothing that shows.
    const auto fadeTheDrawer = [weak] {
        const auto self = weak.lock();
        if (!self) return;
        for (const auto& button : self->quickSettingsDrawer_->buttons())
            if (button) button->setAlpha(0);
        main_view_controller_settings_sheet::setOverlaysOpacity(self->overlayLayers(), 0);
        const auto panelView = self->shootingModeVC ? self->shootingModeVC->viewIfLoaded() : nullptr;
        if (panelView) panelView->setTransform(gfx::AffineTransform::identity());
        self->controlCenterView->setTransform(gfx::AffineTransform::identity());
        self->controlCenterMiddleStackView->setTransform(gfx::AffineTransform::identity());
        if (panelView) panelView->setAlpha(0);
        self->controlCenterView->setAlpha(1);
        main_view_controller_settings_sheet::setContainerDimmed(*self, true);
    };
    if (const auto coordinator = sheet->transitionCoordinator())
        coordinator->animate([fadeTheDrawer](ui::TransitionCoordinator&) { fadeTheDrawer(); });
    else
        fadeTheDrawer();
}

void MainViewController::fullSettingsWillDismiss() {
    foundation::logDebug("fullSettingsWillDismiss");
    const auto screen = activePreviewScreenView();
    if (screen) {
        screen->setHidden(false);
        screen->setAlpha(0);
    }
    controlCenterContainerView->setHidden(false);
    if (shooting_mode::output(shootingModeNumber()) != ShootingModeOutput::depth) {
        updatePhotoQualityPrioritization();
        return;
    }
    // Depth mode: the depth preview follows the setting; otherwise the portrait matte does.
    const auto showDepthPreview = settings_key::showDepthPreview.stored(*settings);
    std::weak_ptr<MainViewController> weak = weakSelf();
    if (showDepthPreview && *showDepthPreview && !metalObject) {
        foundation::logMessage(foundation::LogLevel::Info, "updateDepthBlur");
        sessionQueue->async([weak] {
            if (const auto self = weak.lock()) self->enableDepthPreviewOutputs();
        });
    } else if (showDepthPreview && !*showDepthPreview && metalObject) {
        sessionQueue->async([weak] {
            if (const auto self = weak.lock()) self->disableDepthPreviewOutputs();
        });
    } else {
        updatePortraitEffectsMatteDelivery();
    }
}

void MainViewController::fullSettingsDismissalAnimationTasks() {
    foundation::logDebug("fullSettingsDismissalAnimationTasks");
    main_view_controller_settings_sheet::setOverlaysOpacity(overlayLayers(), 1);
    if (const auto screen = activePreviewScreenView()) screen->setAlpha(1);
    main_view_controller_settings_sheet::setContainerDimmed(*this, false);
}

void MainViewController::fullSettingsDismissalCancelled() {
    foundation::logDebug("fullSettingsDismissalCancelled");
    main_view_controller_settings_sheet::setOverlaysOpacity(overlayLayers(), 0);
    main_view_controller_settings_sheet::setContainerDimmed(*this, true);
    if (const auto screen = activePreviewScreenView()) {
        screen->setAlpha(1);
        screen->setHidden(true);
    }
}

void MainViewController::fullSettingsDidDismiss() {
    foundation::logDebug("fullSettingsDidDismiss");
    // The drawer faded the strip when it opened and the sheet took the drawer away: the strip
    // comes back here, with the rest of the camera screen.
    if (const auto strip = controlStripView ? controlStripView->viewIfLoaded() : nullptr) strip->setAlpha(1);
    main_view_controller_settings_sheet::setOverlaysOpacity(overlayLayers(), 1);
    const auto screen = activePreviewScreenView();
    if (screen) screen->setAlpha(1);
    main_view_controller_settings_sheet::setContainerDimmed(*this, false);
    if (const auto sheet = settingsVC.lock()) sheet->setDelegate2({});
    settingsVC.reset();
    controlCenterView->setUserInteractionEnabled(true);
    if (screen) screen->setUserInteractionEnabled(true);
    restartActiveScreenHistogramTimer();

    // The RAW preview setting applies to the current format, and its badge (or the quick-settings
    // button's icon) shows the format that the next photo takes.
    if (const auto withPreview = settings_key::rawJPEG.stored(*settings)) {
        FileFormat format = fileFormatNumber();
        if (format == FileFormat::rawPlus && !*withPreview) format = FileFormat::raw;
        else if (format == FileFormat::raw && *withPreview) format = FileFormat::rawPlus;
        else if (format == FileFormat::proRawPlus && !*withPreview) format = FileFormat::proRaw;
        else if (format == FileFormat::proRaw && *withPreview) format = FileFormat::proRawPlus;
        if (format != fileFormatNumber()) {
            fileFormats_->set(format, true);
            const bool front = videoDevice && videoDevice->position() == capture::DevicePosition::front;
            CameraFileFormats(*settings).keep(format, front ? FormatCamera::front : FormatCamera::back);
        }
    }
    // A change of the 48 MP switch applies to the next photo, and the indicator follows it.
    if (settings_key::maxResolutionEnabled.stored(*settings))
        controlCenterPopupSetMaxResolution(*settings_key::maxResolutionEnabled.stored(*settings));
    else
        updateMaxResIndicator(false);
    volumeSnapPossible = true;
    ui::Application::shared()->setIdleTimerDisabled(true);
    letActiveScreenTakeStatusUpdates();
}
