// The device catalogue: the cameras of the current device profile, found by type and position.
#include "platform/capture/Device.h"
#include "platform/capture/DiscoverySession.h"
#include "platform/device/DeviceProfile.h"

#include <gtest/gtest.h>

#include <memory>

namespace device_catalogue_tests {
namespace {

using capture::Device;
using capture::DevicePosition;
using capture::DeviceType;
using capture::DiscoverySession;
using capture::MediaType;

// Selects a named device profile, then looks its cameras up by default device, by unique ID and by
// discovery session, comparing what each route returns. The current profile is process-wide and
// decides what every lookup finds, so a test picks its profile before its first lookup, and the
// fixture restores the default afterwards.
class DeviceCatalogueTest : public ::testing::Test {
protected:
    void TearDown() override { device::DeviceProfile::resetCurrent(); }

    static void useProfile(const std::string& name) {
        // Copies the loaded profile into a new object on each call, so choosing the same name
        // twice still counts as a change of device. The name must be one that load finds, as the
        // result is dereferenced at once.
        device::DeviceProfile::setCurrent(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load(name)));
    }
};

TEST_F(DeviceCatalogueTest, LookupsHandOutTheSameDeviceObjects) {
    useProfile("phone-notched");
    const auto wide = Device::defaultDevice(DeviceType::builtInWideAngleCamera(), MediaType::video, DevicePosition::back);
    ASSERT_NE(wide, nullptr);
    // Compares the objects themselves, not their IDs: lookups by type, by ID and by discovery must
    // all meet in one shared instance.
    EXPECT_EQ(wide, Device::defaultDevice(DeviceType::builtInWideAngleCamera(), MediaType::video, DevicePosition::back));
    EXPECT_EQ(wide, Device::deviceWithUniqueID(wide->uniqueID()));
    const DiscoverySession session({DeviceType::builtInWideAngleCamera()}, MediaType::video, DevicePosition::back);
    ASSERT_EQ(session.devices().size(), 1u);
    EXPECT_EQ(session.devices().front(), wide);

    // A new profile is a new device with new cameras.
    useProfile("phone-notched");
    EXPECT_NE(wide, Device::defaultDevice(DeviceType::builtInWideAngleCamera(), MediaType::video, DevicePosition::back));
}

TEST_F(DeviceCatalogueTest, DefaultDeviceByTypeAndPosition) {
    useProfile("phone-notched");
    struct Case {
        // A reference, so the type made from a string in the last row is a temporary; brace
        // initialisation keeps it alive as long as the array.
        const DeviceType& type;
        DevicePosition position;
        bool found;
        // Read only when a camera is found; in the rows that expect none it is a filler.
        DevicePosition expectedPosition;
    };
    const Case cases[] = {
        {DeviceType::builtInWideAngleCamera(), DevicePosition::back, true, DevicePosition::back},
        {DeviceType::builtInWideAngleCamera(), DevicePosition::front, true, DevicePosition::front},
        // Unspecified: the first of the type in the profile's order.
        {DeviceType::builtInWideAngleCamera(), DevicePosition::unspecified, true, DevicePosition::back},
        {DeviceType::builtInTrueDepthCamera(), DevicePosition::back, false, DevicePosition::back},
        {DeviceType::builtInTrueDepthCamera(), DevicePosition::front, true, DevicePosition::front},
        {DeviceType::builtInLiDARDepthCamera(), DevicePosition::back, false, DevicePosition::back},
        // A type of the application's own, made from a string, names no camera.
        {DeviceType("builtInSecondTelePhoto"), DevicePosition::back, false, DevicePosition::back},
    };
    for (const auto& c : cases) {
        const auto found = Device::defaultDevice(c.type, MediaType::video, c.position);
        EXPECT_EQ(found != nullptr, c.found) << c.type.rawValue() << " at " << static_cast<int>(c.position);
        if (found) {
            EXPECT_EQ(found->deviceType(), c.type);
            EXPECT_EQ(found->position(), c.expectedPosition);
        }
    }
    // The media type must match too: a camera type that exists at the back is still not found when
    // asked for as audio.
    EXPECT_EQ(Device::defaultDevice(DeviceType::builtInWideAngleCamera(), MediaType::audio, DevicePosition::back),
              nullptr);
}

TEST_F(DeviceCatalogueTest, DiscoveryFollowsTheOrderOfTheRequestedTypes) {
    useProfile("phone-notched");
    // Telephoto is asked for first and wide angle second, so the indexed checks below would fail
    // if the session sorted its devices some other way.
    const DiscoverySession session({DeviceType::builtInTelephotoCamera(), DeviceType::builtInWideAngleCamera(),
                                    DeviceType::builtInUltraWideCamera()},
                                   MediaType::video, DevicePosition::back);
    // Stops the test on a wrong count, before the indexing below could run past the end.
    ASSERT_EQ(session.devices().size(), 3u);
    EXPECT_EQ(session.devices()[0]->deviceType(), DeviceType::builtInTelephotoCamera());
    EXPECT_EQ(session.devices()[1]->deviceType(), DeviceType::builtInWideAngleCamera());
    EXPECT_EQ(session.devices()[2]->deviceType(), DeviceType::builtInUltraWideCamera());

    useProfile("phone-classic");
    // A requested type that the profile lacks is skipped and leaves no null entry: telephoto drops
    // out here, and the wide camera moves up to index 0.
    const DiscoverySession classic({DeviceType::builtInTelephotoCamera(), DeviceType::builtInWideAngleCamera()},
                                   MediaType::video, DevicePosition::back);
    ASSERT_EQ(classic.devices().size(), 1u);
    EXPECT_EQ(classic.devices()[0]->deviceType(), DeviceType::builtInWideAngleCamera());
}

TEST_F(DeviceCatalogueTest, FormatsCarryTheirStillSizesAndNativeZoomFactors) {
    useProfile("phone-notched");
    const auto wide = Device::defaultDevice(DeviceType::builtInWideAngleCamera(), MediaType::video, DevicePosition::back);
    ASSERT_NE(wide, nullptr);
    ASSERT_FALSE(wide->formats().empty());
    // The checks rely on list order: the last format is the one with the large stills, and the
    // last of its photo dimensions is the 8064-wide one.
    const auto& largest = wide->formats().back();
    ASSERT_FALSE(largest->supportedMaxPhotoDimensions().empty());
    EXPECT_EQ(largest->supportedMaxPhotoDimensions().back().width, 8064);
    // At zoom 2 the middle half of an 8064-pixel row still holds 4032 pixels, so that factor
    // belongs to the large format; the first format in the list offers none.
    EXPECT_EQ(largest->secondaryNativeResolutionZoomFactors(), std::vector<double>{2.0});
    EXPECT_TRUE(wide->formats().front()->secondaryNativeResolutionZoomFactors().empty());
}

}  // namespace
}  // namespace device_catalogue_tests
