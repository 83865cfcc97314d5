#pragma once
// Fills the camera preview while the camera may not be used: a camera icon, a title, a message
// and a button that opens the application's page in the system settings. It holds no state
// beyond its four views and never checks the authorisation itself; once shown it stays.

#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>

class SettingsIconView;
namespace ui {
class Button;
class Label;
}  // namespace ui

class CameraPermissionsDeniedVC : public ui::ViewController {
public:
    // Empty texts leave their label or the button's title empty.
    CameraPermissionsDeniedVC(std::optional<std::string> title, std::optional<std::string> message,
                              std::optional<std::string> buttonTitle);
    CameraPermissionsDeniedVC();

    // The icon, the title, the message and the button that opens the system settings.
    const std::shared_ptr<SettingsIconView>& cameraIcon() const { return cameraIcon_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& messageLabel() const { return messageLabel_; }
    const std::shared_ptr<ui::Button>& systemPermissionButton() const { return systemPermissionButton_; }

    void loadView() override;
    // A medium impact, then the application's settings page opens.
    void systemPermissionsButtonPressed();

private:
    std::shared_ptr<SettingsIconView> cameraIcon_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> messageLabel_;
    std::shared_ptr<ui::Button> systemPermissionButton_;
};
