#include "platform/capture/Device.h"

#include "platform/device/DeviceProfile.h"

#include <algorithm>

namespace capture {

namespace {

DevicePosition positionOf(device::CameraPosition position) {
    switch (position) {
        case device::CameraPosition::back: return DevicePosition::back;
        case device::CameraPosition::front: return DevicePosition::front;
        case device::CameraPosition::unspecified: break;
    }
    return DevicePosition::unspecified;
}

}  // namespace

Device::Device(Key, const device::CameraProfile& camera)
    : uniqueID_(camera.uniqueID),
      localizedName_(camera.localizedName),
      deviceType_(camera.deviceType),
      position_(positionOf(camera.position)),
      isVirtual_(camera.isVirtualDevice()),
      hasFlash_(camera.hasFlash),
      hasTorch_(camera.hasTorch) {
    formats_.reserve(camera.formats.size());
    for (const auto& format : camera.formats) formats_.push_back(std::make_shared<const DeviceFormat>(format));
    activeFormatIndex_ = camera.activeFormatIndex;
}

std::vector<std::shared_ptr<Device>> Device::allDevices() {
    // The devices of the current profile, made once per profile.
    static std::mutex mutex;
    static std::shared_ptr<const device::DeviceProfile> profile;
    static std::vector<std::shared_ptr<Device>> devices;

    auto current = device::DeviceProfile::current();
    std::lock_guard lock(mutex);
    if (current != profile) {
        devices.clear();
        for (const auto& camera : current->cameras) devices.push_back(std::make_shared<Device>(Key{}, camera));
        profile = std::move(current);
    }
    return devices;
}

std::shared_ptr<Device> Device::defaultDevice(const DeviceType& type, MediaType mediaType,
                                              DevicePosition position) {
    if (mediaType != MediaType::video && mediaType != MediaType::depthData) return nullptr;
    for (const auto& candidate : allDevices()) {
        if (candidate->deviceType() != type) continue;
        if (position != DevicePosition::unspecified && candidate->position() != position) continue;
        if (mediaType == MediaType::depthData &&
            std::none_of(candidate->formats().begin(), candidate->formats().end(),
                         [](const auto& format) { return format->supportsDepthData(); }))
            continue;
        return candidate;
    }
    return nullptr;
}

std::shared_ptr<Device> Device::deviceWithUniqueID(std::string_view uniqueID) {
    for (const auto& candidate : allDevices())
        if (candidate->uniqueID() == uniqueID) return candidate;
    return nullptr;
}

std::shared_ptr<const DeviceFormat> Device::activeFormat() const {
    std::lock_guard lock(mutex_);
    if (activeFormatIndex_ >= formats_.size()) return nullptr;
    return formats_[activeFormatIndex_];
}

bool Device::lockForConfiguration(std::string* /*error*/) {
    std::lock_guard lock(mutex_);
    locked_ = true;
    return true;
}

void Device::unlockForConfiguration() {
    std::lock_guard lock(mutex_);
    locked_ = false;
}

bool Device::isLockedForConfiguration() const {
    std::lock_guard lock(mutex_);
    return locked_;
}

ExposureMode Device::exposureMode() const {
    std::lock_guard lock(mutex_);
    return exposureMode_;
}

bool Device::isExposureModeSupported(ExposureMode mode) const {
    return exposure_mode::fromRaw(static_cast<int>(mode)).has_value();
}

bool Device::setExposureMode(ExposureMode mode) {
    std::lock_guard lock(mutex_);
    if (!refuseUnlessLocked("exposureMode")) return false;
    if (!isExposureModeSupported(mode)) {
        refusedWrites_.push_back("exposureMode: " + std::to_string(static_cast<int>(mode)) +
                                 " is not supported");
        return false;
    }
    exposureMode_ = mode;
    return true;
}

std::vector<std::string> Device::refusedWrites() const {
    std::lock_guard lock(mutex_);
    return refusedWrites_;
}

bool Device::refuseUnlessLocked(const char* property) {
    if (locked_) return true;
    refusedWrites_.push_back(std::string(property) + ": not locked for configuration");
    return false;
}

}  // namespace capture
