#pragma once
// The application's own device type for the second-telephoto lens choice: the back wide-angle
// camera at a zoom factor of 2.0. No camera has this type; the lens picker and the camera choice
// use it to name that choice.

#include "platform/capture/DeviceType.h"

// Raw value "builtInSecondTelePhoto". Made once, on first use; the same object every time.
const capture::DeviceType& builtInSecondTelePhoto();
