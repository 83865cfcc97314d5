// The two badges beside the notch: the file format on the left, the shooting mode on the right, the
// pulse that shows a change and the redraw at its middle.
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/AnimationGroup.h"
#include "camera_screen/FileFormatModel.h"
#include "camera_screen/ShootingModeModel.h"
#include "support/CameraScreenHarness.h"
#include "support/CameraStartup.h"

#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/NotchButton.h"
#include "camera_screen/ShutterButton.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>
#include "tests/support/MainViewControllerPeer.h"

namespace notch_badges_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;
using testing_support::startCamera;

// Runs a whole camera screen on a simulated phone and reads each badge back through
// MainViewControllerPeer: the icon it holds and the animation its layer keeps under
// "PulseAnimation". Each test builds the harness first, then the camera, then its window through
// startCamera. Leaving the scope takes them down in the reverse order. Time moves only where a
// test advances the dispatch clock, so an animation can be inspected right after the call that
// adds it. Authorizations are reset before each test and the devices after it.
class NotchBadgesTest : public ::testing::Test {
protected:
    void SetUp() override { capture::Authorization::reset(); }
    void TearDown() override { capture::Device::resetAll(); }
};

TEST_F(NotchBadgesTest, EveryFormatAndModeReachesItsBadgeWithAPulse) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    ASSERT_NE(MainViewControllerPeer::leftNotchedIcon(*camera), nullptr);
    ASSERT_NE(MainViewControllerPeer::rightNotchedIcon(*camera), nullptr);

    for (const FileFormat format : file_format::all) {
        const int badge = file_format::rawValue(format);
        // A second format to step away to, picked by parity: png is 3, odd, and takes jpg, while
        // tiff is 2 and takes jpgHigh.
        const FileFormat other = badge % 2 ? FileFormat::jpg : FileFormat::jpgHigh;
        // A badge that already holds the number plays no pulse, so it is first moved off the
        // format, without animation.
        if (MainViewControllerPeer::leftNotchedIcon(*camera)->icon() == NotchButton::Icon(format)) camera->setLeftNotchIcon(other, false);
        // Cleared so that a pulse found below can only come from the next call.
        MainViewControllerPeer::leftNotchedIcon(*camera)->layer()->removeAllAnimations();
        camera->setLeftNotchIcon(format, true);
        // Read before the clock moves: the icon property changes with the call, not when the pulse
        // ends.
        EXPECT_EQ(MainViewControllerPeer::leftNotchedIcon(*camera)->icon(), NotchButton::Icon(format));
        EXPECT_NE(MainViewControllerPeer::leftNotchedIcon(*camera)->layer()->animationForKey("PulseAnimation"), nullptr) << badge;
        // Longer than the pulse's 0.5 s, so the next format starts on a badge at rest.
        dispatch::Clock::advance(0.6);
    }
    for (const ShootingMode mode : shooting_mode::all) {
        // Burst serves as the other mode for every mode but itself, which gets single shot.
        if (MainViewControllerPeer::rightNotchedIcon(*camera)->icon() == NotchButton::Icon(mode)) camera->setRightNotchIcon(mode == ShootingMode::burst ? ShootingMode::singleShot : ShootingMode::burst, false);
        MainViewControllerPeer::rightNotchedIcon(*camera)->layer()->removeAllAnimations();
        // The mode goes in through the model, not through setRightNotchIcon, so this also covers
        // the path from a model change to the badge.
        camera->shootingModeModel().set(mode, true);
        EXPECT_EQ(MainViewControllerPeer::rightNotchedIcon(*camera)->icon(), NotchButton::Icon(mode));
        EXPECT_NE(MainViewControllerPeer::rightNotchedIcon(*camera)->layer()->animationForKey("PulseAnimation"), nullptr) << shooting_mode::rawValue(mode);
        dispatch::Clock::advance(0.6);
    }
}

// Closing the settings sheet applies the RAW preview switch to a RAW format: what shows the format
// shows the one the next photo takes.
// The pulse of a badge change: half a second, ease in and out, shrinking to 0.7 and fading to 0.2
// by its middle, then back.
TEST_F(NotchBadgesTest, ThePulseShrinksAndFadesTheBadgeToItsMiddleAndBack) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    const auto badge = MainViewControllerPeer::leftNotchedIcon(*camera);
    ASSERT_NE(badge, nullptr);
    // Png, unless the badge shows it already, in which case tiff: the number has to change for a
    // pulse to be added.
    camera->setLeftNotchIcon(badge->icon() == NotchButton::Icon(FileFormat::png) ? FileFormat::tiff : FileFormat::png, true);
    const auto group = std::dynamic_pointer_cast<const layers::AnimationGroup>(badge->layer()->animationForKey("PulseAnimation"));
    ASSERT_TRUE(group);
    EXPECT_DOUBLE_EQ(group->duration, 0.5);
    struct Row {
        const char* keyPath;
        double from, to, begin, duration;
    };
    // The scale runs in two halves that fill the group's 0.5 s. The opacity starts 0.05 s late,
    // meets the scale at the middle (0.05 + 0.2 = 0.25) and is back at 1 by 0.45 s.
    const Row rows[] = {{"transform.scale", 1, 0.7, 0, 0.25},
                        {"transform.scale", 0.7, 1, 0.25, 0.25},
                        {"opacity", 1, 0.2, 0.05, 0.2},
                        {"opacity", 0.2, 1, 0.25, 0.2}};
    // Fatal, because the loop indexes the group's animations by row.
    ASSERT_EQ(group->animations.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const auto step = std::dynamic_pointer_cast<const layers::BasicAnimation>(group->animations[i]);
        ASSERT_TRUE(step);
        EXPECT_EQ(step->keyPath, rows[i].keyPath);
        // A missing or non-numeric value reads as -1, which no row expects, so it fails instead of
        // passing unnoticed.
        EXPECT_DOUBLE_EQ(step->fromValue.doubleValue().value_or(-1), rows[i].from);
        EXPECT_DOUBLE_EQ(step->toValue.doubleValue().value_or(-1), rows[i].to);
        EXPECT_DOUBLE_EQ(step->beginTime, rows[i].begin);
        EXPECT_DOUBLE_EQ(step->duration, rows[i].duration);
    }
}

// Stores RAW with its preview switch on, closes the settings sheet and expects the format to
// become rawPlus. The notched phone shows that on its left badge. Where there is no left badge,
// the quick-settings button has to carry it.
TEST_F(NotchBadgesTest, TheRAWPreviewSwitchReachesWhatShowsTheFormat) {
    for (const char* profile : {"phone-notched", "phone-classic"}) {
        SCOPED_TRACE(profile);
        CameraScreenHarness harness(loadProfile(profile));
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        camera->fileFormatModel().set(FileFormat::raw);
        camera->settings->set(foundation::Value(true), "settingRawJPEG");
        camera->fullSettingsDidDismiss();
        dispatch::Clock::advance(0.6);
        EXPECT_EQ(camera->fileFormatNumber(), FileFormat::rawPlus);
        if (MainViewControllerPeer::leftNotchedIcon(*camera))
            EXPECT_EQ(MainViewControllerPeer::leftNotchedIcon(*camera)->icon(), NotchButton::Icon(FileFormat::rawPlus));
        else
            EXPECT_EQ(MainViewControllerPeer::quickSettingsButton(*camera)->buttonType(), ControlCenterButtonType::quickSettingsRAWPLUS);
    }
}

TEST_F(NotchBadgesTest, TheNumberAlreadyShownPlaysNoPulse) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    camera->setRightNotchIcon(ShootingMode::bracket, false);
    // Lets whatever the start and the first change left running finish before the layer is
    // cleared.
    dispatch::Clock::advance(1);
    MainViewControllerPeer::rightNotchedIcon(*camera)->layer()->removeAllAnimations();
    // Animation is asked for, yet the number is the one already shown, so the layer must stay
    // without a pulse.
    camera->setRightNotchIcon(ShootingMode::bracket, true);
    EXPECT_EQ(MainViewControllerPeer::rightNotchedIcon(*camera)->layer()->animationForKey("PulseAnimation"), nullptr);
}

TEST_F(NotchBadgesTest, TheRightBadgeShowsTheStoredModeAtStart) {
    for (const int stored : {0, 4, 8}) {
        SCOPED_TRACE(stored);
        CameraScreenHarness harness(loadProfile("phone-notched"));
        // Stored before the camera is made, since the test is about what the screen picks up at
        // its start.
        defaults::UserDefaults::standard()->set(stored, "SettingsShootingModeNumber");
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        // The shutter button and the badge are checked against the same stored number, so neither
        // can start out of step with the other.
        EXPECT_EQ(shooting_mode::rawValue(camera->shutterButton->shootingModeNumber()), stored);
        EXPECT_EQ(MainViewControllerPeer::rightNotchedIcon(*camera)->icon(), NotchButton::Icon(*shooting_mode::fromNumber(stored)));
    }
}

}  // namespace
}  // namespace notch_badges_tests
