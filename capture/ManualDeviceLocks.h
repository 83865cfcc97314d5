#pragma once
// The configuration locks that the manual screens' drags and pinches hold on the session queue:
// for each screen, the device its drag locked (null when none is held, or the lock failed). The
// controller owns one; the device-control parts and their session-queue steps reach it. Session
// queue only.

#include <memory>
#include <optional>
#include <string>

namespace capture {
class Device;
}

class ManualDeviceLocks {
public:
    ManualDeviceLocks();
    ~ManualDeviceLocks();
    ManualDeviceLocks(const ManualDeviceLocks&) = delete;
    ManualDeviceLocks& operator=(const ManualDeviceLocks&) = delete;

    std::shared_ptr<capture::Device> focusScreenLockedDevice;
    // How many of the focus screen's drags and pinches share that lock.
    int focusScreenLockHolds = 0;
    // A drag or pinch of the focus screen begins on `current`: it shares the hold on that camera,
    // taking its lock again should another step have let it go; a hold left on another camera is
    // let go and a new one taken. Returns the lock's error when it failed (nothing is held then).
    std::optional<std::string> holdFocusScreenLock(const std::shared_ptr<capture::Device>& current);
    // The device the focus screen's writes go to: the held one, locked again should another step
    // have let its lock go; null when none is held or the lock fails (the hold then ends), with
    // the lock's error in `error`.
    std::shared_ptr<capture::Device> focusScreenWritableDevice(std::string& error);
    std::shared_ptr<capture::Device> exposureScreenLockedDevice;
    std::shared_ptr<capture::Device> isoDurationScreenLockedDevice;
    std::shared_ptr<capture::Device> whiteBalanceScreenLockedDevice;
};
