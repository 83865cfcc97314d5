// The ISO-and-duration screen against a recording camera controller: compensation and the device
// writes it hands over, the crown making the duration manual, the camera's reports leaving a held
// ruler alone, toggles seeding the references, removal letting the camera go and animating the
// bars out, a long press's pulse kept to its half, the read-outs beside their marks, the label and
// the remembered histogram after it appears, the held column's spring by system, and the toggles
// settled after the quick guide.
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
#include "camera_screen/PreviewScreenButton.h"
#include "manual_screens/AdjuterBar.h"
#include "preview/HistogramDisplay.h"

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
    void configureIsoDurationScreenControls(IsoDurationScreenVC& screen) override {
        // A camera without custom exposure: the toggles are put away.
        if (!custom) screen.setLockButtonsAvailable(false);
    }
    void pauseIsoDurationHistogramTimer() override { calls.push_back("pause"); }
    void startIsoDurationHistogramTimer() override { calls.push_back("resume"); }
    bool custom = true;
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
    // A new screen on the profile (a notched phone's without buttons), shown and settled.
    void reshow(const char* profile) {
        window.reset();
        screen.reset();
        ui::Application::resetShared();
        ui::Screen::reset();
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load(profile)));
        camera->device = capture::Device::deviceWithUniqueID("back-wide");
        screen = std::make_shared<IsoDurationScreenVC>(std::string(profile) == "phone-notched");
        screen->setDelegate(camera);
        window = ui::Window::make(ui::Screen::main()->bounds());
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        window->layoutIfNeededForDisplay();
        dispatch::Clock::advance(1);
        camera->calls.clear();
        h = screen->columnHeight();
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

TEST_F(IsoDurationScreenTest, CancellingEndsTheListeningAndRemovalAnimatesTheBarsOut) {
    // A drag just released: its toggle would come back 0.75 s later.
    const gfx::Point from{60, 300};
    const auto touch = window->touchBegan(from);
    for (int i = 1; i <= 10; ++i) {
        dispatch::Clock::advance(1.0 / 60);
        window->touchMoved({from.x, from.y + 4.0 * i}, touch);
    }
    dispatch::Clock::advance(0.5);
    window->touchEnded({from.x, from.y + 40}, touch);
    dispatch::Clock::advance(0.1);
    screen->setListenToISOScroll(true);
    screen->cancelAdjustment(false);
    EXPECT_FALSE(screen->listenToISOScroll());

    screen->prepareForRemoval(true);
    dispatch::Clock::advance(1);
    const auto bar = screen->horizontalBarContainerView();
    EXPECT_EQ(bar->alpha(), 0);
    EXPECT_EQ(bar->transform().ty, -8);
    for (const auto& column : {screen->adjusterContainerView1(), screen->adjusterContainerView2()}) {
        EXPECT_EQ(column->alpha(), 0);
        EXPECT_NEAR(column->transform().a, 0.8, 1e-9);
    }
    for (const auto& button : {screen->isoAutoLockButton(), screen->allAutoButton(), screen->durationAutoLockButton()}) {
        EXPECT_NEAR(button->transform().a, 0.01, 1e-9);
        EXPECT_NEAR(button->layer()->transform().m11, 0.01, 1e-9);
    }
}

TEST_F(IsoDurationScreenTest, EachReadOutStandsBesideItsMark) {
    struct Case {
        const char* profile;
        gfx::Rect value1, unit1, value2, unit2;
    };
    for (const Case& c : {Case{"phone-classic", {2, 15, 60, 18}, {2, 30, 60, 14}, {-2, 15, 60, 18}, {-2, 30, 60, 14}},
                          Case{"tablet", {4, 15, 56, 18}, {4, 30, 56, 14}, {0, 15, 56, 18}, {0, 30, 56, 14}}}) {
        SCOPED_TRACE(c.profile);
        reshow(c.profile);
        EXPECT_EQ(screen->mainLabel1()->frame(), c.value1);
        EXPECT_EQ(screen->mainLabel2()->frame(), c.value2);
        EXPECT_EQ(screen->postLabel2()->frame(), c.unit2);
        for (const auto& layer : screen->mainLabel1()->superlayer()->sublayers()) {
            if (layer != screen->mainLabel1() && std::dynamic_pointer_cast<layers::TextLayer>(layer)) {
                EXPECT_EQ(layer->frame(), c.unit1);
            }
        }
    }
}

TEST_F(IsoDurationScreenTest, OnceShownItIsTheExposureScreenAndARememberedHistogramIsServedByIt) {
    defaults::UserDefaults::standard()->set(foundation::Value(1), "HistogramVisible");
    reshow("phone-classic");
    defaults::UserDefaults::standard()->removeObject("HistogramVisible");
    EXPECT_EQ(screen->view()->accessibilityLabel(), "Exposure Screen");
    const auto display = screen->histogramView();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->delegate.lock().get(), static_cast<HistogramDisplayDelegate*>(screen.get()));
    // A tap on the histogram switches its kind: the feed rests meanwhile and the kind is kept.
    const auto centre = display->convertPointTo({display->bounds().midX(), display->bounds().midY()}, nullptr);
    const auto touch = window->touchBegan(centre);
    dispatch::Clock::advance(0.05);
    window->touchEnded(centre, touch);
    dispatch::Clock::advance(2);
    EXPECT_EQ(display->type, HistogramDisplay::Type::luminance);
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_EQ(defaults::UserDefaults::standard()->intValue("HistogramVisible"), 2);
    defaults::UserDefaults::standard()->removeObject("HistogramVisible");
}

TEST_F(IsoDurationScreenTest, TheHeldColumnSwellsByTheSystemsSpring) {
    for (const auto& [profile, swell] : {std::pair{"phone-classic", 1.1}, std::pair{"phone-notched", 1.15}}) {
        SCOPED_TRACE(profile);
        reshow(profile);
        const gfx::Point from{60, 300};
        const auto touch = window->touchBegan(from);
        for (int i = 1; i <= 10; ++i) {
            dispatch::Clock::advance(1.0 / 60);
            window->touchMoved({from.x, from.y + 4.0 * i}, touch);
        }
        EXPECT_NEAR(screen->adjusterContainerView1()->transform().a, swell, 1e-9);
        dispatch::Clock::advance(0.5);
        window->touchEnded({from.x, from.y + 40}, touch);
        dispatch::Clock::advance(2);
        EXPECT_TRUE(screen->adjusterContainerView1()->transform().isIdentity());
    }
}

TEST_F(IsoDurationScreenTest, AfterTheQuickGuideTheCameraPutsAwayTheTogglesItCannotUse) {
    camera->custom = false;
    reshow("phone-classic");
    ASSERT_EQ(screen->isoAutoLockButton()->alpha(), 0);
    screen->hideButtonsForOnboarding();
    dispatch::Clock::advance(1);
    screen->showButtonsForOnboarding(false);
    dispatch::Clock::advance(1.5);
    EXPECT_EQ(screen->isoAutoLockButton()->alpha(), 1);
    screen->hideButtonsForOnboarding();
    dispatch::Clock::advance(1);
    // The last page: the camera settles the toggles again.
    screen->showButtonsForOnboarding(true);
    dispatch::Clock::advance(1.5);
    EXPECT_EQ(screen->isoAutoLockButton()->alpha(), 0);
    EXPECT_EQ(screen->durationAutoLockButton()->alpha(), 0);
}

TEST_F(IsoDurationScreenTest, ALongPressPulseStaysInsideItsHalf) {
    const auto root = screen->view();
    const gfx::Point at{root->bounds().midX() - 10, 200};
    const auto touch = window->touchBegan(root->convertPointTo(at, nullptr));
    dispatch::Clock::advance(0.6);
    // The white pulse grows from the finger; the half it lies in cuts it off at the middle.
    std::shared_ptr<ui::View> holder;
    for (const auto& half : root->subviews())
        for (const auto& layer : half->layer()->sublayers())
            if (layer->cornerRadius() == 10 && layer->bounds().width() == 20) holder = half;
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->clipsToBounds());
    EXPECT_LE(holder->frame().maxX(), root->bounds().midX());
    window->touchEnded(root->convertPointTo(at, nullptr), touch);
    dispatch::Clock::advance(1);
}

}  // namespace
}  // namespace iso_duration_screen_tests
