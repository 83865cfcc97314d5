#pragma once
// The camera's permission alerts: the first button opens the application's page in the system
// settings, where access is given back; the second only closes the alert.

#include <memory>

namespace app {
class AlertVC;
}
namespace ui {
class ViewController;
}

void presentSettingsPageAlert(ui::ViewController& presenter, const std::shared_ptr<app::AlertVC>& alert);
