#include "capture/ManualDeviceLocks.h"

#include "platform/capture/Device.h"

ManualDeviceLocks::ManualDeviceLocks() = default;
ManualDeviceLocks::~ManualDeviceLocks() = default;

std::optional<std::string> ManualDeviceLocks::holdFocusScreenLock(const std::shared_ptr<capture::Device>& current) {
    if (focusScreenLockHolds > 0 && focusScreenLockedDevice && focusScreenLockedDevice != current) {
        // A hold left on the camera used before: its lock is the focus screen's own to give back.
        if (focusScreenLockedDevice->isLockedForConfiguration()) focusScreenLockedDevice->unlockForConfiguration();
        focusScreenLockedDevice.reset();
        focusScreenLockHolds = 0;
    }
    if (!current) return std::nullopt;
    const bool shared = focusScreenLockHolds > 0 && focusScreenLockedDevice;
    // A camera's lock is not counted: another step may have let it go under the hold.
    if (!shared || !current->isLockedForConfiguration()) {
        if (const auto locked = current->lockForConfiguration(); !locked) {
            focusScreenLockedDevice.reset();
            focusScreenLockHolds = 0;
            return locked.error();
        }
    }
    focusScreenLockedDevice = current;
    focusScreenLockHolds = shared ? focusScreenLockHolds + 1 : 1;
    return std::nullopt;
}

std::shared_ptr<capture::Device> ManualDeviceLocks::focusScreenWritableDevice(std::string& error) {
    const auto device = focusScreenLockedDevice;
    if (!device || device->isLockedForConfiguration()) return device;
    if (const auto locked = device->lockForConfiguration(); !locked) {
        error = locked.error();
        focusScreenLockedDevice.reset();
        focusScreenLockHolds = 0;
        return nullptr;
    }
    return device;
}
