// The tap mark's phases over virtual time: fade-in, breaths with the focus sound while the camera
// is still scanning, the settling haptic, the fade-out; its shape on each screen; and what happens
// when a new tap or a removal cuts a phase short.
#include "support/CameraScreenHarness.h"
#include "tests/support/MainViewControllerPeer.h"
#include "support/CameraStartup.h"

#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Value.h"
#include "platform/gfx/Path.h"
#include "platform/layers/Animation.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/gfx/Color.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tap_marks_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;

constexpr const char* kFocusSound = "sound FocusTap.aif";
constexpr const char* kSelection = "selection";

std::size_t feedbackCount(const std::string& description) {
    const auto all = ui::FeedbackLog::shared().descriptions();
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), description));
}

class TapMarksTest : public ::testing::Test {
public:
    void SetUp() override {
        harness = std::make_unique<CameraScreenHarness>(loadProfile("phone-notched"));
        harness->buildWithoutAppearing();
        camera = harness->controller();
        // The view set-up that follows the session's configuration sets the screen shown: it runs
        // first, so that it does not replace the screen a test sets in the middle of a tap.
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        dispatch::Clock::advance(0);
        camera->videoDevice = capture::Device::deviceWithUniqueID("back-wide");
        camera->setUpTapFocusShapeLayer();
        mark = MainViewControllerPeer::tapFocusExposeShapeLayer(*camera);
        dispatch::Clock::advance(0);
        ui::FeedbackLog::shared().clear();
    }
    void TearDown() override {
        mark.reset();
        camera.reset();
        harness.reset();
        capture::Device::resetAll();
    }

    // A tap: the mark moves to the point without animation, then is presented.
    void tap(gfx::Point point = {120, 200}) {
        mark->setPosition(point);
        camera->presentTapFocusShape();
    }
    // Runs the clock and lets the device's queue catch up.
    void advance(double seconds) {
        dispatch::Clock::advance(seconds);
        camera->videoDevice->queue()->wait();
        dispatch::Clock::advance(0);
    }
    double shownOpacity() const { return mark->isHidden() ? 0 : mark->presentation()->opacity(); }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<MainViewController> camera;
    std::shared_ptr<layers::ShapeLayer> mark;
};

TEST_F(TapMarksTest, TheRingIsARoundedSquareOnTheFocusScreenAndTheDotHidesOnTheExposureScreens) {
    // Near the box's corner only the rounded square's ring passes; further in, only the circle's.
    const gfx::Point squareOnly{6.5, 6.5}, circleOnly{14.7, 14.7}, centre{48, 48};
    const struct {
        ActivePreviewViewController screen;
        const char* name;
        bool square;
        bool dot;
    } cases[] = {
        {ActivePreviewViewController::focusVC, "focus", true, true},
        {ActivePreviewViewController::defaultVC, "exposure bias", false, false},
        {ActivePreviewViewController::exposureVC, "ISO and duration", false, false},
        {ActivePreviewViewController::whiteBalanceVC, "white balance", false, true},
        {ActivePreviewViewController::none, "none", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camera->activePreviewVC = c.screen;
        tap();
        const gfx::Path& ring = mark->path();
        EXPECT_EQ(ring.bounds(), (gfx::Rect{0, 0, 96, 96}));
        EXPECT_EQ(ring.contains(squareOnly), c.square);
        EXPECT_EQ(ring.contains(circleOnly), !c.square);
        EXPECT_FALSE(ring.contains(centre));
        EXPECT_EQ(MainViewControllerPeer::tapMarks(*camera).tapFocusCrossShapeLayer->isHidden(), !c.dot);
        EXPECT_TRUE(MainViewControllerPeer::tapMarks(*camera).tapFocusCrossShapeLayer->path().contains(centre));
    }
}

TEST_F(TapMarksTest, TheMarksColoursAndItsBreathGoFromOrangeToAmber) {
    const gfx::Color amber = gfx::Color::fromHSB(0.115, 0.867, 1.0, 1.0);
    EXPECT_EQ(mark->frame().size, (gfx::Size{96, 96}));
    EXPECT_EQ(mark->fillColor(), gfx::Color::named("Orange"));
    EXPECT_EQ(mark->strokeColor(), (gfx::Color{0, 0.2667, 0.8667, 1}));
    EXPECT_EQ(mark->fillRule(), gfx::FillRule::evenOdd);
    const auto dot = MainViewControllerPeer::tapMarks(*camera).tapFocusCrossShapeLayer;
    EXPECT_EQ(dot->superlayer(), mark);
    EXPECT_EQ(dot->frame(), mark->bounds());
    EXPECT_EQ(dot->path().bounds(), (gfx::Rect{44, 44, 8, 8}));
    EXPECT_EQ(dot->fillColor(), amber.withAlphaComponent(0.8));

    camera->activePreviewVC = ActivePreviewViewController::focusVC;
    tap();
    const auto fadeIn = std::dynamic_pointer_cast<const layers::BasicAnimation>(mark->animationForKey("opacity"));
    ASSERT_TRUE(fadeIn);
    EXPECT_DOUBLE_EQ(fadeIn->duration, 0.5);
    EXPECT_EQ(fadeIn->timingFunction, layers::MediaTimingFunction::easeOut());
    advance(0.55);
    const auto keys = mark->animationKeys();
    std::shared_ptr<const layers::AnimationGroup> breath;
    for (const auto& key : keys)
        if (const auto group = std::dynamic_pointer_cast<const layers::AnimationGroup>(mark->animationForKey(key))) breath = group;
    ASSERT_TRUE(breath);
    EXPECT_EQ(breath->value("id").stringValue(), "animateTapFocusShapeActivity");
    EXPECT_DOUBLE_EQ(breath->duration, 0.5);
    EXPECT_TRUE(breath->autoreverses);
    EXPECT_DOUBLE_EQ(breath->repeatCount, 1);
    EXPECT_EQ(breath->timingFunction, layers::MediaTimingFunction::easeInEaseOut());
    ASSERT_EQ(breath->animations.size(), 3u);
    const auto member = [&](std::size_t i) { return std::dynamic_pointer_cast<const layers::BasicAnimation>(breath->animations[i]); };
    // The square's corners draw in from 20 to 10 (18 to 8 inside).
    EXPECT_EQ(member(0)->keyPath, "path");
    EXPECT_EQ(member(0)->toValue, layers::AnimationValue(MainViewController::tapFocusShapeActivityPath(
                                      ActivePreviewViewController::focusVC, {0, 0, 96, 96})));
    EXPECT_EQ(member(1)->keyPath, "fillColor");
    EXPECT_EQ(member(1)->fromValue, layers::AnimationValue(amber));
    EXPECT_EQ(member(1)->toValue, layers::AnimationValue(amber.withAlphaComponent(0.5)));
    EXPECT_EQ(member(2)->keyPath, "shadowRadius");
    EXPECT_EQ(member(2)->fromValue, layers::AnimationValue(0.0));
    EXPECT_EQ(member(2)->toValue, layers::AnimationValue(1.0));

    camera->removeTapFocusShape();
    const auto fadeOut = std::dynamic_pointer_cast<const layers::BasicAnimation>(mark->animationForKey("opacity"));
    ASSERT_TRUE(fadeOut);
    EXPECT_DOUBLE_EQ(fadeOut->duration, 0.3);
    EXPECT_EQ(fadeOut->timingFunction, layers::MediaTimingFunction::easeIn());
    advance(0.35);
    // Removing a hidden mark only clears its animations.
    camera->removeTapFocusShape();
    EXPECT_FALSE(mark->hasAnimations());
    EXPECT_TRUE(mark->isHidden());
}

TEST_F(TapMarksTest, OneTapFadesInBreathesOnceWithTheSoundAndSettlesWithAHaptic) {
    camera->activePreviewVC = ActivePreviewViewController::focusVC;
    ASSERT_TRUE(mark->isHidden());
    tap({120, 200});
    EXPECT_FALSE(mark->isHidden());
    EXPECT_EQ(mark->position(), (gfx::Point{120, 200}));
    EXPECT_LT(shownOpacity(), 0.01);

    advance(0.25);
    EXPECT_GT(shownOpacity(), 0.3);
    EXPECT_EQ(feedbackCount(kFocusSound), 0u);

    // The fade-in's end starts the breath, whose start plays the sound.
    advance(0.3);
    EXPECT_EQ(feedbackCount(kFocusSound), 1u);
    EXPECT_DOUBLE_EQ(shownOpacity(), 1);
    EXPECT_DOUBLE_EQ(mark->lineWidth(), 0.05);
    // Mid-breath the corners of the focus screen's square draw in towards the activity shape.
    advance(0.4);
    EXPECT_NE(std::static_pointer_cast<layers::ShapeLayer>(mark->presentation())->path(), mark->path());
    EXPECT_EQ(feedbackCount(kSelection), 0u);

    // The camera does not scan (continuous focus, settled): one breath, then the haptic.
    advance(0.65);
    EXPECT_EQ(feedbackCount(kSelection), 1u);
    EXPECT_DOUBLE_EQ(mark->lineWidth(), 0);
    EXPECT_DOUBLE_EQ(mark->shadowRadius(), 0);
    EXPECT_DOUBLE_EQ(mark->shadowOpacity(), 0);
    advance(3);
    EXPECT_EQ(feedbackCount(kFocusSound), 1u);
    EXPECT_EQ(feedbackCount(kSelection), 1u);
    EXPECT_DOUBLE_EQ(shownOpacity(), 1) << "a settled mark stays";

    camera->removeTapFocusShape();
    advance(0.15);
    EXPECT_GT(shownOpacity(), 0);
    EXPECT_LT(shownOpacity(), 1);
    advance(0.2);
    EXPECT_TRUE(mark->isHidden());
}

TEST_F(TapMarksTest, OnlyAStoredFalseSilencesTheFocusSound) {
    const struct {
        const char* name;
        std::optional<foundation::Value> stored;
        bool sound;
    } cases[] = {
        {"absent", std::nullopt, true},
        {"true", foundation::Value(true), true},
        {"false", foundation::Value(false), false},
        {"zero", foundation::Value(0), true},
        {"a string", foundation::Value("false"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored)
            camera->settings->set(*c.stored, "settingTapToFocus");
        else
            camera->settings->removeObject("settingTapToFocus");
        ui::FeedbackLog::shared().clear();
        tap();
        advance(2);
        EXPECT_EQ(feedbackCount(kFocusSound), c.sound ? 1u : 0u);
        EXPECT_EQ(feedbackCount(kSelection), 1u) << "the haptic is not the sound's setting";
    }
}

TEST_F(TapMarksTest, ThePhasesOfAnInterruptedMarkLeaveTheNewestAlone) {
    struct Case {
        const char* name;
        std::function<void(TapMarksTest&)> steps;
        std::size_t sounds, haptics;
        bool hidden;
    };
    const std::vector<Case> cases = {
        // The interrupted breath ends unfinished and does nothing; the new mark runs its course.
        {"a second tap while breathing", [](TapMarksTest& t) { t.tap(); t.advance(0.9); t.tap({50, 60}); }, 2, 1, false},
        // Its breath starts all the same; the fade-out hides the mark.
        {"a removal during the fade-in", [](TapMarksTest& t) { t.tap(); t.advance(0.2); t.camera->removeTapFocusShape(); }, 1, 1, true},
        // The cut-short fade-out of the earlier mark does not hide the new one.
        {"a tap during the fade-out",
         [](TapMarksTest& t) { t.tap(); t.advance(2); t.camera->removeTapFocusShape(); t.advance(0.1); t.tap(); },
         2, 2, false},
        {"a removal of a hidden mark", [](TapMarksTest& t) { t.camera->removeTapFocusShape(); }, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->removeTapFocusShape();
        advance(1);
        ui::FeedbackLog::shared().clear();
        c.steps(*this);
        advance(5);
        EXPECT_EQ(feedbackCount(kFocusSound), c.sounds);
        EXPECT_EQ(feedbackCount(kSelection), c.haptics);
        EXPECT_EQ(mark->isHidden(), c.hidden);
        if (!c.hidden) {
            EXPECT_DOUBLE_EQ(shownOpacity(), 1);
        }
    }
}

TEST_F(TapMarksTest, TheMarkKeepsBreathingWhileTheCameraScansInAutoFocus) {
    const auto device = camera->videoDevice;
    tap();
    advance(0.5);  // the first breath begins
    ASSERT_EQ(feedbackCount(kFocusSound), 1u);
    // Just before the breath ends, the lens is sent off and the camera asked to focus once: it is
    // still scanning when the breath ends.
    advance(0.6);
    ASSERT_TRUE(device->lockForConfiguration());
    ASSERT_TRUE(device->setFocusModeLocked(device->lensPosition() > 0.5f ? 0.0f : 1.0f));
    device->unlockForConfiguration();
    advance(0.25);
    ASSERT_TRUE(device->lockForConfiguration());
    ASSERT_TRUE(device->setFocusMode(capture::FocusMode::autoFocus));
    device->unlockForConfiguration();
    advance(0.1);
    ASSERT_TRUE(device->isAdjustingFocus());
    ASSERT_EQ(device->focusMode(), capture::FocusMode::autoFocus);
    advance(0.1);
    EXPECT_EQ(feedbackCount(kFocusSound), 2u) << "a second breath, with its own sound";
    EXPECT_EQ(feedbackCount(kSelection), 0u);

    // Focus has settled (and locked) before the second breath ends: the haptic follows it.
    advance(1.0);
    EXPECT_EQ(device->focusMode(), capture::FocusMode::locked);
    EXPECT_EQ(feedbackCount(kFocusSound), 2u);
    EXPECT_EQ(feedbackCount(kSelection), 1u);
}

// The mark as the camera screen shows it, over the live preview: an orange ring 96 points across
// round the tapped point, a rounded square with the centre dot on the focus screen. The pictures
// are kept for looking at.
TEST(TapMarkPictureTest, TheSettledMarkShowsRoundTheTappedPoint) {
    const struct {
        ActivePreviewViewController screen;
        const char* name;
        bool dot;
    } cases[] = {{ActivePreviewViewController::defaultVC, "tap-mark-exposure", false},
                 {ActivePreviewViewController::focusVC, "tap-mark-focus", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CameraScreenHarness screen(loadProfile("phone-notched"));
        const auto controller = std::make_shared<MainViewController>();
        const auto window = testing_support::startCamera(controller);
        controller->activePreviewVC = c.screen;
        const gfx::Point point{120, 200};
        MainViewControllerPeer::tapFocusExposeShapeLayer(*controller)->setPosition(point);
        controller->presentTapFocusShape();
        dispatch::Clock::advance(2);
        const gfx::Bitmap picture = window->snapshot();
        const std::filesystem::path folder = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "tap-marks";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(picture.writePNG(folder / (std::string(c.name) + ".png")));

        const gfx::Point centre = controller->previewContainerView->convertPointTo(point, nullptr);
        const double scale = ui::Screen::main()->scale();
        const auto at = [&](double dx, double dy) {
            return picture.pixel(static_cast<int>((centre.x + dx) * scale), static_cast<int>((centre.y + dy) * scale));
        };
        const auto amber = [](const gfx::RGBA8& p) { return p.r > 200 && p.g > 120 && p.b < 110; };
        // On the ring, left, right, above and below; inside it the preview.
        for (const gfx::Point& on : {gfx::Point{47, 0}, gfx::Point{-47, 0}, gfx::Point{0, 47}, gfx::Point{0, -47}})
            EXPECT_TRUE(amber(at(on.x, on.y))) << on.x << ", " << on.y;
        EXPECT_FALSE(amber(at(30, 0)));
        EXPECT_FALSE(amber(at(52, 0)));
        EXPECT_EQ(amber(at(0, 0)), c.dot);
        testing_support::drainCameraQueues(*controller);
    }
    capture::Device::resetAll();
}

}  // namespace
}  // namespace tap_marks_tests
