/*
 * Configures the screen with a copy of the default profile in which only the idiom and system
 * version are changed, so the default itself stays as it was.
 */
#include "tests/artwork/support/DeviceUnderTest.h"

#include "platform/device/DeviceProfile.h"
#include "platform/ui/Screen.h"

#include <memory>

namespace icon_test {

DeviceUnderTest::DeviceUnderTest(bool pad, device::SystemVersion version) {
    auto profile = std::make_shared<device::DeviceProfile>(*ui::Screen::defaultProfile());
    profile->idiom = pad ? device::Idiom::pad : device::Idiom::phone;
    profile->systemVersion = version;
    ui::Screen::configure(profile);
}

DeviceUnderTest::~DeviceUnderTest() { ui::Screen::configure(nullptr); }

}  // namespace icon_test
