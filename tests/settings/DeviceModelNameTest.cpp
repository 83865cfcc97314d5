// Device model names: whole identifiers of the closed list give their names; anything else comes
// back unchanged; the running device's name follows its profile's identifier, and every simulated
// device is one the list names, so no page shows a bare identifier.
#include "settings/DeviceModelName.h"

#include "platform/device/DeviceProfile.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <utility>

namespace device_model_name_tests {
namespace {

TEST(DeviceModelNameTest, ListedIdentifiersGiveTheirNamesAndOthersComeBackUnchanged) {
    const std::pair<const char*, const char*> cases[] = {
        {"iPhone15,2", "iPhone 14 Pro"},
        {"iPad11,2", "iPad Mini 5"},
        {"iPad13,16", "iPad Air (5th generation)"},
        {"iPad7,12", "iPad 7 (10.5-inch)"},
        {"iPod5,1", "iPod Touch 5"},
        {"iPhone17,1", "iPhone17,1"},
        {"iPad14,20", "iPad14,20"},
        {"iPhone3", "iPhone3"},
        {"iphone15,2", "iphone15,2"},
        {"", ""},
    };
    for (const auto& [identifier, name] : cases) EXPECT_EQ(deviceModelName(identifier), name) << identifier;
}

TEST(DeviceModelNameTest, TheDeviceNameFollowsTheProfile) {
    auto profile = *device::DeviceProfile::load("phone-notched");
    EXPECT_EQ(deviceModelName(), deviceModelName(device::DeviceProfile::current()->modelIdentifier));
    profile.modelIdentifier = "iPhone16,2";
    device::DeviceProfile::setCurrent(std::make_shared<const device::DeviceProfile>(profile));
    EXPECT_EQ(deviceModelName(), "iPhone 15 Pro Max");
    device::DeviceProfile::resetCurrent();
}

TEST(DeviceModelNameTest, EverySimulatedDeviceHasAMarketingName) {
    const std::pair<const char*, const char*> devices[] = {
        {"phone-notched", "iPhone 15 Pro"},
        {"phone-classic", "iPhone 7"},
        {"tablet", "iPad Pro (12.9-inch) (5th generation)"},
    };
    EXPECT_EQ(device::DeviceProfile::availableNames().size(), std::size(devices));
    for (const auto& [device, name] : devices) {
        SCOPED_TRACE(device);
        const auto profile = device::DeviceProfile::load(device);
        ASSERT_TRUE(profile);
        device::DeviceProfile::setCurrent(std::make_shared<const device::DeviceProfile>(*profile));
        EXPECT_EQ(deviceModelName(), name);
        device::DeviceProfile::resetCurrent();
    }
}

}  // namespace
}  // namespace device_model_name_tests
