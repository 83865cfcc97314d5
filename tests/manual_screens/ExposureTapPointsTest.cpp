// The exposure screen's touch surface against a camera controller that writes down what it is
// asked: the bracket's three metering points (where they land, drag, long press, the slot stored
// when the camera locks, the fade), a tap outside the bracket mode, the pinch's limits and the taps
// kept off the screen's buttons. Also the orientation table the screens share.
#include "camera_screen/PreviewScreenButton.h"
#include "onboarding/FirstLaunchTimeStamp.h"
#include "manual_screens/ExposureScreenVC.h"
#include "common/OrientationMapping.h"
#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/layers/Layer.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/layers/SpringAnimation.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/ui/Application.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TipPopoverViewController.h"
#include "preview/HistogramDisplay.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "preview/TapToFocusLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace exposure_tap_points_tests {
namespace {

using dispatch::Clock;

class Camera : public ExposureScreenVCDelegate {
public:
    void setExposureHighlightShadowPreview(bool) override {}
    std::shared_ptr<capture::Device> currentVideoDevice() override { return device; }
    void exposureScreenTapToExpose(gfx::Point point) override { metered.push_back(point); }
    // The request is written down before the device is locked, so it counts even when the lock is
    // refused. The factor also goes to the real device object, so its zoom follows the last
    // request that got the lock.
    void exposureScreenSetZoomFactor(double zoom) override {
        zooms.push_back(zoom);
        if (device->lockForConfiguration()) {
            device->setVideoZoomFactor(zoom);
            device->unlockForConfiguration();
        }
    }
    ShootingMode screensShootingModeNumber() override { return mode; }
    FileFormat screensFileFormatNumber() override { return format; }
    // Slots count from 1, not 0: the lock test expects {1, 3} for the first and third points.
    void storeBracketExposure(int slot) override { stored.push_back(slot); }
    void resetBracketExposures() override { ++resets; }

    std::shared_ptr<capture::Device> device;
    ShootingMode mode = ShootingMode::bracket;
    FileFormat format = FileFormat::jpg;
    // Every metering request since the last clear. Nothing empties it when a new screen is shown,
    // so a test that shows several screens has to clear it itself.
    std::vector<gfx::Point> metered;
    std::vector<double> zooms;
    std::vector<int> stored;
    int resets = 0;
};

// Holds one camera, one screen and its window over process-wide state: the clock, the defaults,
// the application, the screen profile and the capture devices. SetUp puts that state in place
// before show() builds anything, and a test that needs another device profile configures it before
// calling show().
class ExposureTapPointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With virtual time, waits such as 0.6 s for a long press are exact and cost no real time;
        // timers and animations move only when a test advances the clock.
        Clock::useVirtualTime();
        defaults::UserDefaults::standard()->set(foundation::Value(true), "exposureScreenVisited");
        ui::Application::resetShared();
        ui::Screen::reset();
        // The profile has to be in place before show(), which sizes the window from the main
        // screen's bounds.
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-classic")));
        camera->device = capture::Device::deviceWithUniqueID("back-wide");
    }
    void TearDown() override {
        // The window goes first because it holds the screen as its root controller; only then does
        // dropping the fixture's own pointer let the screen go while the shared state is still
        // configured.
        window.reset();
        screen.reset();
        ui::Application::resetShared();
        ui::Screen::configure(nullptr);
        ui::Screen::reset();
        // The device is looked up by its identifier and the pinch test changes its zoom, so the
        // devices are reset to keep that from reaching the next test.
        capture::Device::resetAll();
    }
    // Builds a fresh screen and window in place of any earlier ones; the camera stays the same.
    // The delegate is set before the window becomes visible, so the screen already has a camera
    // when it appears.
    void show() {
        screen = std::make_shared<ExposureScreenVC>(false, false);
        screen->setDelegate(camera);
        window = ui::Window::make(ui::Screen::main()->bounds());
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        // Layout is forced here so that frames read later, such as the histogram button's, are
        // final. The second that follows lets whatever the appearance started run out.
        window->layoutIfNeededForDisplay();
        Clock::advance(1);
    }
    // A press of 0.05 s is far short of the 0.6 s hold used for a long press. The wait of 1 s
    // afterwards outlasts the 0.7 s spring of the bracket points, so the next step finds them at
    // rest.
    void tap(gfx::Point at) {
        const auto touch = window->touchBegan(at);
        Clock::advance(0.05);
        window->touchEnded(at, touch);
        Clock::advance(1);
    }
    // Gives the layers' model positions in placement order, the tapped point first. A screen
    // without points yields an empty list, so a size check covers both "none yet" and "taken
    // away".
    std::vector<gfx::Point> points() const {
        std::vector<gfx::Point> out;
        if (screen->tapToExposeLayers())
            for (const auto& point : *screen->tapToExposeLayers()) out.push_back(point->position());
        return out;
    }

    std::shared_ptr<Camera> camera = std::make_shared<Camera>();
    std::shared_ptr<ExposureScreenVC> screen;
    std::shared_ptr<ui::Window> window;
};

// A hundredth of a point absorbs rounding in coordinate conversion and is still tiny beside the
// 60-point offsets being checked.
void expectPoint(gfx::Point actual, gfx::Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01);
    EXPECT_NEAR(actual.y, expected.y, 0.01);
}

TEST_F(ExposureTapPointsTest, ABracketTapPlacesThreePointsSpreadInwardsNearTheEdges) {
    // The third case needs x = 360 to lie beyond W − 146. On a screen 506 points wide or more it
    // would count as the middle, and its expected places would no longer apply.
    ASSERT_LT(ui::Screen::main()->bounds().size.width - 146, 360);
    // Near a side the two extra points go 60 and 146 inwards: from x = 50 they land at 110 and
    // 196, from x = 360 at 300 and 214. Vertically they sit 60 above the tap, except near the top,
    // where 80 becomes 140.
    const struct {
        gfx::Point tap, second, third;
    } cases[] = {
        {{200, 300}, {140, 240}, {260, 240}},  // the middle: 60 to either side, 60 up
        {{50, 80}, {110, 140}, {196, 140}},    // near the left and top: both inwards, down
        {{360, 400}, {300, 340}, {214, 340}},  // near the right edge (over W − 146): both inwards
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tap.x << "," << c.tap.y);
        // The camera outlives each screen, so the list is emptied to make the count of one below
        // belong to this case alone.
        camera->metered.clear();
        show();
        tap(c.tap);
        const auto placed = points();
        ASSERT_EQ(placed.size(), 3u);
        expectPoint(placed[0], c.tap);
        expectPoint(placed[1], c.second);
        expectPoint(placed[2], c.third);
        // The flag marks a point that has asked for metering and still waits for the camera to
        // lock. Only the tapped point has asked so far.
        EXPECT_TRUE((*screen->tapToExposeLayers())[0]->isLocking);
        EXPECT_FALSE((*screen->tapToExposeLayers())[1]->isLocking);
        // Only the first point meters.
        ASSERT_EQ(camera->metered.size(), 1u);
        expectPoint(camera->metered[0], c.tap);

        // A second tap moves and adds nothing.
        tap({c.tap.x + 5, c.tap.y + 150});
        // That tap falls at least 90 points below each of the three, so it tests a touch on empty
        // space and not a touch on a point.
        EXPECT_EQ(points().size(), 3u);
        EXPECT_EQ(camera->metered.size(), 1u);
    }
}

// The first point is lit where the finger was; the other two start there unlit and spring out to
// their places as they fade in, in one group of 0.7 s each, at the fast frame rates on a system
// that has them and at the display's own before it.
TEST_F(ExposureTapPointsTest, TheOtherTwoPointsSpringOutAndFadeInAtTheFastRatesWhereTheSystemHasThem) {
    // The two versions lie on either side of the system that first takes a frame rate range.
    for (const int major : {15, 14}) {
        SCOPED_TRACE(testing::Message() << "system " << major);
        auto profile = *device::DeviceProfile::load("phone-classic");
        profile.systemVersion = device::SystemVersion(major);
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(profile));
        show();
        const gfx::Point p{200, 300};
        // The touch is made by hand because tap() would advance a further second, by which time
        // the 0.7 s group would be over and no animation left to inspect.
        const auto touch = window->touchBegan(p);
        Clock::advance(0.05);
        window->touchEnded(p, touch);
        ASSERT_TRUE(screen->tapToExposeLayers());
        const auto& placed = *screen->tapToExposeLayers();
        ASSERT_EQ(placed.size(), 3u);
        EXPECT_TRUE(placed[0]->isActivated);
        EXPECT_TRUE(placed[0]->animationKeys().empty());
        // System 14 must leave the range at its default value, and the same expectation applies to
        // the group and to both animations inside it.
        const layers::FrameRateRange expectedRates = major >= 15 ? layers::FrameRateRange{80, 120, 120} : layers::FrameRateRange{};
        const gfx::Point targets[] = {{140, 240}, {260, 240}};
        for (std::size_t i = 1; i < 3; ++i) {
            SCOPED_TRACE(i);
            const auto& point = placed[i];
            EXPECT_FALSE(point->isActivated);
            EXPECT_EQ(point->frame().size, (gfx::Size{72, 72}));
            // The front of the sublayer list is the bottom of the stack. Each point is inserted
            // there, pushing the one before it up, so only the last one placed, index 2, is still
            // in front.
            EXPECT_EQ(screen->view()->layer()->sublayers().front() == point, i == 2) << "each goes in at the bottom";
            // The model is already where the point goes.
            expectPoint(point->position(), targets[i - 1]);
            // The model opacity is already 1; the start from 0 exists only in the animation. When
            // the group ends and is removed, the point therefore stays visible.
            EXPECT_EQ(point->opacity(), 1);
            // A single key shows that movement and fade travel together in one group. The key is
            // read back from the layer, so the test does not depend on its name.
            ASSERT_EQ(point->animationKeys().size(), 1u);
            const auto group = std::dynamic_pointer_cast<const layers::AnimationGroup>(
                point->animationForKey(point->animationKeys().front()));
            ASSERT_TRUE(group);
            EXPECT_DOUBLE_EQ(group->duration, 0.7);
            EXPECT_EQ(group->timingFunction, layers::MediaTimingFunction::easeOut());
            EXPECT_EQ(group->preferredFrameRateRange, expectedRates);
            ASSERT_EQ(group->animations.size(), 2u);
            const auto spring = std::dynamic_pointer_cast<const layers::SpringAnimation>(group->animations[0]);
            ASSERT_TRUE(spring);
            EXPECT_EQ(spring->keyPath, "position");
            EXPECT_EQ(spring->fromValue.pointValue(), std::optional<gfx::Point>(p));
            EXPECT_EQ(spring->toValue.pointValue(), std::optional<gfx::Point>(targets[i - 1]));
            EXPECT_EQ(spring->initialVelocity, 0);
            // With stiffness 200 and mass 1, critical damping would be 2·√200 ≈ 28.3. At 15 the
            // ratio is about 0.53, so the point overshoots its place and swings back. After 0.7 s
            // the swing has shrunk by e^(−7.5·0.7), to about half a percent, so the end of the
            // group shows no jump.
            EXPECT_EQ(spring->damping, 15);
            EXPECT_EQ(spring->stiffness, 200);
            EXPECT_EQ(spring->mass, 1);
            EXPECT_EQ(spring->preferredFrameRateRange, expectedRates);
            const auto fade = std::dynamic_pointer_cast<const layers::BasicAnimation>(group->animations[1]);
            ASSERT_TRUE(fade);
            EXPECT_EQ(fade->keyPath, "opacity");
            EXPECT_EQ(fade->fromValue.doubleValue(), 0.0);
            EXPECT_EQ(fade->toValue.doubleValue(), 1.0);
            // The fade is shorter than the group's 0.7 s, so the point is fully opaque while the
            // spring is still settling.
            EXPECT_DOUBLE_EQ(fade->duration, 0.5);
            EXPECT_EQ(fade->preferredFrameRateRange, expectedRates);
        }
        // The animations run out and the screen is let go before the next round configures another
        // system version.
        Clock::advance(1);
        window.reset();
        screen.reset();
    }
}

// Every tap ends in one light tick: with no camera behind the screen (then nothing else happens),
// placing the bracket's points, on points already placed, and outside the bracket mode.
TEST_F(ExposureTapPointsTest, EveryTapTicksOnceWhateverItDoes) {
    // The feedback log is shared and keeps growing, so the test compares counts before and after
    // each tap. The match is on the whole text, so other kinds of feedback are not counted.
    const auto impacts = [] {
        const auto entries = ui::FeedbackLog::shared().descriptions();
        return std::count(entries.begin(), entries.end(), std::string("impact light"));
    };
    show();
    const std::shared_ptr<ExposureScreenVCDelegate> none;
    screen->setDelegate(none);
    auto before = impacts();
    tap({200, 300});
    EXPECT_EQ(impacts() - before, 1) << "no camera";
    EXPECT_FALSE(screen->tapToExposeLayers());
    // The camera object still exists in the fixture; an empty list shows that a screen without a
    // delegate sent it nothing.
    EXPECT_TRUE(camera->metered.empty());

    screen->setDelegate(camera);
    // The same tap means different things in the two rounds: the first places the points, since
    // the tap without a camera placed none, and the second lands on the first of them.
    for (const char* what : {"placing the points", "on the points"}) {
        SCOPED_TRACE(what);
        before = impacts();
        tap({200, 300});
        EXPECT_EQ(impacts() - before, 1);
    }
    // The bracket's points are still on the screen here, so the following tap is aimed at a place
    // away from all three.
    camera->mode = ShootingMode::singleShot;
    before = impacts();
    tap({120, 420});
    EXPECT_EQ(impacts() - before, 1) << "outside the bracket";
}

// A long press on a point meters there again: the point's ring pulses, a selection tick plays, the
// point waits for its slot, and the bias is left alone.
TEST_F(ExposureTapPointsTest, ALongPressOnAPointMetersThereAgain) {
    show();
    tap({200, 300});
    ASSERT_EQ(points().size(), 3u);
    const auto second = (*screen->tapToExposeLayers())[1];
    ASSERT_FALSE(second->isLocking);
    const auto at = second->position();
    // The log is emptied after the placing tap, so only feedback from the press itself is looked
    // at.
    ui::FeedbackLog::shared().clear();
    const auto touch = window->touchBegan(at);
    // The finger is still down when the checks below run: the press takes effect during the hold,
    // not on release.
    Clock::advance(0.6);
    EXPECT_TRUE(second->isLocking);
    EXPECT_TRUE(second->isActivated);
    EXPECT_FALSE(second->isDragging);
    // One request came from placing the points and the second from the press.
    ASSERT_EQ(camera->metered.size(), 2u);
    expectPoint(camera->metered[1], at);
    ASSERT_TRUE(second->touchInLayer);
    EXPECT_FALSE(second->touchInLayer->animationKeys().empty()) << "the ring pulses";
    const auto ticks = ui::FeedbackLog::shared().descriptions();
    EXPECT_NE(std::find(ticks.begin(), ticks.end(), "selection"), ticks.end());
    EXPECT_EQ(std::find(ticks.begin(), ticks.end(), "notification success"), ticks.end()) << "no bias reset";
    window->touchEnded(at, touch);
    Clock::advance(1);
    expectPoint(second->position(), at);
}

// Taking the points away removes all three from the screen and forgets them: the next tap places
// three anew.
TEST_F(ExposureTapPointsTest, RemovedPointsLeaveTheScreenAndTheNextTapPlacesThreeAgain) {
    show();
    tap({200, 300});
    ASSERT_TRUE(screen->tapToExposeLayers());
    // A copy of the list, not a reference: the screen forgets its own list on removal, and the
    // copy keeps the layers alive so their parent can be checked.
    const auto placed = *screen->tapToExposeLayers();
    ASSERT_EQ(placed.size(), 3u);
    // The clock is not advanced before the checks, so this removal has to be immediate, unlike the
    // fade that automatic exposure starts.
    screen->removeTapToExposeLayers();
    EXPECT_FALSE(screen->tapToExposeLayers());
    for (const auto& point : placed) EXPECT_FALSE(point->superlayer());
    EXPECT_TRUE(points().empty());
    tap({200, 300});
    EXPECT_EQ(points().size(), 3u);
}

TEST_F(ExposureTapPointsTest, OutsideTheBracketATapMetersThereAndPlacesNoPoint) {
    camera->mode = ShootingMode::singleShot;
    show();
    const auto before = ui::FeedbackLog::shared().descriptions().size();
    tap({120, 260});
    EXPECT_FALSE(screen->tapToExposeLayers());
    ASSERT_EQ(camera->metered.size(), 1u);
    expectPoint(camera->metered[0], {120, 260});
    EXPECT_GT(ui::FeedbackLog::shared().descriptions().size(), before) << "a light impact";
}

TEST_F(ExposureTapPointsTest, TheCameraLockingAtAPointStoresItsSlotAndAutomaticExposureFadesThePoints) {
    show();
    tap({200, 300});
    ASSERT_EQ(points().size(), 3u);
    // A drag on the third point moves it and asks to meter there.
    const auto from = points()[2];
    const auto touch = window->touchBegan(from);
    // Ten moves of 4 points take the third point from (260, 240) to (260, 280). They last about a
    // sixth of a second, too short to pass for the 0.6 s long press.
    for (int i = 1; i <= 10; ++i) {
        Clock::advance(1.0 / 60);
        window->touchMoved({from.x, from.y + 4 * i}, touch);
    }
    Clock::advance(1.0 / 60);
    window->touchEnded({from.x, from.y + 40}, touch);
    Clock::advance(1);
    expectPoint(points()[2], {from.x, from.y + 40});
    // The whole drag adds a single request, at the place where the finger lifted; the ten moves on
    // the way do not meter.
    ASSERT_EQ(camera->metered.size(), 2u);
    expectPoint(camera->metered[1], {from.x, from.y + 40});

    // The camera locks: the first point still waiting (point 1) gets its slot, then point 3.
    screen->updateControls(capture::ExposureMode::locked);
    screen->updateControls(capture::ExposureMode::locked);
    // Each report of a lock serves one waiting point. Point 1 has waited since it was placed and
    // point 3 since its drag; point 2 never asked to meter, so slot 2 is absent.
    EXPECT_EQ(camera->stored, (std::vector<int>{1, 3}));
    // With no point left waiting, a further lock report must not store anything again.
    screen->updateControls(capture::ExposureMode::locked);
    EXPECT_EQ(camera->stored.size(), 2u);

    // Back to automatic with none waiting: the points fade and go, and the kept values with them.
    screen->updateControls(capture::ExposureMode::continuousAutoExposure);
    EXPECT_EQ(camera->resets, 1);
    // The reset above is expected at once, but the layers leave only when their fade has run, so
    // the clock has to move before looking for them.
    Clock::advance(1);
    EXPECT_FALSE(screen->tapToExposeLayers());
    // The view's layers are counted as well as the screen's list, because a forgotten list could
    // still leave layers showing on the view.
    EXPECT_EQ(std::count_if(screen->view()->layer()->sublayers().begin(), screen->view()->layer()->sublayers().end(),
                            [](const auto& layer) { return std::dynamic_pointer_cast<TapToFocusLayer>(layer) != nullptr; }),
              0);
}

TEST_F(ExposureTapPointsTest, APinchStopsAtTheCamerasLimitWithOneHapticAndRawOrDepthDoNotZoom) {
    camera->mode = ShootingMode::singleShot;
    show();
    // Two fingers start 100 points apart around x = 200, and a scale s puts them at 200 ∓ 50·s:
    // 1.5 gives 125 and 275, a distance of 150. They lift where the last scale left them, so the
    // release adds no zoom of its own.
    const auto pinch = [&](std::vector<double> scales) {
        auto a = window->touchBegan({150, 300});
        auto b = window->touchBegan({250, 300});
        double last = 1;
        for (double s : scales) {
            Clock::advance(1.0 / 60);
            // The fingers' distance follows the scale.
            window->touchMoved({200 - 50 * s, 300}, a);
            window->touchMoved({200 + 50 * s, 300}, b);
            last = s;
        }
        Clock::advance(1.0 / 60);
        window->touchEnded({200 - 50 * last, 300}, a);
        window->touchEnded({200 + 50 * last, 300}, b);
        Clock::advance(1);
    };
    const auto impacts = [] {
        const auto entries = ui::FeedbackLog::shared().descriptions();
        return std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.find("impact light") != std::string::npos; });
    };
    const auto before = impacts();
    // Far past any camera's zoom, back in a little and out again: one haptic.
    pinch({1.5, 3, 6, 12, 20, 18, 24});
    ASSERT_FALSE(camera->zooms.empty());
    // The limit is the smaller of the active format's maximum and 10: a format that reaches 16
    // would stop at 10, one that reaches 6 at 6.
    const double ceiling = std::min(camera->device->activeFormat()->videoMaxZoomFactor(), 10.0);
    EXPECT_LE(*std::max_element(camera->zooms.begin(), camera->zooms.end()), ceiling + 1e-9);
    // Going too far has to ask for the limit itself; dropping the excess request would leave the
    // zoom somewhere short of it.
    EXPECT_DOUBLE_EQ(camera->zooms.back(), ceiling);
    EXPECT_EQ(impacts() - before, 1);
    EXPECT_FALSE(screen->zoomLabel()) << "the read-out goes with the pinch";

    // Two pairs change only the format and two only the mode, so each reason for refusing the zoom
    // is tested by itself. The screen is not rebuilt, so it must ask for both values anew for each
    // pinch.
    for (const auto& [mode, format] : {std::pair{ShootingMode::singleShot, FileFormat::raw},
                                       std::pair{ShootingMode::singleShot, FileFormat::rawPlus},
                                       std::pair{ShootingMode::depth, FileFormat::jpg},
                                       std::pair{ShootingMode::dualPhoto, FileFormat::jpg}}) {
        SCOPED_TRACE(testing::Message() << "mode " << shooting_mode::rawValue(mode) << " format "
                                        << file_format::rawValue(format));
        camera->mode = mode;
        camera->format = format;
        camera->zooms.clear();
        pinch({1.5, 2});
        EXPECT_TRUE(camera->zooms.empty());
    }
}

TEST_F(ExposureTapPointsTest, ATapOnOrAroundTheHistogramButtonOrBelowItDoesNotMeter) {
    camera->mode = ShootingMode::singleShot;
    show();
    ASSERT_TRUE(screen->histogramButton());
    const auto button = screen->histogramButton()->frame();
    const double bottom = screen->view()->bounds().size.height;
    // The first two points lie 6 points outside the button's frame, above and to its left, so they
    // test the margin around it. The third is under the button, 2 points from the bottom edge.
    for (const gfx::Point at : {gfx::Point{button.midX(), button.origin.y - 6}, gfx::Point{button.origin.x - 6, button.midY()},
                                gfx::Point{button.midX(), bottom - 2}}) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        camera->metered.clear();
        tap(at);
        EXPECT_TRUE(camera->metered.empty());
    }
    camera->metered.clear();
    // The counterpart to the loop: 40 points above the button a tap must meter again. Without it,
    // a screen that ignored every touch would pass.
    tap({button.midX(), button.origin.y - 40});
    EXPECT_EQ(camera->metered.size(), 1u) << "clear of the button";

    // None of the screen's recognisers runs alongside another.
    const auto& recognizers = screen->view()->subviews().front()->gestureRecognizers();
    // The exact count keeps the loops below from passing on an empty list. They try every ordered
    // pair, including each recogniser with itself.
    ASSERT_EQ(recognizers.size(), 4u);
    for (const auto& one : recognizers)
        for (const auto& other : recognizers) EXPECT_FALSE(screen->shouldRecognizeSimultaneouslyWith(*one, *other));
}

TEST(OrientationMappingTest, APointTurnsWithTheInterface) {
    using ui::InterfaceOrientation;
    const gfx::Size size{390, 844};
    // The size is the portrait one. Upside down mirrors both axes: 390 − 100 = 290 and 844 − 200 =
    // 644. The landscape cases swap the axes and mirror one: left gives (844 − 200, 100), right
    // gives (200, 390 − 100). An unknown orientation is treated as portrait.
    const struct {
        InterfaceOrientation orientation;
        gfx::Point expected;
    } cases[] = {
        {InterfaceOrientation::portrait, {100, 200}},
        {InterfaceOrientation::unknown, {100, 200}},
        {InterfaceOrientation::portraitUpsideDown, {290, 644}},
        {InterfaceOrientation::landscapeLeft, {644, 100}},
        {InterfaceOrientation::landscapeRight, {200, 290}},
    };
    for (const auto& c : cases) {
        const auto p = orientation_mapping::pointForInterfaceOrientation({100, 200}, size, c.orientation);
        // Exact comparison works because the mapping only swaps and subtracts whole numbers.
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
}

}  // namespace

namespace {

// One screen goes through four rounds, each hiding and showing the histogram again. A round that
// expects no tip leaves just one condition unmet, so the absence can be put down to that
// condition.
TEST_F(ExposureTapPointsTest, TheHistogramTipComesOnceTwoDaysAfterTheFirstLaunch) {
    // A system with tips (the notched phone's), the first launch three days ago.
    ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched")));
    const auto settings = defaults::UserDefaults::standard();
    settings->removeObject("TipShownHistogram");
    // Three days are 259,200 s, beyond the 172,800 s of the two-day wait. The date is stored as
    // text in the form FirstLaunchTimeStamp produces.
    settings->set(foundation::Value(FirstLaunchTimeStamp::text(foundation::Date::now().addingTimeInterval(-3 * 86400))),
                  "FistAppLaunchTimeStamp");
    show();
    // The settings are handed over before the histogram is shown, because that is the step that
    // decides about the tip.
    screen->setSettings(settings);
    screen->showHistogram();
    Clock::advance(1);
    const auto tip = std::dynamic_pointer_cast<ui::TipPopoverViewController>(screen->presentedViewController());
    ASSERT_TRUE(tip);
    // The tip must point at the histogram itself; the cast brings both pointers to the same type
    // for comparison.
    EXPECT_EQ(tip->sourceView(), std::static_pointer_cast<ui::View>(screen->histogramView()));
    EXPECT_EQ(settings->boolValue("TipShownHistogram"), true);
    // The tip has to be gone before the next round, or the later checks for no presented
    // controller would find this one.
    screen->dismiss(false);
    Clock::advance(1);

    // Shown once only.
    screen->hideHistogram();
    Clock::advance(1);
    screen->showHistogram();
    Clock::advance(1);
    EXPECT_FALSE(screen->presentedViewController());

    // Not before two days have passed.
    settings->removeObject("TipShownHistogram");
    // The shown mark was removed just before, so only the age of 86,400 s, one day, can hold the
    // tip back.
    settings->set(foundation::Value(FirstLaunchTimeStamp::text(foundation::Date::now().addingTimeInterval(-86400))),
                  "FistAppLaunchTimeStamp");
    screen->hideHistogram();
    Clock::advance(1);
    screen->showHistogram();
    Clock::advance(1);
    EXPECT_FALSE(screen->presentedViewController());

    // A system without tips shows none, however long ago the first launch was.
    auto older = *device::DeviceProfile::load("phone-notched");
    // Same phone, a first launch three days ago and no shown mark: the system version is the only
    // difference from the round that showed the tip.
    older.systemVersion = device::SystemVersion(16, 4, 0);
    // The screen is already built, so this takes effect only because the version is looked up when
    // the histogram is shown.
    ui::Screen::configure(std::make_shared<device::DeviceProfile>(older));
    settings->removeObject("TipShownHistogram");
    settings->set(foundation::Value(FirstLaunchTimeStamp::text(foundation::Date::now().addingTimeInterval(-3 * 86400))),
                  "FistAppLaunchTimeStamp");
    screen->hideHistogram();
    Clock::advance(1);
    screen->showHistogram();
    Clock::advance(1);
    EXPECT_FALSE(screen->presentedViewController());
    // The mark must be absent, not just false: skipping the tip on this system does not use up its
    // one showing.
    EXPECT_FALSE(settings->object("TipShownHistogram").has_value()) << "the tip is kept for a system that has tips";
    // TearDown does not clear the standard defaults, so the test takes out its own entries to keep
    // later tests from reading them.
    settings->removeObject("FistAppLaunchTimeStamp");
    settings->removeObject("HistogramVisible");
}

}  // namespace
}  // namespace exposure_tap_points_tests
