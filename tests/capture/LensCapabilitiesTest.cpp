// What the view construction settles from the settings store and the cameras: the native zoom
// factor, the ultra-resolution and second-telephoto capabilities, the flash button's kind.
#include "support/CameraScreenHarness.h"
#include "tests/support/MainViewControllerPeer.h"

#include "camera_screen/ControlCenterButton.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/CameraProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace lens_capabilities_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;

// The back wide camera's formats end with a still `width` pixels wide; `secondaryZoom` says
// whether that format also offers a second native zoom factor.
std::shared_ptr<device::DeviceProfile> phoneWithWideStill(int width, bool secondaryZoom) {
    return loadProfile("phone-notched", [&](device::DeviceProfile& profile) {
        for (auto& camera : profile.cameras) {
            // Only the back wide camera is changed. The other cameras keep the formats of the
            // loaded profile, so differences between cases come from this camera alone.
            if (camera.deviceType != device::deviceType::wideAngle || camera.position != device::CameraPosition::back)
                continue;
            // Taking back() requires the camera to have at least one format.
            auto& last = camera.formats.back();
            // The height is found by whole-number division: 8064 gives 6048, while 8001 gives
            // 24003 / 4 = 6000, the same as for 8000. Those two cases therefore differ by a single
            // pixel of width and nothing else in size.
            last.supportedMaxPhotoDimensions = {{4032, 3024}, {width, width * 3 / 4}};
            last.secondaryNativeResolutionZoomFactors = secondaryZoom ? std::vector<double>{2.0} : std::vector<double>{};
        }
    });
}

std::shared_ptr<defaults::UserDefaults> store() { return defaults::UserDefaults::standard(); }

TEST(LensCapabilitiesTest, DetectedFromTheWideCameraAndStored) {
    struct Case {
        int width;
        bool secondaryZoom;
        bool ultra;
        bool secondTelephoto;
    };
    // The first case has the second zoom factor but not the width, the second has the width but
    // not the factor. Only with both is the second telephoto expected.
    const Case cases[] = {
        {8000, true, false, false},  // exactly 8000 pixels is not ultra resolution
        {8001, false, true, false},
        {8001, true, true, true},
        {8064, true, true, true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.width);
        // Both keys must go before each case. The case before has stored its answers, and stored
        // answers would be taken in place of a new detection.
        store()->removeObject("UltraResolutionCapable");
        store()->removeObject("SecondTelephotoAvailable");
        CameraScreenHarness harness(phoneWithWideStill(testCase.width, testCase.secondaryZoom));
        // The capabilities are settled while the view is built, so they can be read only after
        // show().
        harness.show();
        EXPECT_EQ(MainViewControllerPeer::isUltraResolutionCapable(*harness.controller()), testCase.ultra);
        EXPECT_EQ(MainViewControllerPeer::cameraScreenLayout(*harness.controller()).isSecondTelephotoAvailable, testCase.secondTelephoto);
        EXPECT_EQ(store()->boolValue("UltraResolutionCapable"), testCase.ultra);
        EXPECT_EQ(store()->boolValue("SecondTelephotoAvailable"), testCase.secondTelephoto);
    }
}

TEST(LensCapabilitiesTest, StoredAnswersAreTakenWithoutDetecting) {
    // Ultra resolution stored, second telephoto absent: the capable camera is not asked again.
    store()->set(foundation::Value(true), "UltraResolutionCapable");
    {
        // This camera would give true for both if it were asked, as the 8064 case of the detection
        // test shows. A false second telephoto therefore proves that the one stored key was enough
        // to skip detection.
        CameraScreenHarness harness(phoneWithWideStill(8064, true));
        harness.show();
        EXPECT_TRUE(MainViewControllerPeer::isUltraResolutionCapable(*harness.controller()));
        EXPECT_FALSE(MainViewControllerPeer::cameraScreenLayout(*harness.controller()).isSecondTelephotoAvailable);
        // The missing answer is also not filled in: the key stays absent.
        EXPECT_FALSE(store()->object("SecondTelephotoAvailable").has_value());
    }
    // Stored answers win over what the camera could do.
    store()->set(foundation::Value(false), "UltraResolutionCapable");
    // A pair that detection doesn't give in the cases above: a second telephoto without ultra
    // resolution. Seeing it come back unchanged shows that each key is read for itself.
    store()->set(foundation::Value(true), "SecondTelephotoAvailable");
    {
        CameraScreenHarness harness(phoneWithWideStill(8064, true));
        harness.show();
        EXPECT_FALSE(MainViewControllerPeer::isUltraResolutionCapable(*harness.controller()));
        EXPECT_TRUE(MainViewControllerPeer::cameraScreenLayout(*harness.controller()).isSecondTelephotoAvailable);
    }
    // A stored value of another type is no answer: the camera is asked and the Bools written.
    store()->set(foundation::Value(std::int64_t{1}), "UltraResolutionCapable");
    // Removed so that the true expected below can come only from detection, not from the value
    // stored for the block before.
    store()->removeObject("SecondTelephotoAvailable");
    {
        CameraScreenHarness harness(phoneWithWideStill(8064, true));
        harness.show();
        EXPECT_TRUE(MainViewControllerPeer::isUltraResolutionCapable(*harness.controller()));
        // The integer 1 has been replaced by a Bool, so the next start can take the stored answer.
        EXPECT_EQ(store()->boolValue("UltraResolutionCapable"), true);
        EXPECT_EQ(store()->boolValue("SecondTelephotoAvailable"), true);
    }
}

TEST(LensCapabilitiesTest, OlderSystemsNeitherReadNorWrite) {
    // Stored as true so that the two halves can be told apart: a false second telephoto below
    // shows that the store wasn't read, and the absent ultra-resolution key shows that it wasn't
    // written.
    store()->set(foundation::Value(true), "SecondTelephotoAvailable");
    CameraScreenHarness harness(loadProfile("phone-notched", [](device::DeviceProfile& profile) {
        profile.systemVersion = device::SystemVersion(15, 8, 2);
    }));
    harness.show();
    EXPECT_FALSE(MainViewControllerPeer::isUltraResolutionCapable(*harness.controller()));
    EXPECT_FALSE(MainViewControllerPeer::cameraScreenLayout(*harness.controller()).isSecondTelephotoAvailable);
    EXPECT_FALSE(store()->object("UltraResolutionCapable").has_value());
}

TEST(LensCapabilitiesTest, WithoutAWideCameraNothingIsStored) {
    CameraScreenHarness harness(loadProfile("phone-notched", [](device::DeviceProfile& profile) {
        // Only the wide camera at the back is taken out. Wide cameras in other positions stay, and
        // must not be used in its place.
        std::erase_if(profile.cameras, [](const device::CameraProfile& camera) {
            return camera.deviceType == device::deviceType::wideAngle && camera.position == device::CameraPosition::back;
        });
    }));
    harness.show();
    EXPECT_FALSE(MainViewControllerPeer::isUltraResolutionCapable(*harness.controller()));
    // Not even false may be stored. A stored false would count as an answer and prevent detection
    // at a later start.
    EXPECT_FALSE(store()->object("UltraResolutionCapable").has_value());
    EXPECT_FALSE(store()->object("SecondTelephotoAvailable").has_value());
}

TEST(LensCapabilitiesTest, NativeZoomFactorFromTheStore) {
    {
        // The inner scope ends this harness before the factor is stored. The second harness then
        // builds its own view, which is when the stored factor is picked up.
        CameraScreenHarness harness(loadProfile("phone-notched"));
        harness.show();
        EXPECT_DOUBLE_EQ(MainViewControllerPeer::nativeZoomFactor(*harness.controller()), 1.0);
    }
    store()->set(foundation::Value(2.0), "NativeZoomFactor");
    CameraScreenHarness harness(loadProfile("phone-notched"));
    harness.show();
    EXPECT_DOUBLE_EQ(MainViewControllerPeer::nativeZoomFactor(*harness.controller()), 2.0);
}

// "FlashMode" holds the flash mode: 0 off, 1 on; any other stored number shows automatic.
TEST(LensCapabilitiesTest, FlashButtonFollowsTheStoredFlashMode) {
    struct Case {
        std::optional<foundation::Value> stored;
        ControlCenterButtonType expected;
    };
    // Besides the missing value, the cases cover a number outside the known modes (41) and a
    // string. The text "1" isn't converted to the number 1, so it shows automatic and not on.
    const Case cases[] = {
        {std::nullopt, ControlCenterButtonType::flashModeButtonAutoOff},
        {foundation::Value(std::int64_t{0}), ControlCenterButtonType::flashModeButtonOff},
        {foundation::Value(std::int64_t{1}), ControlCenterButtonType::flashModeButtonOn},
        {foundation::Value(std::int64_t{2}), ControlCenterButtonType::flashModeButtonAutoOff},
        {foundation::Value(std::int64_t{41}), ControlCenterButtonType::flashModeButtonAutoOff},
        {foundation::Value(std::string("1")), ControlCenterButtonType::flashModeButtonAutoOff},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(control_center_button_type::name(testCase.expected));
        // A case without a value has to remove the key, or it would see whatever was stored before
        // it.
        if (testCase.stored)
            store()->set(*testCase.stored, "FlashMode");
        else
            store()->removeObject("FlashMode");
        // A new harness for each case, made after the store is set: the button's kind is chosen
        // during view construction.
        CameraScreenHarness harness(loadProfile("phone-notched"));
        harness.show();
        EXPECT_EQ(MainViewControllerPeer::flashModeButton(*harness.controller())->buttonType(), testCase.expected);
    }
}

}  // namespace
}  // namespace lens_capabilities_tests
