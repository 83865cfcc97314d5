#pragma once
// The configuration lock of one step on the session queue: taken when the step begins, given back
// when it ends. A camera's lock is not counted, so a step that locked and unlocked a device that a
// manual screen's drag or pinch holds locked would take the drag's lock away, and the drag's next
// writes (the lens position, the zoom) would be refused. Every lock is taken on the session queue
// and every other step gives its lock back before its block ends, so a device found locked there
// is held by a drag: the step writes under that lock and leaves it for the drag to give back.
//
//     const DeviceConfigurationLock lock(*device);
//     if (!lock) return;  // the failure is logged
//     device->setVideoZoomFactor(2);
//
// Session queue only.

#include <string>

namespace capture {
class Device;
}

class DeviceConfigurationLock {
public:
    // Locks the device unless a drag holds it; a lock that fails is logged ("Could not lock
    // device for configuration: <error>.", as an error or a debug line) and kept in error().
    enum class FailureLog { error, debug };
    explicit DeviceConfigurationLock(capture::Device& device, FailureLog failureLog = FailureLog::error);
    // Unlocks the device when this lock took it.
    ~DeviceConfigurationLock();
    DeviceConfigurationLock(const DeviceConfigurationLock&) = delete;
    DeviceConfigurationLock& operator=(const DeviceConfigurationLock&) = delete;

    // Whether the device may be written: locked here, or held by a drag.
    explicit operator bool() const { return held_; }
    const std::string& error() const { return error_; }

private:
    capture::Device& device_;
    bool held_ = false;
    bool taken_ = false;
    std::string error_;
};
