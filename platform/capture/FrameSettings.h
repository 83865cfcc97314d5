#pragma once
// What a camera applies to the light of the scene when it takes a frame: a snapshot of a device's
// exposure, white balance, focus, zoom and torch, as the scene simulator renders it.

#include "platform/capture/DevicePosition.h"
#include "platform/capture/VideoOrientation.h"
#include "platform/capture/WhiteBalanceGains.h"

namespace capture {

struct FrameSettings {
    // Seconds.
    double exposureDuration = 1.0 / 60.0;
    double iso = 100;
    WhiteBalanceGains gains;
    // 0 (closest focus) ... 1 (infinity).
    double lensPosition = 1;
    // Metres.
    double minimumFocusDistance = 0.1;
    // f-number.
    double aperture = 1.8;
    double zoomFactor = 1;
    // Horizontal field of view at zoom 1, degrees.
    double fieldOfView = 70;
    // 0 (off) ... 1.
    double torchLevel = 0;
    DevicePosition position = DevicePosition::back;
    // How the device is held while it takes the frame: the sensor turns with the device while the
    // scene stays upright, so frames of this orientation show the scene upright.
    VideoOrientation heldIn = VideoOrientation::portrait;
};

}  // namespace capture
