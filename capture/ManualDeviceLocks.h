#pragma once
// The configuration locks that the manual screens' drags and pinches hold on the session queue:
// for each screen, the device its drag locked (null when none is held, or the lock failed). The
// controller owns one; the device-control parts and their session-queue steps reach it. Session
// queue only.

#include <memory>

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
    std::shared_ptr<capture::Device> exposureScreenLockedDevice;
    std::shared_ptr<capture::Device> isoDurationScreenLockedDevice;
    std::shared_ptr<capture::Device> whiteBalanceScreenLockedDevice;
};
