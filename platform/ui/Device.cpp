/*
 * Answers questions about the device by reading the screen's profile afresh on each call, so
 * nothing is cached here. The model text, and the name when the profile has none, follow from the
 * idiom; the version text and comparison share one system version. Orientation alone comes from
 * the simulated motion sensors.
 */
#include "platform/ui/Device.h"

#include "platform/motion/SimulatedMotionSource.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace ui {

std::shared_ptr<Device> Device::current() {
    static const std::shared_ptr<Device> device = std::make_shared<Device>();
    return device;
}

UserInterfaceIdiom Device::userInterfaceIdiom() const {
    return Screen::profile()->idiom == device::Idiom::pad ? UserInterfaceIdiom::pad : UserInterfaceIdiom::phone;
}

std::string Device::model() const { return userInterfaceIdiom() == UserInterfaceIdiom::pad ? "Pad" : "Phone"; }

std::string Device::name() const {
    auto p = Screen::profile();
    return p->deviceName.empty() ? model() : p->deviceName;
}

std::string Device::modelIdentifier() const { return Screen::profile()->modelIdentifier; }

std::string Device::systemName() const {
    auto p = Screen::profile();
    return p->systemName.empty() ? "OS" : p->systemName;
}

std::string Device::systemVersion() const { return operatingSystemVersion().description(); }

device::SystemVersion Device::operatingSystemVersion() const { return Screen::profile()->systemVersion; }

bool Device::isSystemVersionAtLeast(int major, int minor, int patch) const {
    return operatingSystemVersion().isAtLeast(major, minor, patch);
}

bool Device::isNotched() const { return Screen::profile()->hasNotch; }

DeviceOrientation Device::orientation() const {
    const auto& sensors = motion::SimulatedMotionSource::shared();
    if (!sensors.isDeviceMotionAvailable()) return DeviceOrientation::unknown;
    const auto g = sensors.reading().gravity;
    // NaN compares false in each test below, so without this check an all-NaN reading would come
    // out as landscape right.
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) return DeviceOrientation::unknown;
    // Within 30 degrees of flat, gravity across the screen is under half of it.
    const double across = std::hypot(g.x, g.y);
    // Compares gravity within the screen's plane with half its whole length, so the unit does not
    // matter: (0, -0.4, -0.9) gives 0.4 against about 0.49 and is face up.
    if (across < 0.5 * std::hypot(across, g.z)) return g.z <= 0 ? DeviceOrientation::faceUp : DeviceOrientation::faceDown;
    // The larger axis decides, and an exact diagonal goes to portrait or upside down.
    if (std::fabs(g.y) >= std::fabs(g.x)) return g.y <= 0 ? DeviceOrientation::portrait : DeviceOrientation::portraitUpsideDown;
    // The top turned to the left: gravity runs along -x.
    return g.x < 0 ? DeviceOrientation::landscapeLeft : DeviceOrientation::landscapeRight;
}

}  // namespace ui
