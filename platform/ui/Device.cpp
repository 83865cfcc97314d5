#include "platform/ui/Device.h"

#include "platform/ui/Screen.h"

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

}  // namespace ui
