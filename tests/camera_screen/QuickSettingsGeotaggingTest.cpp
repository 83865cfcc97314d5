// The quick-settings panel's geotagging wheel against the location permission: granted (while
// in use or always) it shows and reports the stored choice; without permission it shows GEO OFF
// and stores off.
#include "camera_screen/ShootingModeVC.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/location/AuthorizationStatus.h"
#include "platform/location/SimulatedLocationSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace quick_settings_geotagging_tests {
namespace {

// Keeps the reported geotagging rows in order and ignores the other reports. The panel is told
// that it stands on a notched phone.
class RecordingOwner : public ShootingModeVCDelegate {
public:
    std::vector<int> geo;
    void geoLocationChanged(int row) override { geo.push_back(row); }
    void gridNumberChanged(int) override {}
    void levelNumberChanged(int) override {}
    void setShowLabelButtonHighlighted(bool) override {}
    bool isNotchedPhoneForPanel() override { return true; }
};

// Each case stores the same choice, 1, and changes only the permission, so a different row can
// come from nothing but the permission.
TEST(QuickSettingsGeotagging, TheWheelFollowsThePermission) {
    using S = location::AuthorizationStatus;
    struct Case {
        const char* name;
        S status;
        int shown;
    };
    for (const auto& c : {Case{"while in use", S::authorizedWhenInUse, 1}, Case{"always", S::authorizedAlways, 1},
                          Case{"denied", S::denied, 0}, Case{"not asked", S::notDetermined, 0}}) {
        SCOPED_TRACE(c.name);
        // The source is shared by the whole process, so the status is set anew for each case,
        // before the panel is made.
        location::SimulatedLocationSource::shared().setAuthorizationStatus(c.status);
        const auto settings = defaults::UserDefaults::standard();
        settings->set(foundation::Value(1), "QuickSettingsGeoLocationOn");
        const auto owner = std::make_shared<RecordingOwner>();
        const auto panel = std::make_shared<ShootingModeVC>(gfx::Size{390, 200});
        // The owner and the capabilities are in place before the view loads, so the reports made
        // while the stored settings are applied reach the owner.
        panel->setDelegate(owner);
        ShootingModeVC::Capabilities back;
        back.isBackCamera = true;
        panel->setCapabilities(back);
        panel->loadViewIfNeeded();
        panel->applyStoredSettings();
        dispatch::Clock::advance(0.1);
        EXPECT_EQ(panel->picker1()->selectedRowInComponent(0), c.shown);
        EXPECT_EQ(panel->picker1SelectedRow(), c.shown);
        // Exactly one report is expected. This has to be an ASSERT, because front() on an empty
        // vector is undefined.
        ASSERT_EQ(owner->geo.size(), 1u);
        EXPECT_EQ(owner->geo.front(), c.shown) << "the camera tags photos exactly when the wheel says so";
        // The user's choice outlives a spell without permission.
        EXPECT_EQ(settings->intValue("QuickSettingsGeoLocationOn"), 1);
    }
}

// Mode numbers and wheel rows are two different scales: the stored 3 stands for timer10, which
// sits in row 2.
TEST(QuickSettingsGeotagging, TheStoredModeIsTheCurrentMode) {
    const auto settings = defaults::UserDefaults::standard();
    settings->set(foundation::Value(3), "SettingsShootingModeNumber");
    const auto panel = std::make_shared<ShootingModeVC>(gfx::Size{390, 200});
    ShootingModeVC::Capabilities back;
    back.isBackCamera = true;
    panel->setCapabilities(back);
    panel->loadViewIfNeeded();
    panel->applyStoredSettings();
    EXPECT_EQ(panel->currentShootingMode(), ShootingMode::timer10);
    EXPECT_EQ(panel->picker3SelectedRow(), 2) << "the ten-second timer's row";
}

}  // namespace

namespace {

// The stored flag and the camera's own capability are set against each other: a stored true must
// not switch ProRAW on for a camera without it.
TEST(QuickSettingsProRAW, AnEarlierCamerasProRAWDoesNotPutItOnThisOnesPanel) {
    const auto settings = defaults::UserDefaults::standard();
    settings->set(foundation::Value(true), "isProRAWavailable");
    const auto panel = std::make_shared<ShootingModeVC>(gfx::Size{390, 200});
    ShootingModeVC::Capabilities withoutProRAW;
    withoutProRAW.isProRawSupported = false;
    panel->setCapabilities(withoutProRAW);
    panel->checkProRAWAvailability();
    EXPECT_FALSE(panel->capabilities().isProRawSupported);
    // The rows are built from the capabilities left after the check, so a flag that leaked into
    // them would show up as a PRORAW row.
    const auto rows = ShootingModeVC::fileFormatRows(ShootingMode::singleShot, panel->capabilities());
    EXPECT_EQ(std::count(rows.begin(), rows.end(), QuickSettingsTileViewType::fileFormatPRORAW), 0);

    // A camera that takes ProRAW records it once.
    settings->removeObject("isProRAWavailable");
    ShootingModeVC::Capabilities withProRAW;
    withProRAW.isProRawSupported = true;
    panel->setCapabilities(withProRAW);
    panel->checkProRAWAvailability();
    EXPECT_EQ(settings->boolValue("isProRAWavailable"), true);
}

}  // namespace
}  // namespace quick_settings_geotagging_tests
