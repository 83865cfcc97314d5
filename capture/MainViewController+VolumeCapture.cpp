// The volume buttons as a shutter release, on systems without the capture-event interaction. The
// application never sees the presses themselves: it watches the audio session's output volume,
// takes every change as a press, fires the shutter when the camera screen is free, and then puts
// the volume back where it started, so that the level does not drift and the next press is seen.
#include "capture/MainViewController.h"
#include "capture/VolumeCapture.h"

#include "camera_screen/ShutterButton.h"

#include "platform/capture/VolumeView.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/CFormat.h"
#include "platform/capture/KeyValueObservable.h"

#include <cmath>
#include <optional>

namespace main_view_controller_volume_capture {

// The levels the set-up moves a volume at either end to, so that both buttons can move it.
constexpr float kTopLevel = 0.99999f;
constexpr float kBottomLevel = 0.00001f;

std::optional<float> level(const std::optional<foundation::Value>& value) {
    if (!value) return std::nullopt;
    const auto number = value->doubleValue();
    if (!number) return std::nullopt;
    return static_cast<float>(*number);
}

}  // namespace main_view_controller_volume_capture

void MainViewController::outputVolumeChanged(const capture::KeyValueChange& change) {
    const auto newLevel = main_view_controller_volume_capture::level(change.newValue);
    const auto oldLevel = main_view_controller_volume_capture::level(change.oldValue);
    if (!newLevel || !oldLevel) return;

    // The release, the slider and the fields below belong to the main queue.
    if (!dispatch::Queue::main()->isCurrent()) {
        std::weak_ptr<MainViewController> weak = weakSelf();
        dispatch::Queue::main()->async([weak, change] {
            if (const auto self = weak.lock()) self->outputVolumeChanged(change);
        });
        return;
    }

    // The report of our own reset, or of the set-up's move.
    if (*newLevel == volumeCapture_->initialVolume) return;
    if (volumeCapture_->isAdjustingInitialVolume) {
        if (*newLevel == main_view_controller_volume_capture::kTopLevel || *newLevel == main_view_controller_volume_capture::kBottomLevel) return;
        volumeCapture_->isAdjustingInitialVolume = false;
    }

    foundation::logMessage(foundation::LogLevel::Info, "volume 3");
    foundation::logMessage(foundation::LogLevel::Info, "Difference " + foundation::CFormat::format("%g",
        std::fabs(*newLevel - *oldLevel)));
    foundation::logMessage(foundation::LogLevel::Info, "volume 6");
    const bool covered =
        cameraRollVC || shootingModeVC || !settingsVC.expired() || onboardingVC || controlCenterPopup;
    if (volumeSnapPossible && !covered) {
        foundation::logMessage(foundation::LogLevel::Info, "volume 7");
        shutterButton->triggerShutter();
    }
    setVolumeSlider(volumeCapture_->initialVolume);
}

void MainViewController::setVolumeSlider(float value) {
    if (!volumeCapture_->volumeView) return;
    for (const auto& subview : volumeCapture_->volumeView->subviews()) {
        if (const auto slider = std::dynamic_pointer_cast<capture::VolumeSlider>(subview)) {
            slider->setValue(value, false);
            return;
        }
    }
}
