// What the focus and white-balance screens read of the camera controller through their delegates.
#include "capture/MainViewController.h"

#include "camera_screen/ShutterButton.h"

std::shared_ptr<capture::Device> MainViewController::screensVideoDevice() { return videoDevice; }

std::shared_ptr<ControlStripView> MainViewController::screensControlStrip() { return controlStripView; }

FileFormat MainViewController::screensFileFormatNumber() { return fileFormatNumber(); }

ShootingMode MainViewController::screensShootingModeNumber() {
    return shutterButton ? shootingModeNumber() : ShootingMode::singleShot;
}
