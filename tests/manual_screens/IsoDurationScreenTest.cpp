// The ISO-and-duration screen against a recording camera controller: compensation and the device
// writes it hands over, the crown making the duration manual, the camera's reports leaving a held
// ruler alone, toggles seeding the references, and removal letting the camera go.
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/BiasRulerBar.h"
#include "manual_screens/DurationRulerBar.h"
#include "manual_screens/ISORulerBar.h"
#include "manual_screens/RulerScale.h"
#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace iso_duration_screen_tests {
namespace {

class RecordingCamera : public IsoDurationScreenVCDelegate {
public:
    void setIsoDurationHighlightShadowPreview(bool) override {}
    std::shared_ptr<capture::Device> currentVideoDevice() override { return device; }
    void isoDurationScreenLockDevice() override { calls.push_back("lock"); }
    void setCustomExposureWhileLocked(float iso, double duration) override {
        calls.push_back("write");
        writes.push_back({iso, duration});
    }
    void isoDurationScreenUnlockDevice() override { calls.push_back("unlock"); }
    void setExposureMode(capture::ExposureMode mode) override {
        calls.push_back("mode " + std::to_string(static_cast<int>(mode)));
    }
    void isoDurationScreenCrownDidHitEdge() override { calls.push_back("edge"); }
    struct Write {
        float iso;
        double duration;
    };
    std::shared_ptr<capture::Device> device;
    std::vector<std::string> calls;
    std::vector<Write> writes;
};

class IsoDurationScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        dispatch::Clock::useVirtualTime();
        defaults::UserDefaults::standard()->set(foundation::Value(true), "isoScreenVisited");
        ui::Application::resetShared();
        ui::Screen::reset();
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-classic")));
        camera = std::make_shared<RecordingCamera>();
        camera->device = capture::Device::deviceWithUniqueID("back-wide");
        screen = std::make_shared<IsoDurationScreenVC>(false);
        screen->setDelegate(camera);
        window = ui::Window::make(ui::Screen::main()->bounds());
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        window->layoutIfNeededForDisplay();
        dispatch::Clock::advance(0.5);
        camera->calls.clear();
        camera->writes.clear();
        h = screen->columnHeight();
    }
    void TearDown() override {
        window.reset();
        screen.reset();
        ui::Application::resetShared();
        ui::Screen::configure(nullptr);
        ui::Screen::reset();
        capture::Device::resetAll();
        for (const char* key : {"isISOAuto", "isDurationAuto"}) defaults::UserDefaults::standard()->removeObject(key);
    }
    void moveIso(double y) {
        const auto position = screen->adjusterView1()->layer()->position();
        screen->adjusterView1()->layer()->setPosition({position.x, y});
        screen->isoRulerPositionChanged();
    }

    std::shared_ptr<RecordingCamera> camera;
    std::shared_ptr<IsoDurationScreenVC> screen;
    std::shared_ptr<ui::Window> window;
    double h = 0;
};

TEST_F(IsoDurationScreenTest, TheDurationFollowsAManualIsoAndEveryWriteIsWithinRange) {
    ASSERT_GT(h, 0);
    ASSERT_GT(screen->isoMax(), screen->isoMin());
    screen->setIsISOAuto(false);
    screen->setIsDurationAuto(true);
    screen->setListenToISOScroll(true);
    const double exposure = screen->iso() * screen->duration();
    screen->setAutoDuration(screen->duration());
    for (const double y : {0.0, 0.25 * h, 0.5 * h, 0.2 * h}) {
        SCOPED_TRACE(y);
        moveIso(y);
        const auto& write = camera->writes.back();
        EXPECT_FLOAT_EQ(write.iso, RulerScale::isoForPosition(y, h, screen->isoMin(), screen->isoMax()));
        EXPECT_GE(write.duration, screen->durationMin());
        EXPECT_LE(write.duration, screen->durationMax());
        // Inside the duration's range the exposure holds.
        if (write.duration > screen->durationMin() && write.duration < screen->durationMax()) {
            EXPECT_NEAR(write.iso * write.duration / exposure, 1.0, 0.01);
        }
    }
    // Not listening: the ruler moves, nothing is written.
    screen->setListenToISOScroll(false);
    const auto count = camera->writes.size();
    moveIso(0.1 * h);
    EXPECT_EQ(camera->writes.size(), count);
}

TEST_F(IsoDurationScreenTest, TheCrownMakesTheDurationManualAndLocksAroundItsWrite) {
    ASSERT_TRUE(screen->isDurationAuto());
    const double before = screen->duration();
    screen->adjustDuration(-0.2);
    EXPECT_FALSE(screen->isDurationAuto());
    EXPECT_EQ(defaults::UserDefaults::standard()->boolValue("isDurationAuto"), false);
    ASSERT_GE(camera->calls.size(), 3u);
    EXPECT_EQ(camera->calls.front(), "lock");
    EXPECT_EQ(camera->calls.back(), "unlock");
    ASSERT_FALSE(camera->writes.empty());
    // 0.2 turns down move the duration ruler 28 points lower: a longer duration.
    EXPECT_GT(screen->duration(), before);
    EXPECT_DOUBLE_EQ(camera->writes.back().duration, screen->duration());
    // Past the end the watch is told and the ruler stops there.
    camera->calls.clear();
    screen->adjustDuration(-100);
    EXPECT_EQ(camera->calls.front(), "edge");
    EXPECT_DOUBLE_EQ(screen->adjusterView2()->center().y, RulerScale::bottom(h));
}

TEST_F(IsoDurationScreenTest, ReportsLeaveAHeldRulerAloneAndTogglesSeedTheReferences) {
    screen->setListenToISOScroll(true);
    const double held = screen->adjusterView1()->layer()->position().y;
    screen->moveIsoRuler(held + 50);
    EXPECT_DOUBLE_EQ(screen->adjusterView1()->layer()->position().y, held);
    screen->setListenToISOScroll(false);
    screen->moveIsoRuler(held + 50);
    EXPECT_DOUBLE_EQ(screen->adjusterView1()->layer()->position().y, held + 50);

    // Making the ISO manual by its toggle takes the current duration as the reference.
    screen->setDuration(0.02);
    screen->setAutoDuration(5);
    screen->setIsISOAuto(true);
    screen->previewScreenButtonPressed(PreviewButtonType::isoAutoButton);
    EXPECT_FALSE(screen->isISOAuto());
    EXPECT_DOUBLE_EQ(screen->autoDuration(), 0.02);
}

TEST_F(IsoDurationScreenTest, RemovalLetsTheCameraGo) {
    screen->setListenToISOScroll(true);
    screen->setIsLockedForISO(true);
    screen->prepareForRemoval(false);
    EXPECT_FALSE(screen->listenToISOScroll());
    EXPECT_FALSE(screen->isLockedForISO());
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"unlock"}));
    // Once only.
    screen->prepareForRemoval(false);
    EXPECT_EQ(camera->calls.size(), 1u);
}

}  // namespace
}  // namespace iso_duration_screen_tests
