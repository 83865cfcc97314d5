// The device the application runs on, as its profile describes it: interface idiom, names, model
// identifier, operating-system version and whether the screen has a notch. Without a readable
// profile: a notched phone on version 17.4.
#pragma once

#include "platform/device/SystemVersion.h"
#include "platform/ui/TraitCollection.h"

#include <memory>
#include <string>

namespace ui {

class Device {
public:
    static std::shared_ptr<Device> current();

    UserInterfaceIdiom userInterfaceIdiom() const;
    // "Phone" or "Pad".
    std::string model() const;
    // The user-visible device name.
    std::string name() const;
    // The hardware model identifier, e.g. "iPhone16,1".
    std::string modelIdentifier() const;
    std::string systemName() const;
    // "17.4" (or "17.4.1").
    std::string systemVersion() const;
    device::SystemVersion operatingSystemVersion() const;
    bool isSystemVersionAtLeast(int major, int minor = 0, int patch = 0) const;
    bool isNotched() const;

    Device() = default;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
};

}  // namespace ui
