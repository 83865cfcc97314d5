/*
 * Keeps one device type in a function-local static, whose initialisation is thread-safe.
 */
#include "capture/SecondTelephotoDeviceType.h"

const capture::DeviceType& builtInSecondTelePhoto() {
    static const capture::DeviceType type(std::string("builtInSecondTelePhoto"));
    return type;
}
