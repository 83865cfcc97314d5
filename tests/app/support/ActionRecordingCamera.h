// A camera controller for the external-request tests: the real view tree (buttons, lens picker,
// stack views), no start-up sequence and no session, and a record of every camera action that
// the dispatcher, the router and the watch link call. Actions of other parts keep their least
// behaviour after being recorded (the pickers set the mode and format, closing the camera roll
// marks the camera free and runs its completion).
#pragma once

#include "capture/MainViewController.h"

#include <memory>
#include <string>
#include <cstdint>
#include <optional>
#include <vector>

namespace app_test {

class ActionRecordingCamera : public MainViewController {
public:
    static std::shared_ptr<ActionRecordingCamera> make() { return std::make_shared<ActionRecordingCamera>(); }

    // One line per action, e.g. "shootingMode 0", "pressed focus", "pulse exposure (x, y)".
    std::vector<std::string> actions;
    // Whether the root view took touches when each request reached the router.
    std::vector<bool> rootTouchesAtRouting;
    // The back camera's stored shooting mode when each file format was chosen.
    std::vector<std::optional<std::int64_t>> storedModeAtFileFormat;

    void viewDidLoad() override {}
    void viewWillAppear(bool) override {}
    void viewDidAppear(bool) override {}
    void viewWillDisappear(bool) override {}

    void performExternalRequest(const std::string& request) override;
    void picker2ValueChanged(FileFormat fileFormat) override;
    void picker3ValueChanged(ShootingMode shootingMode) override;
    void controlCenterButtonPressed(const std::shared_ptr<ControlCenterButton>& button) override;
    void openCameraRoll(bool animated, bool stopsSession) override;
    void showPulseAnimation(const std::shared_ptr<ui::View>& view, gfx::Point point) override;
    void removeTapFocusShape() override;
    void cancelSubjectTracking() override;
    void changeCamera(std::shared_ptr<capture::Device> device, capture::DevicePosition position,
                      double zoomFactor) override;
    void resetCurrentCamera() override;
    void capturePhoto() override;
    void startSelfTimer(int duration) override;
    void switchCamera(ControlCenterButtonType to) override;
    void closeQuickSettings() override;
    void closeCameraRoll(std::function<void()> completion) override;
    void fullSettingsWillDismiss() override;
    void fullSettingsDidDismiss() override;

    // The name the actions give a control of this camera ("focus", "lensPicker", ...).
    std::string nameOf(const ui::View* view) const;
};

}  // namespace app_test
