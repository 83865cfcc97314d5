/*
 * Decides in the constructor whether the device may be written, and in the destructor whether to
 * unlock it.
 */
#include "capture/DeviceConfigurationLock.h"

#include "platform/capture/Device.h"
#include "platform/foundation/DebugLog.h"
#include "platform/foundation/Log.h"

DeviceConfigurationLock::DeviceConfigurationLock(capture::Device& device, FailureLog failureLog) : device_(device) {
    if (device_.isLockedForConfiguration()) {
        held_ = true;
        return;
    }
    const auto locked = device_.lockForConfiguration();
    // Both flags are set together here; the early return above sets held_ alone, so the destructor
    // leaves a lock it found in place.
    taken_ = held_ = locked.ok();
    if (held_) return;
    error_ = locked.error();
    const std::string line = "Could not lock device for configuration: " + error_ + ".";
    if (failureLog == FailureLog::debug)
        foundation::logDebug(line);
    else
        foundation::logMessage(foundation::LogLevel::Error, line);
}

DeviceConfigurationLock::~DeviceConfigurationLock() {
    if (taken_) device_.unlockForConfiguration();
}
