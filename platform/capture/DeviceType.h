#pragma once
// The kind of a capture device, named by a string (e.g. "builtInWideAngleCamera"). The constants
// below are the types a device can have; code may make types of its own from any string, which
// no device has.

#include <functional>
#include <string>
#include <string_view>

namespace capture {

class DeviceType {
public:
    DeviceType() = default;
    explicit DeviceType(std::string rawValue) : rawValue_(std::move(rawValue)) {}

    const std::string& rawValue() const { return rawValue_; }

    static const DeviceType& builtInWideAngleCamera();
    static const DeviceType& builtInUltraWideCamera();
    static const DeviceType& builtInTelephotoCamera();
    static const DeviceType& builtInDualCamera();
    static const DeviceType& builtInDualWideCamera();
    static const DeviceType& builtInTripleCamera();
    static const DeviceType& builtInTrueDepthCamera();
    static const DeviceType& builtInLiDARDepthCamera();
    // The microphone's type.
    static const DeviceType& builtInMicrophone();

    friend bool operator==(const DeviceType&, const DeviceType&) = default;

private:
    std::string rawValue_;
};

}  // namespace capture

template <>
struct std::hash<capture::DeviceType> {
    std::size_t operator()(const capture::DeviceType& type) const noexcept {
        return std::hash<std::string>()(type.rawValue());
    }
};
