#pragma once
// A camera of the device the application runs on, as the current device profile describes it.
//
// The lookups return the same object for the same camera every time, as long as the current
// profile stays the same (a new current profile gives a new set of devices).
//
// A device's settings change only while it is locked for configuration: a write without the lock,
// or of a value the device does not support, is refused, returns false and is recorded in
// refusedWrites(), as the hardware would refuse it. Thread-safe.

#include "platform/capture/DeviceFormat.h"
#include "platform/capture/DevicePosition.h"
#include "platform/capture/DeviceType.h"
#include "platform/capture/ExposureMode.h"
#include "platform/capture/MediaType.h"
#include "platform/device/CameraProfile.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace capture {

class Device {
    struct Key {};

public:
    Device(Key, const device::CameraProfile& camera);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // The default device of the type for the media at the position (unspecified: any position),
    // or null when the device has none.
    static std::shared_ptr<Device> defaultDevice(const DeviceType& type, MediaType mediaType,
                                                 DevicePosition position);
    static std::shared_ptr<Device> deviceWithUniqueID(std::string_view uniqueID);
    // Every camera, in the order of the profile.
    static std::vector<std::shared_ptr<Device>> allDevices();

    const std::string& uniqueID() const { return uniqueID_; }
    const std::string& localizedName() const { return localizedName_; }
    const DeviceType& deviceType() const { return deviceType_; }
    DevicePosition position() const { return position_; }
    bool isVirtualDevice() const { return isVirtual_; }
    bool hasFlash() const { return hasFlash_; }
    bool hasTorch() const { return hasTorch_; }
    bool hasMediaType(MediaType type) const { return type == MediaType::video; }

    // In the order of the profile.
    const std::vector<std::shared_ptr<const DeviceFormat>>& formats() const { return formats_; }
    std::shared_ptr<const DeviceFormat> activeFormat() const;

    // ---- Configuration ------------------------------------------------------------------------
    // Always succeeds for a simulated camera; `error` is left untouched then.
    bool lockForConfiguration(std::string* error = nullptr);
    void unlockForConfiguration();
    bool isLockedForConfiguration() const;

    ExposureMode exposureMode() const;
    bool isExposureModeSupported(ExposureMode mode) const;
    bool setExposureMode(ExposureMode mode);

    // Writes refused since the device was made, oldest first, e.g. "exposureMode: not locked".
    std::vector<std::string> refusedWrites() const;

private:
    bool refuseUnlessLocked(const char* property);

    const std::string uniqueID_;
    const std::string localizedName_;
    const DeviceType deviceType_;
    const DevicePosition position_;
    const bool isVirtual_;
    const bool hasFlash_;
    const bool hasTorch_;
    std::vector<std::shared_ptr<const DeviceFormat>> formats_;

    mutable std::mutex mutex_;
    std::size_t activeFormatIndex_ = 0;
    bool locked_ = false;
    ExposureMode exposureMode_ = ExposureMode::continuousAutoExposure;
    std::vector<std::string> refusedWrites_;
};

}  // namespace capture
