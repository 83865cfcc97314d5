// Device model names: whole identifiers of the closed list give their names; anything else comes
// back unchanged; the running device's name follows its profile's identifier, and every simulated
// device is one the list names, so no page shows a bare identifier.
#include "settings/DeviceModelName.h"

#include "platform/device/DeviceProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace device_model_name_tests {
namespace {

// Checks how a device model identifier is turned into a display name, both when the caller passes
// an identifier and when the call without arguments uses the current device profile. The
// table-driven cases pass literal identifiers and compare the results. The profile cases load a
// profile, install it as the current one, read the name and then reset. The current profile is
// shared state, so that order matters: a profile left installed would change what later tests
// read.
TEST(DeviceModelNameTest, ListedIdentifiersGiveTheirNamesAndOthersComeBackUnchanged) {
    // The last five rows are near misses. "iPad14,20" begins with the listed "iPad14,2", so a
    // prefix match would wrongly give "iPad Mini 6"; "iPhone3" is only the start of "iPhone3,1";
    // "iphone15,2" differs from a listed identifier by case alone.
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
    // A copy, so one field can be changed below while the others keep their loaded values.
    auto profile = *device::DeviceProfile::load("phone-notched");
    // Compares two calls instead of naming a device, so the check holds whichever profile is
    // current at the start.
    EXPECT_EQ(deviceModelName(), deviceModelName(device::DeviceProfile::current()->modelIdentifier));
    // Differs from the identifier behind phone-notched's own name, "iPhone 15 Pro", so an answer
    // that missed the changed field would fail.
    profile.modelIdentifier = "iPhone16,2";
    device::DeviceProfile::setCurrent(std::make_shared<const device::DeviceProfile>(profile));
    // EXPECT lets the test go on after a mismatch, so the reset below still runs.
    EXPECT_EQ(deviceModelName(), "iPhone 15 Pro Max");
    device::DeviceProfile::resetCurrent();
}

TEST(DeviceModelNameTest, EverySimulatedDeviceHasAMarketingName) {
    const std::pair<const char*, const char*> devices[] = {
        {"phone-notched", "iPhone 15 Pro"},
        {"phone-classic", "iPhone 7"},
        {"tablet", "iPad Pro (12.9-inch) (5th generation)"},
    };
    // Ties the table to the available profiles: adding a profile fails here until it gets a row
    // with its expected name.
    EXPECT_EQ(device::DeviceProfile::availableNames().size(), std::size(devices));
    for (const auto& [device, name] : devices) {
        SCOPED_TRACE(device);
        const auto profile = device::DeviceProfile::load(device);
        // Leaves the whole test before the dereference below, at a point where this round has
        // installed nothing that needs resetting.
        ASSERT_TRUE(profile);
        device::DeviceProfile::setCurrent(std::make_shared<const device::DeviceProfile>(*profile));
        EXPECT_EQ(deviceModelName(), name);
        device::DeviceProfile::resetCurrent();
    }
}

// Every name of the list with every identifier that gives it: 72 names from 129 identifiers.
TEST(DeviceModelNameTest, EveryListedIdentifierGivesItsName) {
    // Names can't be worked out from the digits: "iPhone7,2" is the iPhone 6 but "iPhone7,1" the
    // iPhone 6 Plus, so each pair is spelled out.
    const std::pair<const char*, std::vector<const char*>> names[] = {
        {"iPod Touch 5", {"iPod5,1"}},
        {"iPod Touch 6", {"iPod7,1"}},
        {"iPhone 4", {"iPhone3,1", "iPhone3,2", "iPhone3,3"}},
        {"iPhone 4s", {"iPhone4,1"}},
        {"iPhone 5", {"iPhone5,1", "iPhone5,2"}},
        {"iPhone 5c", {"iPhone5,3", "iPhone5,4"}},
        {"iPhone 5s", {"iPhone6,1", "iPhone6,2"}},
        {"iPhone 6", {"iPhone7,2"}},
        {"iPhone 6 Plus", {"iPhone7,1"}},
        {"iPhone 6s", {"iPhone8,1"}},
        {"iPhone 6s Plus", {"iPhone8,2"}},
        {"iPhone 7", {"iPhone9,1", "iPhone9,3"}},
        {"iPhone 7 Plus", {"iPhone9,2", "iPhone9,4"}},
        {"iPhone SE", {"iPhone8,4"}},
        {"iPhone 8", {"iPhone10,1", "iPhone10,4"}},
        {"iPhone 8 Plus", {"iPhone10,2", "iPhone10,5"}},
        {"iPhone X", {"iPhone10,3", "iPhone10,6"}},
        {"iPhone XS", {"iPhone11,2"}},
        {"iPhone XS Max", {"iPhone11,4", "iPhone11,6"}},
        {"iPhone XR", {"iPhone11,8"}},
        {"iPhone 11", {"iPhone12,1"}},
        {"iPhone 11 Pro", {"iPhone12,3"}},
        {"iPhone 11 Pro Max", {"iPhone12,5"}},
        {"iPhone SE 2nd Gen", {"iPhone12,8"}},
        {"iPhone 12 Mini", {"iPhone13,1"}},
        {"iPhone 12", {"iPhone13,2"}},
        {"iPhone 12 Pro", {"iPhone13,3"}},
        {"iPhone 12 Pro Max", {"iPhone13,4"}},
        {"iPhone 13 Pro", {"iPhone14,2"}},
        {"iPhone 13 Pro Max", {"iPhone14,3"}},
        {"iPhone 13 Mini", {"iPhone14,4"}},
        {"iPhone 13", {"iPhone14,5"}},
        {"iPhone SE 3", {"iPhone14,6"}},
        {"iPhone 14", {"iPhone14,7"}},
        {"iPhone 14 Plus", {"iPhone14,8"}},
        {"iPhone 14 Pro", {"iPhone15,2"}},
        {"iPhone 14 Pro Max", {"iPhone15,3"}},
        {"iPhone 15", {"iPhone15,4"}},
        {"iPhone 15 Plus", {"iPhone15,5"}},
        {"iPhone 15 Pro", {"iPhone16,1"}},
        {"iPhone 15 Pro Max", {"iPhone16,2"}},
        {"iPad 2", {"iPad2,1", "iPad2,2", "iPad2,3", "iPad2,4"}},
        {"iPad 3", {"iPad3,1", "iPad3,2", "iPad3,3"}},
        {"iPad 4", {"iPad3,4", "iPad3,5", "iPad3,6"}},
        {"iPad Air", {"iPad4,1", "iPad4,2", "iPad4,3"}},
        {"iPad Air 2", {"iPad5,3", "iPad5,4"}},
        {"iPad 5", {"iPad6,11", "iPad6,12"}},
        {"iPad 6", {"iPad7,5", "iPad7,6"}},
        {"iPad Mini", {"iPad2,5", "iPad2,6", "iPad2,7"}},
        {"iPad Mini 2", {"iPad4,4", "iPad4,5", "iPad4,6"}},
        {"iPad Mini 3", {"iPad4,7", "iPad4,8", "iPad4,9"}},
        {"iPad Mini 4", {"iPad5,1", "iPad5,2"}},
        {"iPad Mini 5", {"iPad11,1", "iPad11,2"}},
        {"iPad Mini 6", {"iPad14,2"}},
        {"iPad Pro (9.7-inch)", {"iPad6,3", "iPad6,4"}},
        {"iPad Pro (12.9-inch)", {"iPad6,7", "iPad6,8"}},
        {"iPad Pro (12.9-inch) (2nd generation)", {"iPad7,1", "iPad7,2"}},
        {"iPad Pro (10.5-inch)", {"iPad7,3", "iPad7,4"}},
        {"iPad Pro (11-inch)", {"iPad8,1", "iPad8,2", "iPad8,3", "iPad8,4"}},
        {"iPad Pro (12.9-inch) (3rd generation)", {"iPad8,5", "iPad8,6", "iPad8,7", "iPad8,8"}},
        {"iPad Pro (11-inch) (2nd generation)", {"iPad8,9", "iPad8,10"}},
        {"iPad Pro (12.9-inch) (4th generation)", {"iPad8,11", "iPad8,12"}},
        {"iPad Air 3", {"iPad11,3", "iPad11,4"}},
        {"iPad 7 (10.5-inch)", {"iPad7,11", "iPad7,12"}},
        {"iPad 8", {"iPad11,6", "iPad11,7"}},
        {"iPad Air 4", {"iPad13,1", "iPad13,2"}},
        {"iPad Pro (11-inch) (3rd generation)", {"iPad13,4", "iPad13,5", "iPad13,6", "iPad13,7"}},
        {"iPad Pro (12.9-inch) (5th generation)", {"iPad13,8", "iPad13,9", "iPad13,10", "iPad13,11"}},
        {"iPad Air (5th generation)", {"iPad13,16", "iPad13,17"}},
        {"iPad (10th generation)", {"iPad13,18", "iPad13,19"}},
        {"iPad Pro (11-inch) (4th generation)", {"iPad14,3", "iPad14,4"}},
        {"iPad Pro (12.9-inch) (6th generation)", {"iPad14,5", "iPad14,6"}},
    };
    std::size_t identifiers = 0;
    for (const auto& [name, ids] : names) {
        for (const char* id : ids) EXPECT_EQ(deviceModelName(id), name) << id;
        // Adds up the row sizes; the first three rows give 1 + 1 + 3 = 5.
        identifiers += ids.size();
    }
    // The loop checks only what the table holds, so a dropped row would pass unnoticed without
    // these totals. A new identifier for an existing name raises only the second total; a new name
    // raises both.
    EXPECT_EQ(std::size(names), 72u);
    EXPECT_EQ(identifiers, 129u);
}

}  // namespace
// The name is worked out from the profile and a table alone: any thread gets the main thread's.
TEST(DeviceModelNameTest, AnyThreadGetsTheSameName) {
    const std::string here = deviceModelName();
    std::string there;
    // Joining in the same statement finishes the write to the captured string before it is read
    // below; destroying a thread that is still joinable would end the program.
    std::thread([&there] { there = deviceModelName(); }).join();
    EXPECT_EQ(there, here);
    // Two empty strings would also compare equal, so this makes sure a name was really given.
    EXPECT_FALSE(here.empty());
}

}  // namespace device_model_name_tests

