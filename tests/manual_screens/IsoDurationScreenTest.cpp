// The ISO-and-duration screen against a recording camera controller: compensation and the device
// writes it hands over, the crown making the duration manual, the camera's reports leaving a held
// ruler alone, toggles seeding the references, removal letting the camera go and animating the
// bars out, a long press's pulse kept to its half, the read-outs beside their marks, the label and
// the remembered histogram after it appears, the held column's spring by system, and the toggles
// settled after the quick guide.
#include "manual_screens/IsoDurationScreenVC.h"
#include "common/Font+Features.h"
#include "manual_screens/QuickGuideHost.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Font.h"
#include "platform/layers/GradientLayer.h"
#include "platform/layers/TextLayer.h"
#include "manual_screens/BiasRulerBar.h"
#include "manual_screens/DurationRulerBar.h"
#include "manual_screens/ISORulerBar.h"
#include "manual_screens/RulerScale.h"
#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/layers/Layer.h"
#include "platform/layers/Transition.h"
#include "platform/ui/Application.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "camera_screen/PreviewScreenButton.h"
#include "manual_screens/AdjuterBar.h"
#include "manual_screens/ControlStripView.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "preview/HistogramDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    void setCustomExposure(float iso, double duration) override {
        calls.push_back("set");
        writes.push_back({iso, duration});
    }
    void setExposureMode(capture::ExposureMode mode) override {
        calls.push_back("mode " + std::to_string(static_cast<int>(mode)));
    }
    void isoDurationScreenCrownDidHitEdge() override { calls.push_back("edge"); }
    void configureIsoDurationScreenControls(IsoDurationScreenVC& screen) override {
        // A camera without custom exposure: the toggles are put away.
        if (!custom) screen.setLockButtonsAvailable(false);
    }
    void removeTapFocusShape() override { ++marksRemoved; }
    void isoDurationScreenTapToExpose(gfx::Point point) override { exposed.push_back(point); }
    std::vector<gfx::Point> exposed;
    void pauseIsoDurationHistogramTimer() override { calls.push_back("pause"); }
    std::shared_ptr<ControlStripView> manualControlStrip() override { return strip; }
    std::shared_ptr<ControlStripView> strip;
    void startIsoDurationHistogramTimer() override { calls.push_back("resume"); }
    bool custom = true;
    int marksRemoved = 0;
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

    // A finger on the ISO half: down, then moved by the steps given (a frame apart), the pan
    // begun by the first. The ruler's centre once the pan has begun is `grabbed`.
    std::shared_ptr<ui::Touch> grab(gfx::Point at, const std::vector<gfx::Point>& steps) {
        finger = at;
        const auto touch = window->touchBegan(finger);
        for (const auto& step : steps) {
            dispatch::Clock::advance(1.0 / 60);
            finger = {finger.x + step.x, finger.y + step.y};
            window->touchMoved(finger, touch);
            if (!grabbed) grabbed = screen->adjusterView1()->center().y;
        }
        return touch;
    }
    void moveBy(const std::shared_ptr<ui::Touch>& touch, gfx::Point step) {
        dispatch::Clock::advance(1.0 / 60);
        finger = {finger.x + step.x, finger.y + step.y};
        window->touchMoved(finger, touch);
    }
    static long count(const std::string& kind) {
        const auto entries = ui::FeedbackLog::shared().descriptions();
        return std::count_if(entries.begin(), entries.end(), [&](const auto& e) { return e.find(kind) != std::string::npos; });
    }

    std::shared_ptr<RecordingCamera> camera;
    std::shared_ptr<IsoDurationScreenVC> screen;
    std::shared_ptr<ui::Window> window;
    double h = 0;
    gfx::Point finger;
    std::optional<double> grabbed;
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

// While a quick guide explains the screen its three toggles wait 0.3 s, then shrink and fade over
// 0.2 s and are hidden; coming back they are shown at once and spring back after 0.2 s.
TEST_F(IsoDurationScreenTest, TheTogglesLeaveAndComeBackForTheGuideOnTheirTimes) {
    const std::vector<std::shared_ptr<PreviewScreenButton>> toggles{screen->isoAutoLockButton(), screen->durationAutoLockButton(),
                                                                    screen->allAutoButton()};
    const auto shownAlpha = [](const std::shared_ptr<PreviewScreenButton>& toggle) {
        return toggle->layer()->presentation()->opacity();
    };
    screen->hideButtonsForOnboarding();
    dispatch::Clock::advance(0.25);
    for (const auto& toggle : toggles) {
        EXPECT_FLOAT_EQ(shownAlpha(toggle), 1) << "still waiting";
        EXPECT_FALSE(toggle->isHidden());
    }
    dispatch::Clock::advance(0.35);
    for (const auto& toggle : toggles) {
        EXPECT_TRUE(toggle->isHidden());
        EXPECT_EQ(toggle->alpha(), 0);
    }

    screen->showButtonsForOnboarding(false);
    for (const auto& toggle : toggles) EXPECT_FALSE(toggle->isHidden()) << "shown at once";
    dispatch::Clock::advance(0.15);
    for (const auto& toggle : toggles) EXPECT_FLOAT_EQ(shownAlpha(toggle), 0) << "the spring waits 0.2 s";
    dispatch::Clock::advance(1);
    for (const auto& toggle : toggles) {
        EXPECT_EQ(toggle->alpha(), 1);
        EXPECT_TRUE(toggle->transform().isIdentity());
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
    std::shared_ptr<layers::Layer> pulse;
    for (const auto& half : root->subviews())
        for (const auto& layer : half->layer()->sublayers())
            if (layer->cornerRadius() == 10 && layer->bounds().width() == 20) holder = half, pulse = layer;
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->clipsToBounds());
    EXPECT_LE(holder->frame().maxX(), root->bounds().midX());
    EXPECT_EQ(holder->layer()->sublayers().front(), pulse) << "at the bottom of its half";
    // The screen's pulse: named, drawn at the fast rate, taken away when its animation stops.
    const auto group = pulse->animationForKey("PulseAnimation");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->value("id").stringValue(), std::optional<std::string>("PulseAnimation"));
    EXPECT_EQ(group->preferredFrameRateRange, (layers::FrameRateRange{80, 120, 120}));
    EXPECT_EQ(group->delegate.lock().get(), static_cast<layers::AnimationDelegate*>(screen.get()));
    window->touchEnded(root->convertPointTo(at, nullptr), touch);
    dispatch::Clock::advance(1);
    EXPECT_FALSE(pulse->superlayer());
}

// A slow drag and release with the standard presets on: the lock is taken once, the device
// follows the drag, the lock goes before the snap's own complete write, the ruler and the label
// land on the standard value with a selection knock, and the toggle the drag put away comes back
// 0.75 s later.
TEST_F(IsoDurationScreenTest, AReleasedIsoRulerSnapsToAStandardValueWithThePresetsOn) {
    defaults::UserDefaults::standard()->set(foundation::Value(true), "settingStandardPresets");
    ui::FeedbackLog::shared().clear();
    const auto touch = grab({100, 368}, std::vector<gfx::Point>(12, gfx::Point{0, 5}));
    EXPECT_FALSE(screen->isISOAuto());
    EXPECT_EQ(defaults::UserDefaults::standard()->boolValue("isISOAuto"), false);
    EXPECT_TRUE(screen->listenToISOScroll());
    ASSERT_FALSE(camera->calls.empty());
    EXPECT_EQ(camera->calls.front(), "lock");
    EXPECT_EQ(std::count(camera->calls.begin(), camera->calls.end(), "lock"), 1);
    ASSERT_FALSE(camera->writes.empty());
    EXPECT_FLOAT_EQ(camera->writes.back().iso, screen->iso());
    const float dragged = screen->iso();
    const float standard = std::clamp(RulerScale::nearestStandardISO(dragged, screen->isoMin(), screen->isoMax()),
                                      screen->isoMin(), screen->isoMax());
    ASSERT_NE(dragged, standard);
    dispatch::Clock::advance(0.5);
    window->touchEnded(finger, touch);
    // The ISO ruler lands in 0.2 s, the duration that follows it in 0.1 s.
    const auto isoMove = screen->adjusterView1()->layer()->animationForKey("position");
    const auto durationMove = screen->adjusterView2()->layer()->animationForKey("position");
    ASSERT_TRUE(isoMove && durationMove);
    EXPECT_DOUBLE_EQ(isoMove->duration, 0.2);
    EXPECT_DOUBLE_EQ(durationMove->duration, 0.1);
    EXPECT_TRUE(screen->isoAutoLockButton()->isHidden());
    ASSERT_GE(camera->calls.size(), 2u);
    EXPECT_EQ(camera->calls[camera->calls.size() - 2], "unlock");
    EXPECT_EQ(camera->calls.back(), "set");
    EXPECT_FLOAT_EQ(camera->writes.back().iso, standard);
    EXPECT_FALSE(screen->listenToISOScroll());
    dispatch::Clock::advance(0.3);
    EXPECT_FLOAT_EQ(screen->iso(), standard);
    EXPECT_NEAR(screen->adjusterView1()->center().y, RulerScale::positionForValue(standard, h, screen->isoMin(), screen->isoMax()), 1e-6);
    EXPECT_EQ(screen->mainLabel1()->attributedString()->string(), std::to_string(std::lround(standard)));
    // One knock for the ISO's landing, one for the duration that followed it.
    ASSERT_TRUE(screen->isDurationAuto());
    const auto knocks = ui::FeedbackLog::shared().descriptions();
    EXPECT_EQ(std::count(knocks.begin(), knocks.end(), "selection"), 2);
    dispatch::Clock::advance(0.5);
    EXPECT_FALSE(screen->isoAutoLockButton()->isHidden());
    dispatch::Clock::advance(0.3);
    EXPECT_TRUE(screen->isoAutoLockButton()->layer()->transform().isIdentity());
    defaults::UserDefaults::standard()->removeObject("settingStandardPresets");
}

// A slow ISO pan from start to release, without the presets: the toggle shrinks away, the mark
// turns red and the texts and ticks orange, the labels and the mark step out from the swelling
// column, the ticks open and the tap is off while the finger is down; at the release the ticks
// close over half a second, the lock goes, the mark and labels step back, the tap is on again, and
// the toggle comes back 0.75 s later. On a notched phone the strip's ISO slot shows the lock.
TEST_F(IsoDurationScreenTest, AnIsoPanShowsItsAdjustingStateAndLetsGoOnItsTimes) {
    using Curve = layers::MediaTimingFunction;
    const auto timing = [](const std::shared_ptr<layers::Layer>& layer, const char* key) {
        const auto animation = layer->animationForKey(key);
        return animation ? std::pair{animation->duration, animation->timingFunction} : std::pair{-1.0, std::optional<Curve>{}};
    };
    const auto tap = [&]() -> std::shared_ptr<ui::GestureRecognizer> {
        for (const auto& recognizer : screen->view()->gestureRecognizers())
            if (std::dynamic_pointer_cast<ui::TapGestureRecognizer>(recognizer)) return recognizer;
        return nullptr;
    };
    for (const char* profile : {"phone-classic", "phone-notched"}) {
        SCOPED_TRACE(profile);
        const bool notched = std::string(profile) == "phone-notched";
        camera->strip = notched ? ControlStripView::make(ActivePreviewViewController::exposureVC, true, {0, 569, 390, 56}) : nullptr;
        reshow(profile);
        grabbed.reset();
        const auto labels = screen->mainLabel1()->superlayer();
        std::shared_ptr<layers::Layer> mark;
        for (const auto& layer : labels->sublayers())
            if (!std::dynamic_pointer_cast<layers::TextLayer>(layer)) mark = layer;
        ASSERT_TRUE(mark);
        ASSERT_TRUE(tap());
        const auto ruler = screen->adjusterView1();
        const auto touch = grab({100, 368}, std::vector<gfx::Point>(6, gfx::Point{0, 3}));

        const auto orange = gfx::Color::named("Orange").value();
        EXPECT_EQ(mark->backgroundColor(), gfx::Color::named("Red").value());
        EXPECT_EQ(ruler->tintColor(), orange);
        EXPECT_EQ(screen->mainLabel1Attributes().foregroundColor, orange);
        EXPECT_EQ(screen->postLabel1Attributes().foregroundColor, orange.withAlphaComponent(0.6));
        EXPECT_EQ(labels->transform(), layers::Transform3D::translation(2, 0, 0));
        EXPECT_EQ(mark->transform(), layers::Transform3D::translation(-2, 0, 0));
        EXPECT_EQ(mark->bounds(), (gfx::Rect{0, 0, 12, 2}));
        EXPECT_TRUE(ruler->doExpand);
        EXPECT_FALSE(tap()->isEnabled());
        if (notched) {
            EXPECT_EQ(camera->strip->buttons()[2]->buttonType, PreviewButtonType::expososureLockButton);
        } else {
            const auto toggle = screen->isoAutoLockButton();
            EXPECT_EQ(toggle->buttonType, PreviewButtonType::isoLockButton);
            EXPECT_EQ(timing(toggle->layer(), "transform"), (std::pair{0.3, std::optional<Curve>(Curve::easeIn())}));
            EXPECT_EQ(toggle->layer()->transform(), layers::Transform3D::scaling(0.01, 0.01, 1));
            EXPECT_FALSE(toggle->isHidden()) << "hidden once it has shrunk";
        }
        dispatch::Clock::advance(0.4);
        if (!notched) { EXPECT_TRUE(screen->isoAutoLockButton()->isHidden()); }

        camera->calls.clear();
        window->touchEnded(finger, touch);
        EXPECT_FALSE(ruler->doExpand);
        EXPECT_EQ(timing(ruler->layer(), "path"), (std::pair{0.5, std::optional<Curve>(Curve::easeOut())}));
        EXPECT_EQ(camera->calls, (std::vector<std::string>{"unlock"}));
        EXPECT_FALSE(screen->listenToISOScroll());
        EXPECT_TRUE(tap()->isEnabled());
        EXPECT_TRUE(labels->transform().isIdentity());
        EXPECT_TRUE(mark->transform().isIdentity());
        EXPECT_EQ(mark->bounds(), (gfx::Rect{0, 0, 8, 2}));
        if (!notched) {
            dispatch::Clock::advance(0.7);
            EXPECT_TRUE(screen->isoAutoLockButton()->isHidden()) << "back only after 0.75 s";
            dispatch::Clock::advance(0.1);
            EXPECT_FALSE(screen->isoAutoLockButton()->isHidden());
            EXPECT_EQ(timing(screen->isoAutoLockButton()->layer(), "transform"),
                      (std::pair{0.2, std::optional<Curve>(Curve::easeOut())}));
        }
        dispatch::Clock::advance(2);
    }
    camera->strip.reset();
}

// Past the top the ruler stretches by the square root of the overshoot and, released, springs back
// to the minimum in 0.2 s; a finger moved 60 points beside the ruler divides the movement by 1.44.
TEST_F(IsoDurationScreenTest, TheRulerStretchesPastItsEndAndMovesFinelyWithTheFingerBesideIt) {
    auto touch = grab({100, 368}, {{0, 12}, {0, 2}});
    ASSERT_TRUE(grabbed);
    moveBy(touch, {60, 0});
    const double before = screen->adjusterView1()->center().y;
    moveBy(touch, {0, 14.4});
    EXPECT_NEAR(screen->adjusterView1()->center().y - before, 10, 1e-6);
    // Up to 100 points past the top of the travel.
    moveBy(touch, {-60, 0});
    const double top = RulerScale::top(h);
    const double c = screen->adjusterView1()->center().y;
    moveBy(touch, {0, (top - c) / 2});
    moveBy(touch, {0, (top - c) / 2 - 100});
    EXPECT_NEAR(screen->adjusterView1()->center().y, top - 10, 1e-6);
    EXPECT_FLOAT_EQ(screen->iso(), screen->isoMin());
    dispatch::Clock::advance(0.5);
    window->touchEnded(finger, touch);
    dispatch::Clock::advance(0.25);
    EXPECT_NEAR(screen->adjusterView1()->center().y, top, 1e-6);
    EXPECT_FLOAT_EQ(screen->iso(), screen->isoMin());
    EXPECT_EQ(camera->calls.back(), "unlock");
    EXPECT_FLOAT_EQ(camera->writes.back().iso, screen->isoMin());
}

// Let go beyond either end, a ruler slides back to it in 0.2 s: easing out from above the top,
// easing in from below the bottom.
TEST_F(IsoDurationScreenTest, ARulerLetGoBeyondAnEndSlidesBackToIt) {
    using Curve = layers::MediaTimingFunction;
    for (const bool above : {true, false}) {
        SCOPED_TRACE(above ? "above the top" : "below the bottom");
        grabbed.reset();
        auto touch = grab({100, 368}, {{0, 2}});
        const double end = above ? RulerScale::top(h) : RulerScale::bottom(h);
        // Slowly, a frame at a time, to 40 points past the end.
        for (int frame = 0; frame < 200; ++frame) {
            const double c = screen->adjusterView1()->center().y;
            if (above ? c <= end - 6 : c >= end + 6) break;
            moveBy(touch, {0, above ? -20.0 : 20.0});
        }
        dispatch::Clock::advance(0.5);
        window->touchEnded(finger, touch);
        const auto back = screen->adjusterView1()->layer()->animationForKey("position");
        ASSERT_TRUE(back);
        EXPECT_DOUBLE_EQ(back->duration, 0.2);
        EXPECT_EQ(back->timingFunction, std::optional<Curve>(above ? Curve::easeOut() : Curve::easeIn()));
        dispatch::Clock::advance(0.3);
        EXPECT_NEAR(screen->adjusterView1()->center().y, end, 1e-6);
        dispatch::Clock::advance(2);
    }
}

// A fling past the bottom glides to the maximum whatever the presets say, knocks softly there,
// leaves the device at the maximum, lets the lock go and shows the maximum.
TEST_F(IsoDurationScreenTest, AFlingPastTheBottomEndsAtTheMaximumWithASoftKnock) {
    ui::FeedbackLog::shared().clear();
    const auto touch = grab({100, 200}, std::vector<gfx::Point>(10, gfx::Point{0, 30}));
    window->touchEnded(finger, touch);
    EXPECT_EQ(camera->calls.back() == "unlock", false);
    dispatch::Clock::advance(0.7);
    EXPECT_NEAR(screen->adjusterView1()->center().y, RulerScale::bottom(h), 1e-6);
    EXPECT_FLOAT_EQ(screen->iso(), screen->isoMax());
    EXPECT_FLOAT_EQ(camera->writes.back().iso, screen->isoMax());
    EXPECT_EQ(camera->calls.back(), "unlock");
    EXPECT_EQ(count("impact soft"), 1);
    EXPECT_EQ(screen->mainLabel1()->attributedString()->string(), std::to_string(std::lround(screen->isoMax())));
}

// A gentle fling glides to a standard ISO, and the camera follows the glide (four times on the
// way, each value nearer the standard one) while the lock is held, before it takes the value the
// ruler settles on and lets the lock go.
TEST_F(IsoDurationScreenTest, TheCameraFollowsAFlingsGlideUnderTheLock) {
    const auto touch = grab({100, 200}, std::vector<gfx::Point>(10, gfx::Point{0, 4}));
    const float released = screen->iso();
    camera->calls.clear();
    camera->writes.clear();
    window->touchEnded(finger, touch);
    dispatch::Clock::advance(0.45);
    ASSERT_EQ(std::count(camera->calls.begin(), camera->calls.end(), "unlock"), 0) << "the glide holds the lock";
    ASSERT_EQ(camera->writes.size(), 4u) << "one write at each tenth of a second of the glide";
    dispatch::Clock::advance(0.3);
    ASSERT_EQ(camera->calls.back(), "unlock");
    const float settled = camera->writes.back().iso;
    EXPECT_FLOAT_EQ(settled, screen->iso());
    EXPECT_FLOAT_EQ(settled, RulerScale::nearestStandardISO(settled, screen->isoMin(), screen->isoMax()));
    ASSERT_NE(settled, released);
    float before = released;
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const float on = camera->writes[i].iso;
        EXPECT_LE(std::abs(on - settled), std::abs(before - settled) + 1e-3f);
        EXPECT_NE(on, released);
        before = on;
    }
}

// The rulers' move after a camera switch leaves the labels to the position handlers: a drag
// begun while it runs keeps the value it shows.
TEST_F(IsoDurationScreenTest, TheMoveAfterACameraSwitchDoesNotOverwriteADragsValue) {
    screen->updateFromDevice(true);
    screen->setIsISOAuto(false);
    screen->setListenToISOScroll(true);
    moveIso(0.9 * h);
    const std::string dragged = screen->mainLabel1()->attributedString()->string();
    ASSERT_NE(dragged, std::to_string(std::lround(camera->device->ISO())));
    dispatch::Clock::advance(0.3);
    EXPECT_EQ(screen->mainLabel1()->attributedString()->string(), dragged);
}

// The duration's pan mirrors the ISO's: its finger slows the ruler when moved left of where it
// began, the duration turns manual (and is stored so), an automatic ISO follows it, and with the
// presets on the release lands on a standard duration, letting the lock go before its own write.
TEST_F(IsoDurationScreenTest, TheDurationPanMirrorsTheIsoPan) {
    defaults::UserDefaults::standard()->set(foundation::Value(true), "settingStandardPresets");
    ASSERT_TRUE(screen->isISOAuto());
    const double right = screen->view()->bounds().size.width - 100;
    const auto touch = grab({right, 368}, {{0, 12}, {0, 2}});
    EXPECT_FALSE(screen->isDurationAuto());
    EXPECT_EQ(defaults::UserDefaults::standard()->boolValue("isDurationAuto"), false);
    EXPECT_EQ(camera->calls.front(), "lock");
    // 60 points to the left: the ruler moves a 1.44th of the finger.
    moveBy(touch, {-60, 0});
    const double before = screen->adjusterView2()->center().y;
    moveBy(touch, {0, 14.4});
    EXPECT_NEAR(screen->adjusterView2()->center().y - before, 10, 1e-6);
    // 60 points to the right of it instead: no slowing.
    moveBy(touch, {120, 0});
    const double again = screen->adjusterView2()->center().y;
    moveBy(touch, {0, 10});
    EXPECT_NEAR(screen->adjusterView2()->center().y - again, 10, 1e-6);
    // The automatic ISO holds the exposure against the manual duration.
    ASSERT_FALSE(camera->writes.empty());
    const float iso = camera->writes.back().iso;
    const double duration = camera->writes.back().duration;
    EXPECT_FLOAT_EQ(screen->iso(), iso);
    const double dragged = screen->duration();
    const double standard = std::clamp(RulerScale::nearestStandardDuration(dragged, screen->durationMin(), screen->durationMax()),
                                       screen->durationMin(), screen->durationMax());
    dispatch::Clock::advance(0.5);
    window->touchEnded(finger, touch);
    ASSERT_GE(camera->calls.size(), 2u);
    EXPECT_EQ(camera->calls[camera->calls.size() - 2], "unlock");
    EXPECT_EQ(camera->calls.back(), "set");
    EXPECT_DOUBLE_EQ(camera->writes.back().duration, standard);
    EXPECT_NEAR(camera->writes.back().iso * camera->writes.back().duration / (iso * duration), 1.0, 0.02);
    dispatch::Clock::advance(0.3);
    EXPECT_EQ(screen->mainLabel2()->attributedString()->string(), IsoDurationScreenVC::durationLabelText(standard));
    defaults::UserDefaults::standard()->removeObject("settingStandardPresets");
}

// The toggles walk the four states: each press asks the camera for the mode the state needs, or
// redraws for custom exposure when the camera is already manual, and each reported mode shows its
// toggles, value colours and ruler tints; the flags are kept in the settings.
TEST_F(IsoDurationScreenTest, TheTogglesWalkTheFourStatesAndEachShowsItsKindsAndColours) {
    using Mode = capture::ExposureMode;
    using K = PreviewButtonType;
    const auto settings = defaults::UserDefaults::standard();
    const auto orange = gfx::Color::named("Orange").value();
    const auto white = gfx::Color::named("White").value();
    const auto report = [&](Mode mode) {
        (void)camera->device->lockForConfiguration();
        camera->device->setExposureMode(mode);
        camera->device->unlockForConfiguration();
        screen->updateControls(mode);
    };
    const auto red = gfx::Color::named("Red").value();
    // The units' automatic colour is the subtitle colour as the dark camera screen shows it.
    const auto subtitle = gfx::Color::named("Subtitle").value().resolved(gfx::InterfaceStyle::dark);
    std::shared_ptr<layers::Layer> mark1, mark2;
    for (const auto& [text, mark] : {std::pair{screen->mainLabel1(), &mark1}, std::pair{screen->mainLabel2(), &mark2}})
        for (const auto& layer : text->superlayer()->sublayers())
            if (!std::dynamic_pointer_cast<layers::TextLayer>(layer)) *mark = layer;
    ASSERT_TRUE(mark1 && mark2);
    const auto expectState = [&](K iso, K duration, K centre, bool isoManual, bool durationManual) {
        // The marks are red in every mode; the units orange at 0.6 while manual, else the subtitle colour.
        EXPECT_EQ(mark1->backgroundColor(), red);
        EXPECT_EQ(mark2->backgroundColor(), red);
        EXPECT_EQ(screen->postLabel1Attributes().foregroundColor, isoManual ? orange.withAlphaComponent(0.6) : subtitle);
        ASSERT_TRUE(screen->postLabel2()->attributedString());
        EXPECT_EQ(screen->postLabel2()->attributedString()->attributesAt(0).foregroundColor,
                  durationManual ? orange.withAlphaComponent(0.6) : subtitle);
        EXPECT_EQ(screen->isoAutoLockButton()->buttonType, iso);
        EXPECT_EQ(screen->durationAutoLockButton()->buttonType, duration);
        EXPECT_EQ(screen->allAutoButton()->buttonType, centre);
        ASSERT_TRUE(screen->mainLabel1()->attributedString() && screen->mainLabel2()->attributedString());
        EXPECT_EQ(screen->mainLabel1()->attributedString()->attributesAt(0).foregroundColor, isoManual ? orange : white);
        EXPECT_EQ(screen->mainLabel2()->attributedString()->attributesAt(0).foregroundColor, durationManual ? orange : white);
        EXPECT_EQ(screen->adjusterView1()->tintColor(), isoManual ? orange : white);
        EXPECT_EQ(screen->adjusterView2()->tintColor(), durationManual ? orange : white);
    };
    const auto press = [&](K kind) {
        camera->calls.clear();
        screen->previewScreenButtonPressed(kind);
    };
    const std::vector<std::string> none;
    report(Mode::continuousAutoExposure);
    expectState(K::isoAutoButton, K::durationAutoButton, K::exposureAutoButton, false, false);
    EXPECT_EQ(settings->boolValue("isISOAuto"), std::optional<bool>(true));
    EXPECT_EQ(settings->boolValue("isDurationAuto"), std::optional<bool>(true));
    // A kind is given only when it differs, each time with a 0.3 s fade of the icon.
    const auto fades = [](const std::shared_ptr<PreviewScreenButton>& toggle) {
        std::vector<double> out;
        for (const auto& key : toggle->layer()->animationKeys())
            if (const auto fade = std::dynamic_pointer_cast<const layers::Transition>(toggle->layer()->animationForKey(key)))
                out.push_back(fade->duration);
        return out;
    };
    dispatch::Clock::advance(1);
    report(Mode::continuousAutoExposure);
    EXPECT_TRUE(fades(screen->isoAutoLockButton()).empty()) << "the same kind again: no fade";

    {
        SCOPED_TRACE("full auto, ISO toggle: custom with a manual ISO");
        press(K::isoAutoButton);
        EXPECT_EQ(camera->calls, std::vector<std::string>{"mode 3"});
        EXPECT_EQ(settings->boolValue("isISOAuto"), std::optional<bool>(false));
        report(Mode::custom);
        expectState(K::isoLockButton, K::durationAutoButton, K::expososureLockButton, true, false);
        EXPECT_EQ(fades(screen->isoAutoLockButton()), std::vector<double>{0.3});
        EXPECT_TRUE(fades(screen->durationAutoLockButton()).empty());
        dispatch::Clock::advance(1);
    }
    {
        SCOPED_TRACE("duration toggle: both manual, no new mode");
        press(K::durationAutoButton);
        EXPECT_EQ(camera->calls, none);
        EXPECT_EQ(settings->boolValue("isDurationAuto"), std::optional<bool>(false));
        expectState(K::isoLockButton, K::durationLockButton, K::expososureLockButton, true, true);
    }
    {
        SCOPED_TRACE("ISO toggle back: the camera stays custom for the duration");
        press(K::isoLockButton);
        EXPECT_EQ(camera->calls, none);
        EXPECT_TRUE(screen->isISOAuto());
        expectState(K::isoAutoButton, K::durationLockButton, K::expososureLockButton, false, true);
    }
    {
        SCOPED_TRACE("all-auto toggle while manual: continuous automatic");
        press(K::expososureLockButton);
        EXPECT_EQ(camera->calls, std::vector<std::string>{"mode 2"});
        EXPECT_TRUE(screen->isISOAuto() && screen->isDurationAuto());
        EXPECT_TRUE(screen->isoPanGesture()->isEnabled() && screen->durationPanGesture()->isEnabled())
            << "a camera with custom exposure takes drags again";
        report(Mode::continuousAutoExposure);
        expectState(K::isoAutoButton, K::durationAutoButton, K::exposureAutoButton, false, false);
    }
    {
        SCOPED_TRACE("all-auto toggle from full auto: locked, both manual");
        press(K::exposureAutoButton);
        EXPECT_EQ(camera->calls, std::vector<std::string>{"mode 0"});
        EXPECT_FALSE(screen->isISOAuto() || screen->isDurationAuto());
        EXPECT_EQ(settings->boolValue("isISOAuto"), std::optional<bool>(false));
        report(Mode::locked);
        expectState(K::isoLockButton, K::durationLockButton, K::expososureLockButton, true, true);
    }
    {
        SCOPED_TRACE("a one-shot automatic exposure: automatic colours and keys, flags and toggles as they were");
        settings->set(foundation::Value(false), "isISOAuto");
        screen->updateControls(Mode::autoExpose);
        EXPECT_FALSE(screen->isISOAuto() || screen->isDurationAuto());
        EXPECT_EQ(screen->isoAutoLockButton()->buttonType, K::isoLockButton);
        EXPECT_EQ(screen->mainLabel1()->attributedString()->attributesAt(0).foregroundColor, white);
        EXPECT_EQ(screen->postLabel1Attributes().foregroundColor, subtitle);
        EXPECT_EQ(screen->adjusterView2()->tintColor(), white);
        EXPECT_EQ(mark1->backgroundColor(), red);
        EXPECT_EQ(settings->boolValue("isISOAuto"), std::optional<bool>(true));
        EXPECT_EQ(settings->boolValue("isDurationAuto"), std::optional<bool>(true));
    }
    {
        SCOPED_TRACE("all-auto toggle on a camera without custom exposure: the drags stay off");
        reshow("phone-notched");
        camera->device = capture::Device::deviceWithUniqueID("back-dual");
        ASSERT_TRUE(camera->device && !camera->device->isExposureModeSupported(Mode::custom));
        (void)camera->device->lockForConfiguration();
        camera->device->setExposureMode(Mode::locked);
        camera->device->unlockForConfiguration();
        press(K::expososureLockButton);
        EXPECT_EQ(camera->calls, std::vector<std::string>{"mode 2"});
        EXPECT_FALSE(screen->isoPanGesture()->isEnabled() || screen->durationPanGesture()->isEnabled());
    }
}

// Who may begin and receive: a tap on or within 12 points of the toggle row does not expose, a
// tap clear of it does; the ISO long press only on the left half and the duration's only on the
// right; touches on the histogram are left to it; and the recognisers run alongside each other.
TEST_F(IsoDurationScreenTest, TheGestureRulesKeepTapsOffTheTogglesAndPressesToTheirHalves) {
    const auto tapAt = [&](gfx::Point at) {
        const auto touch = window->touchBegan(at);
        dispatch::Clock::advance(0.05);
        window->touchEnded(at, touch);
        dispatch::Clock::advance(1);
    };
    const auto first = screen->isoAutoLockButton()->frame();
    const auto last = screen->durationAutoLockButton()->frame();
    for (const gfx::Point at : {gfx::Point{first.minX() - 8, first.midY()}, gfx::Point{last.maxX() + 8, last.minY() - 8},
                                gfx::Point{screen->allAutoButton()->frame().midX(), first.maxY() + 8}}) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        camera->exposed.clear();
        tapAt(at);
        EXPECT_TRUE(camera->exposed.empty());
    }
    camera->exposed.clear();
    tapAt({first.minX() - 20, first.minY() - 20});
    EXPECT_EQ(camera->exposed.size(), 1u) << "clear of the row";

    const double middle = screen->view()->bounds().midX();
    for (const auto& [x, isoSide] : {std::pair{middle - 30, true}, std::pair{middle + 30, false}}) {
        SCOPED_TRACE(isoSide ? "left half" : "right half");
        screen->setIsISOAuto(false);
        screen->setIsDurationAuto(false);
        const auto touch = window->touchBegan({x, 200});
        dispatch::Clock::advance(0.6);
        EXPECT_EQ(screen->isISOAuto(), isoSide);
        EXPECT_EQ(screen->isDurationAuto(), !isoSide);
        window->touchEnded({x, 200}, touch);
        dispatch::Clock::advance(1);
    }

    std::vector<std::shared_ptr<ui::GestureRecognizer>> recognizers = screen->view()->gestureRecognizers();
    for (const auto& half : screen->view()->subviews())
        for (const auto& recognizer : half->gestureRecognizers()) recognizers.push_back(recognizer);
    ASSERT_GE(recognizers.size(), 5u);
    for (const auto& one : recognizers)
        for (const auto& other : recognizers) EXPECT_TRUE(screen->shouldRecognizeSimultaneouslyWith(*one, *other));

    const auto display = std::make_shared<HistogramDisplay>(gfx::Rect{100, 20, 220, 48});
    screen->view()->addSubview(display);
    screen->setHistogramView(display);
    for (const auto& [at, received] : {std::pair{display->convertPointTo({10, 10}, nullptr), false},
                                       std::pair{gfx::Point{60, 400}, true}}) {
        const auto touch = window->touchBegan(at);
        ASSERT_TRUE(touch->view());
        EXPECT_EQ(screen->shouldReceiveTouch(*recognizers.front(), *touch), received);
        window->touchCancelled(touch);
        dispatch::Clock::advance(1);
    }
}

// A camera met again while it holds its exposure (left custom before a switch to a camera whose
// automatic exposure cleared the screen's marks, or locked on the bias screen) shows both values
// manual: closed locks and orange values, as the camera holds them; automatic again, it shows auto.
TEST_F(IsoDurationScreenTest, ACameraMetAgainHoldingItsExposureShowsBothValuesManual) {
    using Mode = capture::ExposureMode;
    using K = PreviewButtonType;
    const auto orange = gfx::Color::named("Orange").value();
    const auto white = gfx::Color::named("White").value();
    const auto cameraIn = [&](Mode mode) {
        (void)camera->device->lockForConfiguration();
        camera->device->setExposureMode(mode);
        camera->device->unlockForConfiguration();
    };
    for (const Mode held : {Mode::custom, Mode::locked}) {
        SCOPED_TRACE(static_cast<int>(held));
        // Another camera in automatic exposure clears the marks.
        cameraIn(Mode::continuousAutoExposure);
        screen->updateFromDevice(true);
        dispatch::Clock::advance(0.5);
        ASSERT_TRUE(screen->isISOAuto() && screen->isDurationAuto());
        // Back on the camera that holds its exposure, as a camera switch reads it.
        cameraIn(held);
        screen->updateFromDevice(true);
        dispatch::Clock::advance(0.5);
        EXPECT_FALSE(screen->isISOAuto() || screen->isDurationAuto());
        EXPECT_EQ(screen->isoAutoLockButton()->buttonType, K::isoLockButton);
        EXPECT_EQ(screen->durationAutoLockButton()->buttonType, K::durationLockButton);
        EXPECT_EQ(screen->allAutoButton()->buttonType, K::expososureLockButton);
        for (const auto& label : {screen->mainLabel1(), screen->mainLabel2()}) {
            ASSERT_TRUE(label->attributedString());
            EXPECT_EQ(label->attributedString()->attributesAt(0).foregroundColor, orange);
        }
        EXPECT_EQ(screen->adjusterView1()->tintColor(), orange);
        EXPECT_EQ(screen->adjusterView2()->tintColor(), orange);
    }
    // A value marked automatic by hand on a custom camera stays automatic.
    screen->previewScreenButtonPressed(K::isoLockButton);
    EXPECT_TRUE(screen->isISOAuto());
    EXPECT_FALSE(screen->isDurationAuto());
    EXPECT_EQ(screen->mainLabel1()->attributedString()->attributesAt(0).foregroundColor, white);
}

// The camera's reports move a ruler's centre up or down only; a finished ISO move writes the whole
// ISO into its read-out and ticks when asked, and does nothing once the screen is off screen.
TEST_F(IsoDurationScreenTest, ReportsMoveOnlyARulersHeightAndAFinishedMoveShowsTheWholeIso) {
    for (const bool isoSide : {true, false}) {
        SCOPED_TRACE(isoSide);
        const auto ruler = isoSide ? std::static_pointer_cast<ui::View>(screen->adjusterView1())
                                   : std::static_pointer_cast<ui::View>(screen->adjusterView2());
        const double x = ruler->layer()->position().x;
        const double y = h / 3;
        isoSide ? screen->moveIsoRuler(y) : screen->moveDurationRuler(y);
        EXPECT_DOUBLE_EQ(ruler->layer()->position().y, y);
        EXPECT_DOUBLE_EQ(ruler->layer()->position().x, x);
    }

    const auto readOut = [&] {
        const auto text = screen->mainLabel1()->attributedString();
        return text ? text->string() : std::string();
    };
    const auto selections = [] {
        const auto entries = ui::FeedbackLog::shared().descriptions();
        return std::count(entries.begin(), entries.end(), "selection");
    };
    const auto ticks = selections();
    screen->isoRulerMoveFinished(true, false, 401.6f);
    EXPECT_EQ(readOut(), "402");
    EXPECT_EQ(selections(), ticks);
    screen->isoRulerMoveFinished(false, true, 800);
    EXPECT_EQ(readOut(), "402") << "the value is written only when asked";
    EXPECT_EQ(selections(), ticks + 1);

    // The duration's finished move in its own format, on the same terms.
    const auto durationReadOut = [&] {
        const auto text = screen->mainLabel2()->attributedString();
        return text ? text->string() : std::string();
    };
    screen->durationRulerMoveFinished(true, false, 1.0 / 125);
    EXPECT_EQ(durationReadOut(), "1/125");
    EXPECT_EQ(selections(), ticks + 1);
    screen->durationRulerMoveFinished(false, true, 1.0 / 1000);
    EXPECT_EQ(durationReadOut(), "1/125");
    EXPECT_EQ(selections(), ticks + 2);

    screen->view()->removeFromSuperview();
    screen->isoRulerMoveFinished(true, true, 1600);
    screen->durationRulerMoveFinished(true, true, 1.0 / 1000);
    EXPECT_EQ(readOut(), "402");
    EXPECT_EQ(durationReadOut(), "1/125");
    EXPECT_EQ(selections(), ticks + 2);
}

// The duration ruler's handler: while the duration is automatic a move only shows the value and
// writes nothing; made manual it takes the duration from the position, an automatic ISO follows
// in 0.1 s, and the device is written only while the duration ruler listens.
TEST_F(IsoDurationScreenTest, TheDurationHandlerWritesOnlyAManualDuration) {
    const auto moveDuration = [&](double y) {
        const auto position = screen->adjusterView2()->layer()->position();
        screen->adjusterView2()->layer()->setPosition({position.x, y});
        screen->durationRulerPositionChanged();
    };
    screen->setIsDurationAuto(true);
    screen->setListenToDurationScroll(true);
    const double before = screen->duration();
    moveDuration(0.3 * h);
    EXPECT_TRUE(camera->writes.empty());
    EXPECT_DOUBLE_EQ(screen->duration(), before);
    EXPECT_EQ(screen->mainLabel2()->attributedString()->string(), IsoDurationScreenVC::durationLabelText(before));

    screen->setIsDurationAuto(false);
    screen->setIsISOAuto(true);
    screen->setAutoIso(screen->iso());
    const float iso = screen->iso();
    moveDuration(0.6 * h);
    const double manual = RulerScale::durationForPosition(0.6 * h, h, screen->durationMin(), screen->durationMax());
    EXPECT_DOUBLE_EQ(screen->duration(), manual);
    EXPECT_EQ(screen->mainLabel2()->attributedString()->string(), IsoDurationScreenVC::durationLabelText(manual));
    ASSERT_EQ(camera->writes.size(), 1u);
    EXPECT_DOUBLE_EQ(camera->writes.back().duration, manual);
    EXPECT_NE(screen->iso(), iso) << "the automatic ISO follows";
    const auto follow = screen->adjusterView1()->layer()->animationForKey("position");
    ASSERT_TRUE(follow);
    EXPECT_DOUBLE_EQ(follow->duration, 0.1);

    screen->setListenToDurationScroll(false);
    moveDuration(0.5 * h);
    EXPECT_EQ(camera->writes.size(), 1u) << "not listening";
}

// Taking hold of a ruler makes its value manual and takes the tap mark over the preview away.
TEST_F(IsoDurationScreenTest, TakingHoldOfARulerTakesTheTapMarkAway) {
    EXPECT_EQ(camera->marksRemoved, 0);
    const auto touch = grab({100, 368}, {{0, 12}, {0, 2}});
    ASSERT_TRUE(grabbed);
    EXPECT_EQ(camera->marksRemoved, 1);
    EXPECT_FALSE(screen->isISOAuto());
    window->touchEnded(finger, touch);
    dispatch::Clock::advance(1);
}

// The offset fill below the top bar runs from 3 points beside the middle to the offset, on the
// offset's side; at the middle it is empty, and it never takes a negative width.
TEST_F(IsoDurationScreenTest, TheOffsetFillRunsFromBesideTheMiddleToTheOffset) {
    screen->setOffsetFillFrame(170, 100);
    std::shared_ptr<layers::Layer> fill;
    for (const auto& layer : screen->horizontalBarContainerView()->layer()->sublayers())
        if (layer->frame() == gfx::Rect{103, 0, 67, 2}) fill = layer;
    ASSERT_TRUE(fill) << "the fill is a layer of the offset bar";
    const struct {
        double f, c;
        gfx::Rect frame;
    } cases[] = {
        {150, 100, {103, 0, 47, 2}}, {50, 100, {50, 0, 47, 2}}, {100, 100, {100, 0, 0, 2}},
        {101, 100, {103, 0, 0, 2}},  {99, 100, {99, 0, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.f);
        screen->setOffsetFillFrame(c.f, c.c);
        EXPECT_EQ(fill->frame(), c.frame);
    }
}

// As loaded, on a phone and on a tablet: clear halves and columns that let their rulers reach
// past them, each ruler twice its column and placed by frame, a pointer mark beside each read-out,
// the ISO texts to the left and the duration texts to the right at the screen's scale, rulers
// fading over the columns' ends, and the three toggles unlit on their normal background, with the
// screen as their delegate and the automatic kinds they start with.
TEST_F(IsoDurationScreenTest, AsLoadedItsColumnsMarksTextsAndTogglesTakeTheirLook) {
    struct Case {
        const char* profile;
        double s;  // the columns' height
        double ruler;
    };
    for (const Case& c : {Case{"phone-classic", 314, 628}, Case{"tablet", 400, 800}}) {
        SCOPED_TRACE(c.profile);
        reshow(c.profile);
        const auto root = screen->view();
        EXPECT_TRUE(root->clipsToBounds());
        EXPECT_FALSE(root->insetsLayoutMarginsFromSafeArea());
        struct Side {
            const char* name;
            std::shared_ptr<ui::View> column;
            std::shared_ptr<ui::View> ruler;
            std::shared_ptr<layers::TextLayer> value;
            gfx::Rect ruler_, labels, mark, mask;
            layers::TextLayerAlignment alignment;
        };
        const Side sides[] = {
            {"ISO", screen->adjusterContainerView1(), screen->adjusterView1(), screen->mainLabel1(), {0, 0, 10, c.ruler},
             {11, (c.s - 48) / 2, 60, 48}, {-11, 23, 8, 2}, {0, 0, 80, c.s}, layers::TextLayerAlignment::left},
            {"duration", screen->adjusterContainerView2(), screen->adjusterView2(), screen->mainLabel2(), {-2, 0, 10, c.ruler},
             {-63, (c.s - 48) / 2, 60, 48}, {63, 23, 8, 2}, {-72, 0, 80, c.s}, layers::TextLayerAlignment::right},
        };
        for (const Side& side : sides) {
            SCOPED_TRACE(side.name);
            EXPECT_FALSE(side.column->clipsToBounds());
            EXPECT_EQ(side.column->backgroundColor(), gfx::Color::fromWhite(0, 0));
            EXPECT_EQ(side.ruler->superview(), side.column);
            // (Its height is where the value puts it.)
            EXPECT_EQ(side.ruler->frame().origin.x, side.ruler_.origin.x);
            EXPECT_EQ(side.ruler->frame().size, side.ruler_.size);
            const auto labels = side.value->superlayer();
            ASSERT_TRUE(labels);
            EXPECT_EQ(labels->superlayer(), side.column->layer());
            EXPECT_EQ(labels->frame(), side.labels);
            int texts = 0;
            for (const auto& layer : labels->sublayers()) {
                if (const auto text = std::dynamic_pointer_cast<layers::TextLayer>(layer)) {
                    ++texts;
                    EXPECT_EQ(text->alignmentMode(), side.alignment);
                    EXPECT_DOUBLE_EQ(text->contentsScale(), ui::Screen::main()->scale());
                    continue;
                }
                EXPECT_EQ(layer->frame(), side.mark);
                EXPECT_DOUBLE_EQ(layer->borderWidth(), 0.4);
                EXPECT_EQ(layer->borderColor(), gfx::Color::fromWhite(0, 0.5));
                EXPECT_FALSE(layer->masksToBounds());
            }
            EXPECT_EQ(texts, 2);
            const auto mask = std::dynamic_pointer_cast<layers::GradientLayer>(side.column->layer()->mask());
            ASSERT_TRUE(mask);
            EXPECT_EQ(mask->frame(), side.mask);
            EXPECT_EQ(mask->colors(), (std::vector<gfx::Color>{gfx::Color::fromWhite(1, 0), gfx::Color::white(),
                                                               gfx::Color::white(), gfx::Color::fromWhite(1, 0)}));
            EXPECT_EQ(mask->locations(), (std::vector<double>{0, 0.2, 0.8, 1.0}));
            EXPECT_EQ(mask->startPoint(), (gfx::Point{0.5, 0}));
            EXPECT_EQ(mask->endPoint(), (gfx::Point{0.5, 1}));
        }
        const auto normal = PreviewScreenButton::make();
        normal->setNormalBackground();
        for (const auto& button : {screen->isoAutoLockButton(), screen->allAutoButton(), screen->durationAutoLockButton()}) {
            ASSERT_TRUE(button);
            EXPECT_FALSE(button->isHighlighted);
            EXPECT_EQ(button->layer()->backgroundColor(), normal->layer()->backgroundColor());
            EXPECT_EQ(button->delegate.lock().get(), static_cast<PreviewScreenButtonDelegate*>(screen.get()));
        }
        EXPECT_EQ(screen->allAutoButton()->buttonType, PreviewButtonType::exposureAutoButton);
    }
}

// The read-outs' texts: the values in the bold face with monospaced digits and small capitals,
// white with a thin black stroke, drawn close; the units "iso" and "sec" in small capitals, spaced
// a little, with a finer stroke.
TEST_F(IsoDurationScreenTest, TheValuesAndUnitsTakeTheirFacesStrokesAndSpacing) {
    // As loaded, before a camera's mode colours the units.
    screen = std::make_shared<IsoDurationScreenVC>(false);
    screen->loadViewIfNeeded();
    const auto black = gfx::Color::fromWhite(0, 1);
    const gfx::Font bold = *gfx::Font::named("SofiaSansSemiCondensed-Regular_Bold", 16);
    for (const auto* value : {&screen->mainLabel1Attributes(), &screen->mainLabel2Attributes()}) {
        EXPECT_EQ(value->foregroundColor, gfx::Color::white());
        EXPECT_EQ(value->strokeColor, black);
        EXPECT_EQ(value->strokeWidth, -0.8);
        EXPECT_EQ(value->kern, -0.8);
        ASSERT_TRUE(value->font);
        EXPECT_EQ(*value->font, app::withMonospacedDigitsAndSmallCaps(bold));
    }
    std::shared_ptr<layers::TextLayer> postLabel1;
    for (const auto& layer : screen->mainLabel1()->superlayer()->sublayers())
        if (const auto text = std::dynamic_pointer_cast<layers::TextLayer>(layer); text && text != screen->mainLabel1()) postLabel1 = text;
    ASSERT_TRUE(postLabel1);
    for (const auto& [label, text] : {std::pair{postLabel1, "iso"}, std::pair{screen->postLabel2(), "sec"}}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(label->attributedString());
        EXPECT_EQ(label->attributedString()->string(), text);
        const auto a = label->attributedString()->attributesAt(0);
        EXPECT_EQ(a.foregroundColor, gfx::Color::white());
        EXPECT_EQ(a.strokeColor, black);
        EXPECT_EQ(a.strokeWidth, -0.3);
        EXPECT_EQ(a.kern, 0.5);
        ASSERT_TRUE(a.font);
        EXPECT_EQ(*a.font, app::withSmallCaps(*gfx::Font::named("SofiaSansSemiCondensed-Regular_Bold", 14)));
    }
    EXPECT_EQ(screen->postLabel1Attributes().kern, 0.5);
}

class GuideHost : public ui::ViewController, public QuickGuideHost {
public:
    bool canShowQuickGuide(int) override { return true; }
    void showQuickGuide(int screenNumber) override { shown.push_back(screenNumber); }
    std::vector<int> shown;
};

// The first visit opens the ISO screen's guide once, forgets the histogram and remembers the
// visit; a later visit opens nothing.
TEST_F(IsoDurationScreenTest, TheFirstVisitOpensTheGuideOnceAndForgetsTheHistogram) {
    const auto settings = defaults::UserDefaults::standard();
    settings->removeObject("isoScreenVisited");
    settings->set(foundation::Value(1), "HistogramVisible");
    const auto host = std::make_shared<GuideHost>();
    for (int visit = 0; visit < 2; ++visit) {
        const auto visiting = std::make_shared<IsoDurationScreenVC>(false);
        host->addChild(visiting);
        visiting->loadViewIfNeeded();
        visiting->removeFromParent();
    }
    EXPECT_EQ(host->shown, std::vector<int>{3});
    EXPECT_FALSE(settings->object("HistogramVisible"));
    EXPECT_EQ(settings->boolValue("isoScreenVisited"), std::optional<bool>(true));
}

// A remembered histogram comes back as luminance only for the stored 2; any other number is RGB.
TEST_F(IsoDurationScreenTest, ARememberedHistogramIsLuminanceOnlyForTwo) {
    for (const auto& [stored, expected] : {std::pair{1, HistogramDisplay::Type::rgb}, std::pair{2, HistogramDisplay::Type::luminance},
                                           std::pair{7, HistogramDisplay::Type::rgb}}) {
        SCOPED_TRACE(stored);
        defaults::UserDefaults::standard()->set(foundation::Value(stored), "HistogramVisible");
        reshow("phone-classic");
        ASSERT_TRUE(screen->histogramView());
        EXPECT_EQ(screen->histogramView()->type, expected);
    }
    defaults::UserDefaults::standard()->removeObject("HistogramVisible");
}

// Without a notch the screen carries its own ISO and duration toggles, 72 by 40 points on a phone
// and on a tablet alike (their pictures are drawn into that whole rectangle), and the all-auto button
// between them is square; a notched phone's screen has none of them.
TEST_F(IsoDurationScreenTest, ItsOwnTogglesAreSeventyTwoByFortyOffANotchedPhone) {
    for (const char* profile : {"phone-classic", "tablet", "phone-notched"}) {
        SCOPED_TRACE(profile);
        reshow(profile);
        if (std::string(profile) == "phone-notched") {
            EXPECT_FALSE(screen->isoAutoLockButton() || screen->durationAutoLockButton() || screen->allAutoButton());
            continue;
        }
        ASSERT_TRUE(screen->isoAutoLockButton() && screen->durationAutoLockButton() && screen->allAutoButton());
        for (const auto& toggle : {screen->isoAutoLockButton(), screen->durationAutoLockButton()}) {
            EXPECT_EQ(toggle->bounds().size, (gfx::Size{72, 40}));
            EXPECT_TRUE(toggle->isDescendantOf(screen->view().get()));
        }
        EXPECT_EQ(screen->allAutoButton()->bounds().size, (gfx::Size{40, 40}));
        EXPECT_EQ(screen->isoAutoLockButton()->buttonType, PreviewButtonType::isoAutoButton);
        EXPECT_EQ(screen->durationAutoLockButton()->buttonType, PreviewButtonType::durationAutoButton);
    }
}

}  // namespace
}  // namespace iso_duration_screen_tests
