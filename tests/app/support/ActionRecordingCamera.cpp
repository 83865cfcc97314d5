/*
 * Records the actions a camera is asked to perform as lines of text, so that a test can compare
 * what happened and in which order. Each overridden action appends to the shared list before
 * anything else. Some then forward to MainViewController, so whatever the base sets off in turn is
 * listed after the action that caused it. The others end with the record, and the camera's state
 * stays as it was.
 */
#include "tests/app/support/ActionRecordingCamera.h"

#include "camera_screen/CameraPicker.h"
#include "camera_screen/ControlCenterButton.h"
#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/foundation/CFormat.h"
#include "platform/ui/View.h"
#include "tests/support/MainViewControllerPeer.h"

namespace app_test {

void ActionRecordingCamera::performExternalRequest(const std::string& request) {
    actions.push_back("route " + request);
    const auto root = parent();
    // Sampled before the base routes the request, so the entry shows the touches as the request
    // found them. A missing parent or a view not yet loaded counts as false.
    rootTouchesAtRouting.push_back(root && root->isViewLoaded() && root->view()->isUserInteractionEnabled());
    MainViewController::performExternalRequest(request);
}

void ActionRecordingCamera::picker2ValueChanged(FileFormat fileFormat) {
    actions.push_back("fileFormat " + std::to_string(file_format::rawValue(fileFormat)));
    // Read ahead of the base call, so a mode written while the format is being applied cannot show
    // up here.
    storedModeAtFileFormat.push_back(settings->intValue("SettingsShootingModeNumber"));
    MainViewController::picker2ValueChanged(fileFormat);
}

void ActionRecordingCamera::picker3ValueChanged(ShootingMode shootingMode) {
    actions.push_back("shootingMode " + std::to_string(shooting_mode::rawValue(shootingMode)));
    MainViewController::picker3ValueChanged(shootingMode);
}

void ActionRecordingCamera::controlCenterButtonPressed(const std::shared_ptr<ControlCenterButton>& button) {
    // A null button gives "pressed none"; the check before isSelected() keeps it from being
    // dereferenced.
    actions.push_back("pressed " + nameOf(button.get()) + (button && button->isSelected() ? " selected" : ""));
}

void ActionRecordingCamera::openCameraRoll(bool animated, bool stopsSession) {
    actions.push_back(std::string("openCameraRoll") + (animated ? " animated" : "") + (stopsSession ? " stopping" : ""));
}

void ActionRecordingCamera::showPulseAnimation(const std::shared_ptr<ui::View>& view, gfx::Point point) {
    // %g drops trailing zeros, so a point at 120, 80.5 on the focus button reads "pulse focus
    // (120, 80.5)".
    actions.push_back("pulse " + nameOf(view.get()) + foundation::CFormat::format(" (%g, %g)", point.x, point.y));
}

void ActionRecordingCamera::removeTapFocusShape() { actions.push_back("removeTapFocusShape"); }

void ActionRecordingCamera::cancelSubjectTracking() {
    actions.push_back("cancelSubjectTracking");
    MainViewController::cancelSubjectTracking();
}

void ActionRecordingCamera::changeCamera(std::shared_ptr<capture::Device> device, capture::DevicePosition position,
                                         double zoomFactor) {
    // With no device, a position of value 1 and a zoom of 2.0, the line is "changeCamera none 1
    // 2".
    actions.push_back("changeCamera " + (device ? device->uniqueID() : std::string("none")) + " " +
                      std::to_string(static_cast<int>(position)) + foundation::CFormat::format(" %g", zoomFactor));
}

void ActionRecordingCamera::resetCurrentCamera() { actions.push_back("resetCurrentCamera"); }

void ActionRecordingCamera::capturePhoto() { actions.push_back("capturePhoto"); }

void ActionRecordingCamera::startSelfTimer(int duration) { actions.push_back("startSelfTimer " + std::to_string(duration)); }

void ActionRecordingCamera::switchCamera(ControlCenterButtonType to) {
    actions.push_back("switchCamera " + std::to_string(static_cast<int>(to)));
}

void ActionRecordingCamera::closeQuickSettings() {
    actions.push_back("closeQuickSettings");
    MainViewController::closeQuickSettings();
}

void ActionRecordingCamera::closeCameraRoll(std::function<void()> completion) {
    actions.push_back("closeCameraRoll");
    MainViewController::closeCameraRoll(std::move(completion));
}

void ActionRecordingCamera::fullSettingsWillDismiss() { actions.push_back("fullSettingsWillDismiss"); }

void ActionRecordingCamera::fullSettingsDidDismiss() { actions.push_back("fullSettingsDidDismiss"); }

// Controls are matched by address. The null test must come first, as a control that does not exist
// yet would otherwise match a null view and lend it its name.
std::string ActionRecordingCamera::nameOf(const ui::View* view) const {
    if (!view) return "none";
    if (view == MainViewControllerPeer::focusButton(*this).get()) return "focus";
    if (view == exposureButton.get()) return "exposure";
    if (view == MainViewControllerPeer::whiteBalanceButton(*this).get()) return "whiteBalance";
    if (view == cameraPicker.get()) return "lensPicker";
    return "other";
}

}  // namespace app_test
