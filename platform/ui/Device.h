// The device the application runs on, as its profile describes it: interface idiom, names, model
// identifier, operating-system version and whether the screen has a notch. Without a readable
// profile: a notched phone on version 17.4.
#pragma once

#include "platform/device/SystemVersion.h"
#include "platform/ui/TraitCollection.h"

#include <memory>
#include <string>

namespace ui {

// The way the device is held. Landscape left has the device's top turned to the left (the home
// button, where there is one, on the right); landscape right the other way.
enum class DeviceOrientation : int {
    unknown = 0,
    portrait = 1,
    portraitUpsideDown = 2,
    landscapeLeft = 3,
    landscapeRight = 4,
    faceUp = 5,
    faceDown = 6,
};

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
    // How the device is held now, as its motion sensors feel it, whether or not the interface
    // has turned with it: the side gravity pulls towards within the screen's plane, or face up or
    // down while it lies within 30 degrees of flat. Unknown on a device without motion sensors.
    // Any thread.
    DeviceOrientation orientation() const;

    Device() = default;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
};

}  // namespace ui
