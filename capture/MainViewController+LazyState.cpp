// The view of the active manual screen and the maximum-resolution badge.
#include "capture/MainViewController.h"

#include "camera_screen/ControlCenterButton.h"
#include "common/FileFormat.h"
#include "common/SettingsKey.h"
#include "camera_screen/MaxResIndicator.h"
#include "camera_screen/ShutterButton.h"
#include "manual_screens/ExposureScreenVC.h"
#include "manual_screens/FocusScreenVC.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "onboarding/CameraPermissionsDeniedVC.h"
#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/View.h"

namespace main_view_controller_lazy_state {

template <typename Controller>
std::shared_ptr<ui::View> viewOf(const std::shared_ptr<Controller>& controller) {
    return controller ? controller->view() : nullptr;
}

// Whether the largest-photo badge may show in the mode: single shot and the self-timers take the
// camera's largest photos, the other modes their own sizes.
bool showsMaxResolution(ShootingMode mode) {
    switch (mode) {
        case ShootingMode::singleShot:
        case ShootingMode::timer5:
        case ShootingMode::timer10:
        case ShootingMode::timer30: return true;
        case ShootingMode::burst:
        case ShootingMode::bracket:
        case ShootingMode::livePhoto:
        case ShootingMode::depth:
        case ShootingMode::dualPhoto: return false;
    }
    return false;
}

}  // namespace main_view_controller_lazy_state

std::shared_ptr<ui::View> MainViewController::activePreviewScreenView() {
    switch (activePreviewVC) {
        case ActivePreviewViewController::none: return nullptr;
        case ActivePreviewViewController::defaultVC: return main_view_controller_lazy_state::viewOf(exposureScreenVC);
        case ActivePreviewViewController::focusVC: return main_view_controller_lazy_state::viewOf(focusScreenVC);
        case ActivePreviewViewController::exposureVC: return main_view_controller_lazy_state::viewOf(isoDurationScreenVC);
        case ActivePreviewViewController::whiteBalanceVC: return main_view_controller_lazy_state::viewOf(whiteBalanceScreenVC);
        case ActivePreviewViewController::cameraPermissionsDenied: return main_view_controller_lazy_state::viewOf(cameraPermissionsDeniedVC);
    }
    return nullptr;
}

void MainViewController::updateMaxResIndicator(bool animated) {
    if (!maxResIndicator) return;
    // Without a camera that can take larger photos the badge is left as it is.
    if (!isUltraResolutionCapable) return;

    const bool maxResolutionEnabled = settings_key::maxResolutionEnabled.read(*settings);
    float opacity = 1.0f;
    if (!maxResolutionEnabled || !videoDevice ||
        videoDevice->deviceType() != capture::DeviceType::builtInWideAngleCamera() || nativeZoomFactor != 1.0 ||
        !main_view_controller_lazy_state::showsMaxResolution(shootingModeNumber()) || file_format::isBayerRaw(fileFormatNumber()) ||
        !maxResolutionEnabled) {
        opacity = 0.0f;
    } else if (videoDevice->exposureMode() == capture::ExposureMode::custom ||
               (flashModeButton->buttonType() != ControlCenterButtonType::flashModeButtonOff &&
                flashModeButton->buttonType() != ControlCenterButtonType::flashModeButtonAutoOff)) {
        // Flash, torch and a custom exposure keep the camera from its largest photos.
        opacity = 0.3f;
    }
    maxResIndicator->setOpacity(opacity, animated);
}
