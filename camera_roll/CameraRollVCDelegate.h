#pragma once
// The camera roll's view of the camera controller that opened it.

#include <functional>
#include <memory>

class CameraRollVC;

class CameraRollVCDelegate {
public:
    virtual ~CameraRollVCDelegate() = default;
    // The camera roll the owner holds open, or null.
    virtual std::shared_ptr<CameraRollVC> currentCameraRoll() const = 0;
    // After an animated dismissal: the owner lets the camera roll go.
    virtual void closeCameraRoll(std::function<void()> completion) = 0;
    // The camera screen behind the roll shrinks while a drag begins, and grows back with it.
    virtual void shrinkCameraView() = 0;
    virtual void restoreCameraView() = 0;
    // Pause (true) or resume (false) the camera side; the other two flags freeze the preview and
    // stop the session when pausing.
    virtual void setCameraPaused(bool pause, bool keepsPreview, bool keepsSession) = 0;
    // The camera-roll button shows again, with the newest photo.
    virtual void showCameraRollButton() = 0;
    // After a drag closed the roll and it was dismissed without animation.
    virtual void finishInteractiveCameraRollClose() = 0;

protected:
    CameraRollVCDelegate() = default;
    CameraRollVCDelegate(const CameraRollVCDelegate&) = default;
    CameraRollVCDelegate& operator=(const CameraRollVCDelegate&) = default;
};
