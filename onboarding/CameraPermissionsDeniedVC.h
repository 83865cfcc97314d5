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

    std::shared_ptr<SettingsIconView> cameraIcon;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> messageLabel;
    std::shared_ptr<ui::Button> systemPermissionButton;

    void loadView() override;
    // A medium impact, then the application's settings page opens.
    void systemPermissionsButtonPressed();
};
