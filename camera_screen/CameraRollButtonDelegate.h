#pragma once
// What the camera-roll button asks of its owner.

class CameraRollButtonDelegate {
public:
    virtual ~CameraRollButtonDelegate() = default;

    // The button was tapped: present the camera roll (animated or not), stopping the capture
    // session while it is shown or not. The button passes true and true.
    virtual void openCameraRoll(bool animated, bool stopsSession) = 0;
    virtual void requestPhotoLibraryAccess() = 0;

protected:
    CameraRollButtonDelegate() = default;
    CameraRollButtonDelegate(const CameraRollButtonDelegate&) = default;
    CameraRollButtonDelegate& operator=(const CameraRollButtonDelegate&) = default;
};
