// What the focus and white-balance screens read of the camera controller through their delegates.
#include "capture/MainViewController.h"

#include "camera_screen/ShutterButton.h"

std::shared_ptr<capture::Device> MainViewController::screensVideoDevice() { return videoDevice; }

std::shared_ptr<ControlStripView> MainViewController::screensControlStrip() { return controlStripView; }

int MainViewController::screensFileFormatNumber() { return file_format::rawValue(fileFormatNumber); }

int MainViewController::screensShootingModeNumber() {
    return shooting_mode::rawValue(shutterButton ? shutterButton->shootingModeNumber : ShootingMode::singleShot);
}
