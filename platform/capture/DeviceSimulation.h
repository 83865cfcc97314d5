#pragma once
// The capture service's own access to a device's simulated state: it reports changes, runs the
// device's automatic modes, focus travel and zoom ramps in ticks of the dispatch clock, and puts
// devices back to their first state. Not for applications.

#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace capture {

class Device;

class DeviceSimulation {
public:
    DeviceSimulation() = delete;

    // Runs the device's automatic modes until they settle again (something may have changed).
    static void wake(Device& device);
    // Every device of the current profile (after the scene changed).
    static void wakeAll();
    // Tells the device's observers of a change.
    static void report(Device& device, std::string_view key, const foundation::Value& oldValue,
                       const foundation::Value& newValue);

private:
    // With the device's lock held.
    static void scheduleLocked(Device& device);
    static void tick(const std::shared_ptr<Device>& device, std::uint64_t generation);
};

}  // namespace capture
