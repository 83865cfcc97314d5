// The widget extension's entry: chooses the widget bundle by the system version and the device's
// back cameras, and hands it to the widget framework.
#pragma once

#include "platform/capture/DeviceType.h"
#include "platform/device/SystemVersion.h"

#include <vector>

namespace widget {

// Runs selectWidgetBundle() and returns 0.
int main();

// Chooses the bundle (below) for the current device profile and runs that bundle's main().
void selectWidgetBundle();

// The number (1 to 5) of the bundle offered for a system version and the device types that the
// back-camera discovery (ultra-wide, wide, telephoto, in that order) found, in its order.
int widgetBundleNumber(const device::SystemVersion& version, const std::vector<capture::DeviceType>& backCameras);

// The device types the back-camera discovery finds on the current device profile.
std::vector<capture::DeviceType> discoverBackCameras();

}  // namespace widget
