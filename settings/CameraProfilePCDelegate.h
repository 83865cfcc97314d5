#pragma once
// What the camera profiles ask of the camera screen they describe: paging is choosing a camera, so
// a page that settles switches the capture camera and turns the lens picker to it. The camera
// controller answers. Main queue.

#include "common/ControlCenterButtonType.h"
#include "platform/capture/DevicePosition.h"

#include <string>

class CameraProfilePCDelegate {
public:
    virtual ~CameraProfilePCDelegate() = default;

    // Switches the capture camera to the lens case's camera.
    virtual void switchCamera(ControlCenterButtonType to) = 0;
    // Turns the lens picker to the camera of that device type (a raw device type, or
    // "builtInSecondTelePhoto" for the wide camera at zoom factor 2) and position, without animation.
    virtual void selectCameraInPicker(const std::string& deviceType, capture::DevicePosition position) = 0;

protected:
    CameraProfilePCDelegate() = default;
    CameraProfilePCDelegate(const CameraProfilePCDelegate&) = default;
    CameraProfilePCDelegate& operator=(const CameraProfilePCDelegate&) = default;
};
