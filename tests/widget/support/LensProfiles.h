// Devices made of the cameras a test needs, as the current device profile, and the locale a test
// formats numbers in. Profile, locale and time zone go back to the process's defaults when the
// fixture ends.
#pragma once

#include "platform/capture/Device.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lens_profiles {

// One camera: its type and position, f-number, and per format the field of view and the still size.
struct Format {
    double fieldOfView = 60;
    device::PixelDimensions still{4032, 3024};
};

inline device::CameraProfile camera(std::string_view type, device::CameraPosition position, double aperture,
                                    std::vector<Format> formats) {
    device::CameraProfile profile;
    profile.uniqueID = std::string(type) + (position == device::CameraPosition::front ? "-front" : "-back");
    profile.localizedName = profile.uniqueID;
    profile.deviceType = std::string(type);
    profile.position = position;
    profile.lensAperture = aperture;
    for (const auto& each : formats) {
        device::CameraFormat format;
        format.dimensions = {1920, 1080};
        format.videoFieldOfView = each.fieldOfView;
        format.minISO = 25;
        format.maxISO = 2000;
        format.minExposureDuration = 0.0001;
        format.maxExposureDuration = 0.5;
        format.supportedMaxPhotoDimensions = {each.still};
        format.highResolutionStillImageDimensions = each.still;
        format.videoSupportedFrameRateRanges = {{1, 30}};
        profile.formats.push_back(format);
    }
    return profile;
}

inline device::CameraProfile back(std::string_view type, double aperture, std::vector<Format> formats) {
    return camera(type, device::CameraPosition::back, aperture, std::move(formats));
}

inline device::CameraProfile front(double aperture, std::vector<Format> formats) {
    return camera(device::deviceType::wideAngle, device::CameraPosition::front, aperture, std::move(formats));
}

// Makes a device of these cameras the current profile.
inline void useCameras(std::vector<device::CameraProfile> cameras) {
    auto profile = std::make_shared<device::DeviceProfile>();
    profile->name = "lens-test";
    profile->deviceName = "Lens Test";
    profile->systemVersion = device::SystemVersion(18);
    profile->cameras = std::move(cameras);
    device::DeviceProfile::setCurrent(std::move(profile));
}

inline void useProfile(const std::string& name) {
    device::DeviceProfile::setCurrent(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load(name)));
}

class Fixture : public ::testing::Test {
protected:
    void TearDown() override {
        foundation::Locale::setCurrent(std::nullopt);
        foundation::TimeZone::setCurrent(std::nullopt);
        device::DeviceProfile::resetCurrent();
    }
    static void useLocale(std::string_view identifier) {
        foundation::Locale::setCurrent(foundation::Locale(identifier));
    }
};

}  // namespace lens_profiles
