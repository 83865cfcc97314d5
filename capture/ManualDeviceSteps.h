#pragma once
// The session-queue steps of the exposure, ISO-and-duration and white-balance screens' routines:
// a one-shot step (lock, write, unlock), and the three steps of a drag (lock and keep, writes
// without a lock, unlock). Each step keeps the controller until it has run and works on the
// device videoDevice names when it runs. A drag remembers the device it locked in a field of the
// controller's manual device locks (session queue only); a drag whose lock failed leaves that field empty, so its
// writes and its unlock are skipped instead of being refused by an unlocked device.

#include "capture/DeviceConfigurationLock.h"
#include "capture/MainViewController.h"
#include "capture/ManualDeviceLocks.h"
#include "platform/capture/Device.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace manual_device {

using LockedDeviceField = std::shared_ptr<capture::Device> ManualDeviceLocks::*;

// "Could not lock device for configuration: <error>." (without the full stop when asked).
inline void logLockFailure(const std::string& error, bool fullStop = true) {
    foundation::logMessage(foundation::LogLevel::Error,
                           "Could not lock device for configuration: " + error + (fullStop ? "." : ""));
}

// Locks the current device, runs `write` with it and unlocks; a failed lock (or no device)
// writes nothing and runs `failed` instead. A device that a drag holds locked (every lock is
// taken on the session queue) is written under that lock and stays locked, so the drag's later
// writes are not refused.
template <typename Write, typename Failed>
void queueOneShot(MainViewController& camera, Write write, Failed failed) {
    camera.sessionWorkQueue()->async([self = camera.weakSelf().lock(), write = std::move(write), failed = std::move(failed)]() mutable {
        const auto device = self->videoDevice;
        if (!device) {
            failed(*self);
            return;
        }
        const DeviceConfigurationLock lock(*device);
        if (!lock) {
            failed(*self);
            return;
        }
        write(*self, *device);
    });
}

template <typename Write>
void queueOneShot(MainViewController& camera, Write write) {
    queueOneShot(camera, std::move(write), [](MainViewController&) {});
}

// A drag's start: locks the current device and keeps it locked in `field`; `afterLock` runs on
// it while locked. A failed lock leaves `field` empty.
template <typename AfterLock>
void queueDragLock(MainViewController& camera, LockedDeviceField field, bool fullStop, AfterLock afterLock) {
    camera.sessionWorkQueue()->async([self = camera.weakSelf().lock(), field, fullStop, afterLock = std::move(afterLock)]() mutable {
        // A drag that never ended leaves its lock; a new drag takes over from it.
        self->manualDeviceLocks().*field = nullptr;
        const auto device = self->videoDevice;
        if (!device) return;
        if (const auto locked = device->lockForConfiguration(); !locked) {
            logLockFailure(locked.error(), fullStop);
            return;
        }
        self->manualDeviceLocks().*field = device;
        afterLock(*device);
    });
}

inline void queueDragLock(MainViewController& camera, LockedDeviceField field, bool fullStop = true) {
    queueDragLock(camera, field, fullStop, [](capture::Device&) {});
}

// A value of a drag, written to the device the drag holds locked; skipped when it holds none.
// The other steps write under the drag's lock (DeviceConfigurationLock); should the lock have gone
// all the same, the drag takes it again before it writes, and a lock that fails then ends the
// drag's writes.
template <typename Write>
void queueDragWrite(MainViewController& camera, LockedDeviceField field, Write write) {
    camera.sessionWorkQueue()->async([self = camera.weakSelf().lock(), field, write = std::move(write)]() mutable {
        const auto device = self->manualDeviceLocks().*field;
        if (!device) return;
        if (!device->isLockedForConfiguration()) {
            if (const auto locked = device->lockForConfiguration(); !locked) {
                logLockFailure(locked.error());
                self->manualDeviceLocks().*field = nullptr;
                return;
            }
        }
        write(*device);
    });
}

// A drag's end: unlocks the device the drag holds locked, if any.
inline void queueDragUnlock(MainViewController& camera, LockedDeviceField field) {
    camera.sessionWorkQueue()->async([self = camera.weakSelf().lock(), field] {
        const auto device = std::exchange(self->manualDeviceLocks().*field, nullptr);
        if (device) device->unlockForConfiguration();
    });
}

// A pinch's zoom factor, within the device's range, to the device the pinch holds locked.
inline void queueZoomWrite(MainViewController& camera, LockedDeviceField field, double zoomFactor) {
    queueDragWrite(camera, field, [zoomFactor](capture::Device& device) {
        if (!std::isfinite(zoomFactor)) return;
        const double low = std::max(1.0, device.minAvailableVideoZoomFactor());
        const double high = std::max(low, device.maxAvailableVideoZoomFactor());
        device.setVideoZoomFactor(std::clamp(zoomFactor, low, high));
    });
}

}  // namespace manual_device
