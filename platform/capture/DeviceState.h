#pragma once
// The simulated state of a capture device, shared by the device's setters and its simulation.
// Internal to the capture service.

#include "platform/capture/Device.h"
#include "platform/capture/Error.h"
#include "platform/dispatch/Queue.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace capture {

struct DeviceStateValues {
    std::size_t activeFormatIndex = 0;
    std::shared_ptr<const DeviceFormat> activeDepthFormat;
    MediaTime minFrameDuration{1, 30};
    MediaTime maxFrameDuration{1, 30};
    bool locked = false;
    std::optional<Error> lockFailure;

    FocusMode focusMode = FocusMode::continuousAutoFocus;
    gfx::Point focusPoint{0.5, 0.5};
    double lensPosition = 0.8;
    // Where the lens is going; a locked lens target set by the caller or the automatic focus.
    double lensTarget = 0.8;
    bool lensMoving = false;
    bool adjustingFocus = false;
    bool monitoring = false;

    ExposureMode exposureMode = ExposureMode::continuousAutoExposure;
    gfx::Point exposurePoint{0.5, 0.5};
    double duration = 1.0 / 60.0;
    double iso = 100;
    float bias = 0;
    float offset = 0;
    bool adjustingExposure = false;

    WhiteBalanceMode whiteBalanceMode = WhiteBalanceMode::continuousAutoWhiteBalance;
    WhiteBalanceGains gains{1.6f, 1.0f, 1.9f};
    bool adjustingWhiteBalance = false;

    double zoom = 1;
    double rampTarget = 1;
    double rampRate = 0;
    bool ramping = false;

    TorchMode torchMode = TorchMode::off;
    float torchLevel = 0;

    std::vector<std::string> refused;
    // Every lock, unlock and attempted write, oldest first (configurationCalls()).
    std::vector<std::string> journal;

    // Completions waiting for the next simulated frame, and for the lens to arrive.
    std::vector<Device::Completion> frameCompletions;
    std::vector<Device::Completion> lensCompletions;

    // The simulation's tick: whether one is scheduled, for when, and which generation is live.
    bool tickScheduled = false;
    double tickDate = 0;
    std::uint64_t generation = 0;
    // One more tick is wanted (to refresh the metering after a change).
    bool dirty = true;
};

// White-balance gains as key-value observers are given them: [red, green, blue].
inline foundation::Value gainsValue(WhiteBalanceGains g) {
    return foundation::Value(foundation::ValueArray{double(g.redGain), double(g.greenGain), double(g.blueGain)});
}

struct Device::State : DeviceStateValues {
    mutable std::mutex mutex;
    std::shared_ptr<dispatch::Queue> queue;
};

}  // namespace capture
