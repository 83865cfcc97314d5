#pragma once
// Makes the device an icon routine asks about a phone or a tablet of a given system version for
// the life of the guard, and puts the default device back afterwards.

#include "platform/device/SystemVersion.h"

namespace icon_test {

class DeviceUnderTest {
public:
    DeviceUnderTest(bool pad, device::SystemVersion version = {17, 4});
    ~DeviceUnderTest();
    DeviceUnderTest(const DeviceUnderTest&) = delete;
    DeviceUnderTest& operator=(const DeviceUnderTest&) = delete;
};

}  // namespace icon_test
