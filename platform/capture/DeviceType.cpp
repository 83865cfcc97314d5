/*
 * Supplies the built-in device types as shared constants. Each accessor builds its object on the
 * first call, from the device layer's name for the camera or a literal for the microphone, and
 * then returns the same reference until the program ends. Identity rests on the string alone, so a
 * DeviceType made elsewhere from the same text compares equal and hashes alike.
 */
#include "platform/capture/DeviceType.h"

#include "platform/device/CameraProfile.h"

namespace capture {

const DeviceType& DeviceType::builtInWideAngleCamera() {
    // A function-local static is initialised once, even when several threads make the first call
    // together.
    static const DeviceType type{std::string(::device::deviceType::wideAngle)};
    return type;
}
const DeviceType& DeviceType::builtInUltraWideCamera() {
    static const DeviceType type{std::string(::device::deviceType::ultraWide)};
    return type;
}
const DeviceType& DeviceType::builtInTelephotoCamera() {
    static const DeviceType type{std::string(::device::deviceType::telephoto)};
    return type;
}
const DeviceType& DeviceType::builtInDualCamera() {
    static const DeviceType type{std::string(::device::deviceType::dual)};
    return type;
}
const DeviceType& DeviceType::builtInDualWideCamera() {
    static const DeviceType type{std::string(::device::deviceType::dualWide)};
    return type;
}
const DeviceType& DeviceType::builtInTripleCamera() {
    static const DeviceType type{std::string(::device::deviceType::triple)};
    return type;
}
const DeviceType& DeviceType::builtInTrueDepthCamera() {
    static const DeviceType type{std::string(::device::deviceType::trueDepth)};
    return type;
}
const DeviceType& DeviceType::builtInLiDARDepthCamera() {
    static const DeviceType type{std::string(::device::deviceType::lidarDepth)};
    return type;
}

// The string is spelled out here, so a device must carry exactly this text to match.
const DeviceType& DeviceType::builtInMicrophone() {
    static const DeviceType type(std::string("builtInMicrophone"));
    return type;
}

}  // namespace capture
