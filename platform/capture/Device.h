#pragma once
// A capture device of the device the application runs on: a camera as the current device profile
// describes it, or the built-in microphone.
//
// The lookups return the same object for the same camera every time, as long as the current
// profile stays the same (a new current profile gives a new set of devices).
//
// Configuration: a device's settings change only while it is locked for configuration. A write
// without the lock, out of the device's or the active format's range, or of a mode the device
// does not support, is refused, as the hardware refuses it: the setter returns false, the value
// stays, and the refusal is logged and recorded in refusedWrites(). Completion handlers run on the
// device's own serial queue.
//
// Simulated time: focus, exposure, white balance and zoom ramps move over the dispatch clock's
// time (virtual in tests) towards their targets, in steps of 1/30 s. The automatic modes meter
// the scene that the scene simulator shows the camera; the once-only modes (autoFocus,
// autoExpose, autoWhiteBalance) become locked when they have converged.
//
// Observation: every property below whose key path is listed can be observed (KeyValueObservable)
// from any thread; reports come on the thread that changed the value (the caller's for a write,
// the device's queue for simulated movement). Thread-safe.
//
// Key paths: "focusMode", "lensPosition", "isAdjustingFocus", "focusPointOfInterest",
// "exposureMode", "exposureDuration" (seconds), "ISO", "exposureTargetBias", "exposureTargetOffset",
// "isAdjustingExposure", "exposurePointOfInterest", "whiteBalanceMode", "deviceWhiteBalanceGains"
// ([red, green, blue]), "isAdjustingWhiteBalance", "videoZoomFactor", "isRampingVideoZoom",
// "torchMode", "torchLevel", "isTorchActive", "isTorchAvailable", "isFlashAvailable",
// "activeFormat" (index), "subjectAreaChangeMonitoringEnabled".

#include "platform/foundation/Result.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/capture/DevicePosition.h"
#include "platform/capture/DeviceType.h"
#include "platform/capture/Error.h"
#include "platform/capture/ExposureMode.h"
#include "platform/capture/FocusMode.h"
#include "platform/capture/KeyValueObservable.h"
#include "platform/capture/MediaTime.h"
#include "platform/capture/MediaType.h"
#include "platform/capture/TorchMode.h"
#include "platform/capture/WhiteBalanceGains.h"
#include "platform/capture/WhiteBalanceMode.h"
#include "platform/device/CameraProfile.h"
#include "platform/gfx/Geometry.h"

#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dispatch {
class Queue;
}

namespace capture {

struct FrameSettings;

class Device : public KeyValueObservable, public std::enable_shared_from_this<Device> {
    struct Key {};

public:
    // Posted (object: the device) when monitoring is on and the scene in front of the camera
    // changes noticeably; see simulateSubjectAreaChange().
    static constexpr const char* subjectAreaDidChangeNotification = "DeviceSubjectAreaDidChangeNotification";

    // For setFocusModeLocked: keep the lens where it is.
    static constexpr float lensPositionCurrent = std::numeric_limits<float>::max();
    // For setExposureModeCustom: keep the current duration / ISO.
    static MediaTime exposureDurationCurrent() { return MediaTime::invalid(); }
    static constexpr float isoCurrent = 0;
    // For setWhiteBalanceModeLocked: keep the current gains.
    static constexpr WhiteBalanceGains currentWhiteBalanceGains{0, 0, 0};
    static constexpr float maxAvailableTorchLevel = std::numeric_limits<float>::max();

    // Completion of a focus, exposure or white-balance write, given the time (of the dispatch
    // clock) of the first frame that has the new setting; runs on the device's queue.
    using Completion = std::function<void(MediaTime syncTime)>;

    Device(Key, const device::CameraProfile& camera);
    // The microphone.
    explicit Device(Key);
    ~Device() override;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // ---- Catalogue ----------------------------------------------------------------------------
    // The default device of the type for the media at the position (unspecified: any position),
    // or null when the device has none. For the audio media type: the microphone (whatever the
    // type, position unspecified).
    static std::shared_ptr<Device> defaultDevice(const DeviceType& type, MediaType mediaType,
                                                 DevicePosition position);
    // The first wide-angle back camera for video (or the first camera), the microphone for
    // audio, the first camera with a depth format for depth data.
    static std::shared_ptr<Device> defaultDevice(MediaType mediaType);
    static std::shared_ptr<Device> deviceWithUniqueID(std::string_view uniqueID);
    // Every camera, in the order of the profile (the microphone is not among them).
    static std::vector<std::shared_ptr<Device>> allDevices();
    // The microphone, one object for the process.
    static std::shared_ptr<Device> microphone();

    const std::string& uniqueID() const { return uniqueID_; }
    const std::string& localizedName() const { return localizedName_; }
    const DeviceType& deviceType() const { return deviceType_; }
    DevicePosition position() const { return position_; }
    bool hasMediaType(MediaType type) const;
    bool isConnected() const { return true; }
    bool isVirtualDevice() const { return !constituentIDs_.empty(); }
    // The physical cameras of a virtual device, widest first; empty for a physical camera.
    std::vector<std::shared_ptr<Device>> constituentDevices() const;
    // Zoom factors at which a virtual device switches to its next constituent.
    const std::vector<double>& virtualDeviceSwitchOverVideoZoomFactors() const { return switchOverZoomFactors_; }
    // f-number.
    double lensAperture() const { return lensAperture_; }
    // Closest focus distance in millimetres.
    double minimumFocusDistance() const { return minimumFocusDistance_; }

    // ---- Formats ------------------------------------------------------------------------------
    // In the order of the profile.
    const std::vector<std::shared_ptr<const DeviceFormat>>& formats() const { return formats_; }
    std::shared_ptr<const DeviceFormat> activeFormat() const;
    // One of formats(); resets the frame durations to the format's defaults and clamps the zoom,
    // exposure and depth format into it.
    bool setActiveFormat(const std::shared_ptr<const DeviceFormat>& format);
    // Null when no depth format is active.
    std::shared_ptr<const DeviceFormat> activeDepthDataFormat() const;
    // One of the active format's supportedDepthDataFormats(), or null to switch depth off.
    bool setActiveDepthDataFormat(const std::shared_ptr<const DeviceFormat>& format);
    // The duration of a frame is between these two; 1/30 s by default.
    MediaTime activeVideoMinFrameDuration() const;
    MediaTime activeVideoMaxFrameDuration() const;
    // Within one of the active format's frame-rate ranges; an invalid time restores the default.
    bool setActiveVideoMinFrameDuration(MediaTime duration);
    bool setActiveVideoMaxFrameDuration(MediaTime duration);

    // ---- Configuration ------------------------------------------------------------------------
    // Fails, with the error's description, while a failure is injected with setLockFailure();
    // succeeds otherwise, also when already locked. One unlock releases it.
    foundation::Result<void> lockForConfiguration();
    void unlockForConfiguration();
    bool isLockedForConfiguration() const;

    // ---- Focus --------------------------------------------------------------------------------
    FocusMode focusMode() const;
    bool isFocusModeSupported(FocusMode mode) const;
    bool setFocusMode(FocusMode mode);
    bool isFocusPointOfInterestSupported() const;
    // Device coordinates: (0, 0) top left and (1, 1) bottom right of the unrotated sensor
    // (landscape, home button right); (0.5, 0.5) by default.
    gfx::Point focusPointOfInterest() const;
    bool setFocusPointOfInterest(gfx::Point point);
    // 0 is the closest focus distance and 1 the farthest (infinity).
    float lensPosition() const;
    bool isLockingFocusWithCustomLensPositionSupported() const;
    // Locks focus with the lens moving to `lensPosition` (0...1, or lensPositionCurrent); the
    // completion runs once the lens has arrived.
    bool setFocusModeLocked(float lensPosition, Completion completion = nullptr);
    // True while the lens is moving.
    bool isAdjustingFocus() const;
    bool isSubjectAreaChangeMonitoringEnabled() const;
    bool setSubjectAreaChangeMonitoringEnabled(bool enabled);

    // ---- Exposure -----------------------------------------------------------------------------
    ExposureMode exposureMode() const;
    bool isExposureModeSupported(ExposureMode mode) const;
    bool setExposureMode(ExposureMode mode);
    bool isExposurePointOfInterestSupported() const;
    gfx::Point exposurePointOfInterest() const;
    bool setExposurePointOfInterest(gfx::Point point);
    MediaTime exposureDuration() const;
    float ISO() const;
    // Custom exposure: duration within the active format's range (or exposureDurationCurrent()),
    // ISO within it (or isoCurrent). The completion runs when the first frame so exposed is due.
    bool setExposureModeCustom(MediaTime duration, float iso, Completion completion = nullptr);
    // The bias the automatic exposure aims at, in EV, within min...max.
    float exposureTargetBias() const;
    float minExposureTargetBias() const { return minBias_; }
    float maxExposureTargetBias() const { return maxBias_; }
    bool setExposureTargetBias(float bias, Completion completion = nullptr);
    // How far the current exposure is from the metered target, in EV (positive: brighter).
    float exposureTargetOffset() const;
    bool isAdjustingExposure() const;

    // ---- White balance -----------------------------------------------------------------------
    WhiteBalanceMode whiteBalanceMode() const;
    bool isWhiteBalanceModeSupported(WhiteBalanceMode mode) const;
    bool setWhiteBalanceMode(WhiteBalanceMode mode);
    WhiteBalanceGains deviceWhiteBalanceGains() const;
    float maxWhiteBalanceGain() const;
    // The gains that would make the current frame average grey, within 1...maxWhiteBalanceGain.
    WhiteBalanceGains grayWorldDeviceWhiteBalanceGains() const;
    bool isLockingWhiteBalanceWithCustomDeviceGainsSupported() const;
    // Each gain within 1...maxWhiteBalanceGain (or currentWhiteBalanceGains); refused otherwise.
    bool setWhiteBalanceModeLocked(WhiteBalanceGains gains, Completion completion = nullptr);
    bool isAdjustingWhiteBalance() const;
    // Conversions, which need no lock and do not clamp: the gains are scaled so that the smallest
    // is 1. They are inverse to each other within 1 K and 1 tint unit for 2000...10000 K with
    // tints of -150...150, and for untinted light of 1000...15000 K.
    WhiteBalanceTemperatureAndTintValues temperatureAndTintValues(WhiteBalanceGains gains) const;
    WhiteBalanceGains deviceWhiteBalanceGains(WhiteBalanceTemperatureAndTintValues values) const;

    // ---- Zoom ---------------------------------------------------------------------------------
    double videoZoomFactor() const;
    // 1...activeFormat()->videoMaxZoomFactor(); stops a ramp in progress.
    bool setVideoZoomFactor(double factor);
    double minAvailableVideoZoomFactor() const;
    double maxAvailableVideoZoomFactor() const;
    // Moves the zoom towards `factor` at `rate` (doublings per second, > 0) over simulated time.
    bool rampToVideoZoomFactor(double factor, float rate);
    bool isRampingVideoZoom() const;
    bool cancelVideoZoomRamp();

    // ---- Torch and flash ----------------------------------------------------------------------
    bool hasTorch() const { return hasTorch_; }
    bool hasFlash() const { return hasFlash_; }
    bool isTorchAvailable() const;
    bool isFlashAvailable() const;
    bool isTorchActive() const;
    TorchMode torchMode() const;
    bool isTorchModeSupported(TorchMode mode) const;
    bool setTorchMode(TorchMode mode);
    // 0 when off; the level set by setTorchModeOn (1.0 for torch mode on).
    float torchLevel() const;
    // Level in (0, 1], or maxAvailableTorchLevel; lights the torch. A refusal says why.
    foundation::Result<void> setTorchModeOn(float level);

    // ---- Observation --------------------------------------------------------------------------
    foundation::Value valueForKey(std::string_view keyPath) const override;

    // ---- Simulation and tests -------------------------------------------------------------------
    // Writes refused since the device was made (or reset), oldest first, each
    // "<property>: <reason>", e.g. "exposureMode: not locked for configuration".
    std::vector<std::string> refusedWrites() const;
    void clearRefusedWrites();
    // The configuration calls since the device was made (or reset), oldest first: "lock",
    // "lock failed", "unlock", and the property of every attempted write ("lensPosition",
    // "focusMode" ...), accepted or refused.
    std::vector<std::string> configurationCalls() const;
    void clearConfigurationCalls();
    // While set, lockForConfiguration fails with this error.
    void setLockFailure(std::optional<Error> error);
    // Posts subjectAreaDidChangeNotification when monitoring is enabled; returns whether it did.
    bool simulateSubjectAreaChange();
    // What a frame taken now looks like through this device.
    FrameSettings frameSettings() const;
    // The serial queue of the completions and the simulated movement.
    std::shared_ptr<dispatch::Queue> queue() const;
    // Puts every device of the current profile (and the microphone) back to its first state:
    // unlocked, automatic modes, default format, no refused writes, no injected failure.
    static void resetAll();

private:
    struct State;
    friend class DeviceSimulation;
    friend class DeviceChangeScope;

    // The focus or exposure point of interest, checked and recorded as the hardware does.
    bool setPointOfInterest(const char* property, gfx::Point point, bool exposure);

    const std::string uniqueID_;
    const std::string localizedName_;
    const DeviceType deviceType_;
    const DevicePosition position_;
    const std::vector<std::string> constituentIDs_;
    const std::vector<double> switchOverZoomFactors_;
    const bool hasFlash_ = false;
    const bool hasTorch_ = false;
    const bool isMicrophone_ = false;
    const double lensAperture_ = 0;
    const double minimumFocusDistance_ = 0;
    const float minBias_ = 0;
    const float maxBias_ = 0;
    std::vector<std::shared_ptr<const DeviceFormat>> formats_;
    std::size_t defaultFormatIndex_ = 0;

    std::unique_ptr<State> state_;
};

}  // namespace capture
