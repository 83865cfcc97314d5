// The focus screen on its own, in a window, against a camera controller that writes down what it
// is asked: where the column, the ruler, the read-out and the buttons sit on each kind of device,
// the read-out's fonts by text size, the near/far read-out that turns only when an end is crossed,
// the slow fine drag far right, the rubber band past an end and the snap back, the crown's step,
// the long press's pulse, and the "highlight" trace of a button lit up.
#include "manual_screens/FocusScreenVC.h"

#include "common/SettingsKey.h"
#include "camera_screen/PreviewScreenButton.h"
#include "manual_screens/FocusRulerBar.h"
#include "manual_screens/PostLabelLayer.h"
#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/gfx/Font.h"
#include "platform/layers/Animation.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/GradientLayer.h"
#include "platform/layers/Layer.h"
#include "platform/layers/TextLayer.h"
#include "platform/layers/SpringAnimation.h"
#include "platform/layers/Transition.h"
#include "platform/ui/Application.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/UserActivity.h"
#include "platform/ui/Window.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tests/support/LogCapture.h"
#include "tests/manual_screens/support/SurfaceRecognisers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace focus_screen_tests {
namespace {

using dispatch::Clock;

class Camera : public FocusScreenVCDelegate {
public:
    void setFocusPeakingPreview(bool on) override { calls.push_back(on ? "peaking on" : "peaking off"); }
    void hideMagnifier(bool keepClosed) override { calls.push_back(keepClosed ? "magnifier forgotten" : "magnifier hidden"); }
    void focusScreenLockDevice() override { calls.push_back("lock"); }
    void setLensPosition(double lens) override {
        calls.push_back("lens");
        lastLens = lens;
    }
    void focusScreenUnlockDevice() override { calls.push_back("unlock"); }
    void lockFocusAtNearest() override { calls.push_back("nearest"); }
    void lockFocusAtFarthest() override { calls.push_back("farthest"); }
    void setContinuousAutoFocus() override { calls.push_back("continuous"); }
    void lockFocus() override { calls.push_back("lock focus"); }
    void resetFocus() override { calls.push_back("reset"); }
    void focusScreenTapToFocus(gfx::Point) override { calls.push_back("tap"); }
    void focusScreenCrownDidHitEdge() override { calls.push_back("edge"); }
    void focusScreenZoomBegan() override {}
    void focusScreenSetZoomFactor(double) override {}
    void focusScreenZoomEnded() override {}
    void showMagnifier() override { calls.push_back("magnifier"); }
    void cancelSubjectTracking() override { calls.push_back("cancel tracking"); }
    void configureFocusScreenControls(FocusScreenVC&) override { calls.push_back("configure"); }
    void showManualFocusUnsupportedAlert(const std::string&) override {}
    std::shared_ptr<capture::Device> screensVideoDevice() override { return device; }
    std::shared_ptr<ControlStripView> screensControlStrip() override { return nullptr; }
    bool screensMagnifierShouldShow() override { return false; }
    FileFormat screensFileFormatNumber() override { return FileFormat::jpg; }
    ShootingMode screensShootingModeNumber() override { return ShootingMode::singleShot; }

    int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
    std::shared_ptr<capture::Device> device;
    std::vector<std::string> calls;
    double lastLens = -1;
};

class FocusScreenTest : public ::testing::Test {
protected:
    void SetUp() override { start("phone-classic"); }
    void TearDown() override {
        window.reset();
        screen.reset();
        ui::Application::resetShared();
        ui::Screen::configure(nullptr);
        ui::Screen::reset();
        capture::Device::resetAll();
        defaults::UserDefaults::standard()->removeObject(settings_key::focusLockedModeNumber.key);
    }

    void start(const std::string& profile, const std::function<void(device::DeviceProfile&)>& tweak = {}) {
        window.reset();
        screen.reset();
        ui::Application::resetShared();
        ui::Screen::reset();
        capture::Device::resetAll();
        auto loaded = std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load(profile));
        if (tweak) tweak(*loaded);
        ui::Screen::configure(loaded);
        defaults::UserDefaults::standard()->removeObject(settings_key::focusLockedModeNumber.key);
        camera->device = capture::Device::deviceWithUniqueID("back-wide");
        screen = std::make_shared<FocusScreenVC>(ui::Screen::profile()->hasNotch);
        screen->setDelegate(camera);
        window = ui::Window::make();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        Clock::advance(1);
    }

    // The read-out's container inside the column, holding the indicator, the number and the post
    // label in that order.
    std::shared_ptr<layers::Layer> labelContainer() const {
        for (const auto& layer : screen->adjusterContainerView()->layer()->sublayers())
            if (layer != screen->adjusterView()->layer()) return layer;
        return nullptr;
    }
    std::shared_ptr<layers::TextLayer> mainLabel() const {
        return std::dynamic_pointer_cast<layers::TextLayer>(labelContainer()->sublayers().at(1));
    }
    std::shared_ptr<PostLabelLayer> postLabel() const {
        return std::dynamic_pointer_cast<PostLabelLayer>(labelContainer()->sublayers().at(2));
    }
    // The transitions on the post label, as "subtype duration" (tenths of a second).
    std::vector<std::string> postTransitions() const {
        std::vector<std::string> seen;
        for (const auto& key : postLabel()->animationKeys()) {
            const auto transition = std::dynamic_pointer_cast<const layers::Transition>(postLabel()->animationForKey(key));
            if (!transition) continue;
            EXPECT_EQ(transition->type, "cube");
            seen.push_back(transition->subtype + " " + std::to_string(static_cast<int>(std::lround(transition->duration * 10))));
        }
        return seen;
    }

    // A finger moved through the points in steps of 1/60 s, held still, then lifted.
    void drag(std::vector<gfx::Point> path) {
        const auto touch = window->touchBegan(path.front());
        for (std::size_t i = 1; i < path.size(); ++i) {
            Clock::advance(1.0 / 60);
            window->touchMoved(path[i], touch);
        }
        Clock::advance(0.3);
        window->touchMoved(path.back(), touch);
        Clock::advance(1.0 / 60);
        window->touchEnded(path.back(), touch);
    }
    static std::vector<gfx::Point> line(gfx::Point from, gfx::Point to, int steps) {
        std::vector<gfx::Point> points;
        for (int i = 0; i <= steps; ++i)
            points.push_back({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        return points;
    }

    std::shared_ptr<Camera> camera = std::make_shared<Camera>();
    std::shared_ptr<FocusScreenVC> screen;
    std::shared_ptr<ui::Window> window;
};

void expectRect(const gfx::Rect& actual, const gfx::Rect& expected) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-6);
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-6);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-6);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-6);
}

// How the screen is built: the clipping root without safe-area margins, the clear touch surface
// carrying the four recognisers with their settings, the unclipped clear column, the read-out at
// the screen's scale, the side buttons resting unlit; and the line it writes as it goes.
TEST_F(FocusScreenTest, TheScreenIsBuiltAsItsPartsAskAndSaysWhenItGoes) {
    const auto root = screen->view();
    EXPECT_TRUE(root->clipsToBounds());
    EXPECT_FALSE(root->insetsLayoutMarginsFromSafeArea());
    const auto clear = [](const std::shared_ptr<ui::View>& view) {
        return view->backgroundColor().value_or(gfx::Color::fromWhite(0, 0)).alpha() == 0;
    };
    const auto column = screen->adjusterContainerView();
    EXPECT_FALSE(column->clipsToBounds());
    EXPECT_TRUE(clear(column));
    const double scale = ui::Screen::main()->scale();
    EXPECT_EQ(mainLabel()->alignmentMode(), layers::TextLayerAlignment::left);
    EXPECT_DOUBLE_EQ(mainLabel()->contentsScale(), scale);
    EXPECT_DOUBLE_EQ(postLabel()->contentsScale(), scale);
    for (const auto& button : {screen->lockUnlockButton(), screen->focusPeakingButton(), screen->magnifierButton()}) {
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->isHighlighted);
    }

    const auto surface = screen->panGesture()->view();
    ASSERT_TRUE(surface);
    EXPECT_NE(surface, root);
    EXPECT_TRUE(clear(surface));
    ASSERT_NO_FATAL_FAILURE(testing_support::expectSurfaceRecognisers(
        *surface, std::dynamic_pointer_cast<ui::GestureRecognizerDelegate>(screen), [](const auto& recogniser) {
            if (const auto t = std::dynamic_pointer_cast<ui::TapGestureRecognizer>(recogniser)) {
                EXPECT_EQ(t->numberOfTapsRequired(), 1);
                EXPECT_EQ(t->numberOfTouchesRequired(), 1);
            } else if (const auto pan = std::dynamic_pointer_cast<ui::PanGestureRecognizer>(recogniser)) {
                EXPECT_EQ(pan->minimumNumberOfTouches(), 1);
            } else if (const auto press = std::dynamic_pointer_cast<ui::LongPressGestureRecognizer>(recogniser)) {
                EXPECT_EQ(press->numberOfTouchesRequired(), 1);
            } else {
                EXPECT_TRUE(std::dynamic_pointer_cast<ui::PinchGestureRecognizer>(recogniser));
            }
        }));

    testsupport::LogCapture::begin();
    window.reset();
    screen.reset();
    EXPECT_NE(testsupport::LogCapture::end().find("Focus De init Called\n"), std::string::npos);
}

// Without its camera controller the screen still takes presses and its timers still run; the
// camera hears nothing. Taken out of its window, a magnifier or peaking step queued for later
// does nothing either.
TEST_F(FocusScreenTest, WithoutItsCameraOrItsWindowTheScreenAsksNothing) {
    camera->calls.clear();
    window->setRootViewController(nullptr);
    screen->previewScreenButtonPressed(PreviewButtonType::focusPeakingButton);
    Clock::advance(0.6);
    screen->previewScreenButtonPressed(PreviewButtonType::focusMagnifierButton);
    Clock::advance(0.6);
    EXPECT_EQ(camera->count("magnifier"), 0) << "the magnifier's delayed start finds no window";
    EXPECT_FALSE(screen->isMagnifierPresent());
    defaults::UserDefaults::standard()->removeObject(settings_key::focusPeakingViewVisible.key);

    start("phone-classic");
    const auto calls = camera->calls.size();
    screen->setDelegate({});
    for (const auto kind : {PreviewButtonType::focusNearButton, PreviewButtonType::focusFarButton, PreviewButtonType::focusAutoButton,
                            PreviewButtonType::focusPeakingButton, PreviewButtonType::focusMagnifierButton}) {
        screen->previewScreenButtonPressed(kind);
        Clock::advance(0.6);
    }
    EXPECT_EQ(camera->calls.size(), calls);
    defaults::UserDefaults::standard()->removeObject(settings_key::focusPeakingViewVisible.key);
}

TEST_F(FocusScreenTest, TheColumnRulerReadOutAndButtonsSitWhereTheDeviceSays) {
    struct Case {
        const char* profile;
        double column;      // S: the column's height, the ruler twice as long
        double inset;       // the column's left edge
        bool ownButtons;    // no notch: the screen's own buttons
        bool phone;
    } cases[] = {{"phone-classic", 314, 8, true, true}, {"phone-notched", 290, 8, false, true}, {"tablet", 400, 20, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        start(c.profile);
        const auto b = screen->view()->bounds();
        const double s = c.column;
        EXPECT_EQ(screen->adjusterView()->frame().size.width, 10);
        EXPECT_EQ(screen->adjusterView()->frame().size.height, 2 * s);
        expectRect(screen->adjusterContainerView()->frame(), {c.inset, (b.size.height - s) / 2, 8, s});
        const auto mask = std::dynamic_pointer_cast<layers::GradientLayer>(screen->adjusterContainerView()->layer()->mask());
        ASSERT_TRUE(mask);
        expectRect(mask->frame(), {0, 0, 80, s});
        EXPECT_EQ(mask->locations(), (std::vector<double>{0, 0.2, 0.8, 1}));
        ASSERT_EQ(mask->colors().size(), 4u);
        EXPECT_EQ(mask->colors()[0].alpha(), 0);
        EXPECT_EQ(mask->colors()[1].alpha(), 1);
        expectRect(labelContainer()->frame(), {11, (s - 48) / 2, 60, 48});
        const auto indicator = labelContainer()->sublayers().at(0);
        expectRect(indicator->frame(), {-11, 23, 8, 2});
        EXPECT_EQ(indicator->borderWidth(), 0.4);
        // Default text size: the number at y 15, the post label at y 32.
        expectRect(mainLabel()->frame(), c.phone ? gfx::Rect{2, 15, 60, 18} : gfx::Rect{4, 15, 56, 18});
        expectRect(postLabel()->frame(), c.phone ? gfx::Rect{2, 32, 60, 14} : gfx::Rect{0, 32, 60, 14});

        EXPECT_EQ(screen->lockUnlockButton() != nullptr, c.ownButtons);
        if (!c.ownButtons) continue;
        const auto lock = screen->lockUnlockButton()->frame();
        const auto peaking = screen->focusPeakingButton()->frame();
        const auto magnifier = screen->magnifierButton()->frame();
        const auto pair = screen->centerStackView()->frame();
        if (c.phone) {
            expectRect(lock, {b.maxX() - 44, b.maxY() - 44, 40, 40});
            expectRect(peaking, {lock.minX(), lock.minY() - 48, 40, 40});
            expectRect(magnifier, {lock.minX(), peaking.minY() - 48, 40, 40});
            EXPECT_NEAR(pair.midX(), b.midX(), 1e-6);
            EXPECT_NEAR(pair.maxY(), b.maxY() - 4, 1e-6);
        } else {
            expectRect(lock, {20, b.maxY() - 60, 40, 40});
            expectRect(peaking, {20, 20, 40, 40});
            expectRect(magnifier, {80, 20, 40, 40});
            EXPECT_NEAR(pair.minX(), lock.maxX() + 20, 1e-6);
            EXPECT_NEAR(pair.maxY(), b.maxY() - 20, 1e-6);
        }
        // Near and far side by side, 50 x 40 each, 1 pt apart, near first.
        ASSERT_EQ(screen->centerStackView()->arrangedSubviews().size(), 2u);
        EXPECT_EQ(screen->centerStackView()->arrangedSubviews()[0], screen->focusNearButton());
        expectRect(screen->focusNearButton()->frame(), {0, 0, 50, 40});
        expectRect(screen->focusFarButton()->frame(), {51, 0, 50, 40});
    }
}

TEST_F(FocusScreenTest, TextSizesAboveExtraLargeTakeLargerFontsAndRaiseTheLabels) {
    struct Case {
        ui::ContentSizeCategory category;
        double mainSize, postSize, mainY, postY;
    } cases[] = {
        {ui::ContentSizeCategory::extraExtraLarge, 18, 14, 13, 31},
        {ui::ContentSizeCategory::large, 16, 12, 15, 32},
        {ui::ContentSizeCategory::extraLarge, 16, 12, 15, 32},
        {ui::ContentSizeCategory::accessibilityLarge, 18, 14, 13, 31},
        {ui::ContentSizeCategory::small, 16, 12, 15, 32},
    };
    screen->updateLensPositionIndicator(0.5f, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.category));
        ui::Screen::main()->setPreferredContentSizeCategory(c.category);
        window->layoutIfNeeded();
        Clock::advance(0.1);
        const auto text = mainLabel()->attributedString();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->string(), "0.50");
        const auto attributes = text->attributesAt(0);
        ASSERT_TRUE(attributes.font);
        EXPECT_EQ(attributes.font->pointSize(), c.mainSize);
        EXPECT_EQ(attributes.kern, -0.8);
        EXPECT_EQ(attributes.strokeWidth, -0.8);
        ASSERT_TRUE(postLabel()->postLabelAttributes.font);
        EXPECT_EQ(postLabel()->postLabelAttributes.font->pointSize(), c.postSize);
        EXPECT_EQ(postLabel()->postLabelAttributes.strokeWidth, -0.5);
        EXPECT_EQ(postLabel()->postLabelAttributes.baselineOffset, 0.4);
        EXPECT_EQ(mainLabel()->frame().minY(), c.mainY);
        EXPECT_EQ(postLabel()->frame().minY(), c.postY);
    }
}

TEST_F(FocusScreenTest, ThePostLabelTurnsOnlyWhenCrossingAnEnd) {
    // The classic phone's wide camera focuses no nearer than 100 mm.
    ASSERT_EQ(camera->device->minimumFocusDistance(), 100);
    // Drawn at the screen's own sharpness.
    EXPECT_DOUBLE_EQ(postLabel()->contentsScale(), ui::Screen::main()->scale());
    screen->updateLensPositionIndicator(0.5f, false);
    for (const auto& key : postLabel()->animationKeys()) postLabel()->removeAnimation(key);
    struct Step {
        float lens;
        int imageType;
        std::vector<std::string> transition;  // the one this step adds, if any
    } steps[] = {
        {0.004f, 1, {"fromBottom 3"}},
        {0.001f, 1, {}},
        {0.3f, 0, {"fromTop 2"}},
        {0.6f, 0, {}},
        {0.996f, 2, {"fromBottom 3"}},
        {1.0f, 2, {}},
        {0.995f, 0, {"fromTop 2"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.lens);
        screen->updateLabels(step.lens, true);
        EXPECT_EQ(postLabel()->imageType, step.imageType);
        EXPECT_EQ(postTransitions(), step.transition);
        for (const auto& key : postLabel()->animationKeys()) postLabel()->removeAnimation(key);
    }
    screen->updateLabels(0.001f, true);
    // 100 mm reads "10 cm", the number and its unit held together.
    EXPECT_EQ(postLabel()->labelText, "10\u00a0cm");

    // The labels brought up to date without animation: the state changes, no transition is added.
    for (const auto& key : postLabel()->animationKeys()) postLabel()->removeAnimation(key);
    screen->updateLabels(1.0f, false);
    EXPECT_EQ(postLabel()->imageType, 2);
    screen->updateLabels(0.5f, false);
    EXPECT_EQ(postLabel()->imageType, 0);
    EXPECT_TRUE(postTransitions().empty());
    screen->updateLensPositionIndicator(0.5f, false);
    EXPECT_EQ(mainLabel()->attributedString()->string(), "0.50");

    // A system before 15 shows nothing at the near end: the label goes back to plain, without a turn.
    {
        start("phone-classic", [](device::DeviceProfile& profile) { profile.systemVersion.major = 14; });
        screen->updateLabels(1.0f, false);
        ASSERT_EQ(postLabel()->imageType, 2);
        for (const auto& key : postLabel()->animationKeys()) postLabel()->removeAnimation(key);
        screen->updateLabels(0.001f, true);
        EXPECT_EQ(postLabel()->imageType, 0);
        EXPECT_TRUE(postTransitions().empty());
    }
}

// A drag swells the column (nudged a point right), moves the read-out and the indicator out and
// widens the indicator to 12; the release shrinks it all back on a spring of 0.7 s, and the side
// buttons return 0.75 s after the release. From system 17 the swell is 1.15 and the spring
// bounces by half; before, 1.1 with damping 0.7 and a fast start.
TEST_F(FocusScreenTest, ADragSwellsTheColumnAndItsReleaseShrinksItAndBringsTheButtonsBack) {
    const struct {
        int major;
        double swell, ratio, velocity;
    } cases[] = {{15, 1.1, 0.7, 20}, {17, 1.15, 0.5, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.major);
        start("phone-classic", [&](device::DeviceProfile& profile) { profile.systemVersion.major = c.major; });
        const auto column = screen->adjusterContainerView();
        const auto readOut = labelContainer();
        const auto indicator = readOut->sublayers().at(0);
        const auto lock = screen->lockUnlockButton();
        screen->updateLensPositionIndicator(0.5f, false);
        const auto touch = window->touchBegan({150, 300});
        for (int i = 1; i <= 30; ++i) {
            Clock::advance(1.0 / 60);
            window->touchMoved({150, 300.0 + i}, touch);
        }
        Clock::advance(1);
        EXPECT_EQ(column->transform(),
                  gfx::AffineTransform::scaling(c.swell, c.swell).concatenating(gfx::AffineTransform::translation(1, 0)));
        EXPECT_EQ(readOut->transform(), layers::Transform3D::translation(2, 0, 0));
        EXPECT_EQ(indicator->transform(), layers::Transform3D::translation(-2, 0, 0));
        EXPECT_EQ(indicator->bounds(), (gfx::Rect{0, 0, 12, 2}));
        EXPECT_NE(lock->transform(), gfx::AffineTransform::identity()) << "the side buttons give way";

        window->touchEnded({150, 330}, touch);
        std::shared_ptr<const layers::SpringAnimation> shrink;
        for (const auto& key : column->layer()->animationKeys())
            if (auto spring = std::dynamic_pointer_cast<const layers::SpringAnimation>(column->layer()->animationForKey(key)))
                shrink = spring;
        ASSERT_TRUE(shrink);
        EXPECT_NEAR(shrink->damping / (2 * std::sqrt(shrink->stiffness * shrink->mass)), c.ratio, 1e-9);
        EXPECT_DOUBLE_EQ(shrink->initialVelocity, c.velocity);
        Clock::advance(0.7);
        EXPECT_NE(lock->transform(), gfx::AffineTransform::identity()) << "not yet";
        Clock::advance(0.35);
        EXPECT_EQ(column->transform(), gfx::AffineTransform::identity());
        EXPECT_EQ(readOut->transform(), layers::Transform3D::identity());
        EXPECT_EQ(indicator->bounds(), (gfx::Rect{0, 0, 8, 2}));
        EXPECT_FALSE(lock->isHidden());
        EXPECT_EQ(lock->transform(), gfx::AffineTransform::identity()) << "back 0.75 s after the release";
    }
}

TEST_F(FocusScreenTest, FarRightTheDragSlowsAndPastAnEndTheRulerHoldsAtTheSquareRootThenSnapsBack) {
    const double h = screen->adjusterContainerView()->bounds().size.height;
    const double high = 1.5 * h, low = -0.5 * h;

    // 100 pt right of where the finger came down, a 40 pt move down moves the ruler a quarter.
    screen->updateLensPositionIndicator(0.5f, false);
    const double before = screen->adjusterView()->center().y;
    auto path = line({150, 300}, {250, 300}, 20);
    double moved = 0;
    {
        const auto touch = window->touchBegan(path.front());
        for (std::size_t i = 1; i < path.size(); ++i) {
            Clock::advance(1.0 / 60);
            window->touchMoved(path[i], touch);
        }
        EXPECT_EQ(screen->adjusterView()->center().y, before) << "a sideways move leaves the ruler";
        for (int i = 1; i <= 8; ++i) {
            Clock::advance(1.0 / 60);
            window->touchMoved({250, 300.0 + 5 * i}, touch);
        }
        moved = screen->adjusterView()->center().y - before;
        Clock::advance(0.3);
        window->touchMoved({250, 340}, touch);
        window->touchEnded({250, 340}, touch);
        Clock::advance(1);
    }
    EXPECT_NEAR(moved, 10, 1e-6);

    // A finger 100 pt past an end holds the ruler 10 pt past it; let go slowly, it springs back to
    // the end, and the device is left at that end before it is unlocked.
    struct Case {
        float lens;
        double direction, end;
        float endLens;
    } cases[] = {{1.0f, 1, high, 1.0f}, {0.0f, -1, low, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lens);
        screen->updateLensPositionIndicator(c.lens, false);
        camera->calls.clear();
        const auto touch = window->touchBegan({150, 400});
        // The pan begins 10 pt out; the ruler follows from there.
        for (int i = 1; i <= 110; ++i) {
            Clock::advance(1.0 / 120);
            window->touchMoved({150, 400 + c.direction * i}, touch);
        }
        EXPECT_NEAR(screen->adjusterView()->center().y, c.end + c.direction * 10, 0.05);
        Clock::advance(0.3);
        window->touchMoved({150, 400 + c.direction * 110}, touch);
        window->touchEnded({150, 400 + c.direction * 110}, touch);
        EXPECT_EQ(screen->adjusterView()->center().y, c.end);
        Clock::advance(1);
        EXPECT_EQ(screen->manualFocusDistance(), c.endLens);
        EXPECT_EQ(camera->count("lock"), 1);
        EXPECT_EQ(camera->count("unlock"), 1);
        ASSERT_GE(camera->calls.size(), 3u);
        EXPECT_EQ(camera->calls.back(), "unlock");
        EXPECT_EQ(camera->lastLens, c.endLens);
        EXPECT_FALSE(screen->listenToScroll());
    }
}

// A release faster than 100 pt/s carries the ruler on by 0.3 s of its speed, clamped to the ends:
// the lens follows it while it glides, the drag's lock is held until it lands, and landing on an
// end is felt once (a soft tap). A gentle flick that stops inside the range is not felt.
TEST_F(FocusScreenTest, AFlickCarriesTheRulerOnAndUnlocksTheLensWhereItLands) {
    const double h = screen->adjusterContainerView()->bounds().size.height;
    ASSERT_GT(h, 0);
    ASSERT_LT(h, 360) << "the fast flicks must reach an end";
    struct Case {
        const char* name;
        double distance;  // moved down in six steps of 1/60 s
        std::optional<double> end;  // where the ruler lands, when at an end
        int felt;
    } cases[] = {
        {"fast down, lands on the far end", 120, 1.5 * h, 1},
        {"fast up, lands on the near end", -120, -0.5 * h, 1},
        {"gentle, stops inside", 30, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen->updateLensPositionIndicator(0.5f, false);
        Clock::advance(1);
        camera->calls.clear();
        ui::FeedbackLog::shared().clear();
        const auto touch = window->touchBegan({150, 300});
        for (int i = 1; i <= 6; ++i) {
            Clock::advance(1.0 / 60);
            window->touchMoved({150, 300 + c.distance * i / 6}, touch);
        }
        const double released = screen->adjusterView()->center().y;
        Clock::advance(1.0 / 60);
        window->touchEnded({150, 300 + c.distance}, touch);
        EXPECT_EQ(camera->count("unlock"), 0) << "the lock is held while the ruler glides";
        const int sentBefore = camera->count("lens");
        Clock::advance(0.25);
        EXPECT_GT(camera->count("lens"), sentBefore) << "the lens follows the gliding ruler";
        Clock::advance(1);
        const double landed = screen->adjusterView()->center().y;
        if (c.end) {
            EXPECT_NEAR(landed, *c.end, 1e-6);
        } else {
            // 0.3 s of the release speed further on, inside the range.
            EXPECT_GT(landed, released + 30);
            EXPECT_LT(landed, 1.5 * h);
        }
        EXPECT_EQ(camera->count("lock"), 1);
        EXPECT_EQ(camera->count("unlock"), 1);
        ASSERT_FALSE(camera->calls.empty());
        EXPECT_EQ(camera->calls.back(), "unlock");
        EXPECT_NEAR(camera->lastLens, FocusScreenVC::lensPosition(landed, h), 1e-6);
        EXPECT_FALSE(screen->listenToScroll());
        const auto felt = ui::FeedbackLog::shared().descriptions();
        EXPECT_EQ(std::count(felt.begin(), felt.end(), "impact soft"), c.felt);
    }
}

// A lens position from the camera is kept and places the ruler at twice (column × lens − column / 4),
// at once or gliding there over 0.2 s, and the read-out shows it once the ruler is there; the
// camera is never told its own position back.
TEST_F(FocusScreenTest, AReportedLensPositionIsKeptAndPlacesTheRulerAtOnceOrOverAFifthOfASecond) {
    const double h = screen->adjusterContainerView()->bounds().size.height;
    ASSERT_GT(h, 0);
    struct Case {
        float lens;
        bool animated;
        const char* shown;
    } cases[] = {{0.3f, false, "0.30"}, {0.8f, true, "0.80"}, {0.55f, true, "0.55"}, {0.1f, false, "0.10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lens);
        camera->calls.clear();
        const double from = screen->adjusterView()->center().y;
        screen->updateLensPositionIndicator(c.lens, c.animated);
        EXPECT_FLOAT_EQ(static_cast<float>(screen->manualFocusDistance()), c.lens);
        const double target = 2 * (h * c.lens - h / 4);
        EXPECT_NEAR(screen->adjusterView()->center().y, target, 1e-6);
        if (c.animated) {
            Clock::advance(0.1);
            const auto presentation = screen->adjusterView()->layer()->presentation();
            ASSERT_TRUE(presentation);
            const double midway = presentation->position().y;
            EXPECT_GT(std::abs(midway - from), 1);
            EXPECT_GT(std::abs(midway - target), 1);
            Clock::advance(0.15);
            if (const auto settled = screen->adjusterView()->layer()->presentation()) {
                EXPECT_NEAR(settled->position().y, target, 1e-6);
            }
        } else {
            EXPECT_EQ(mainLabel()->attributedString()->string(), c.shown);
        }
        Clock::advance(0.5);
        EXPECT_EQ(mainLabel()->attributedString()->string(), c.shown);
        EXPECT_EQ(camera->count("lens"), 0);
    }
}

TEST_F(FocusScreenTest, ACrownStepMovesTheRulerUpAndStopsAtAnEndTellingTheWatch) {
    const double h = screen->adjusterContainerView()->bounds().size.height;
    struct Case {
        float lens;
        double delta, centre;
        bool edge;
    } cases[] = {{0.5f, 1.0, 0.5 * h - 140, false},
                 {0.5f, -0.5, 0.5 * h + 70, false},
                 {0.1f, 1.0, -0.5 * h, true},
                 {0.95f, -1.0, 1.5 * h, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        screen->updateLensPositionIndicator(c.lens, false);
        camera->calls.clear();
        screen->adjustLensPosition(c.delta);
        Clock::advance(0.5);
        EXPECT_NEAR(screen->adjusterView()->center().y, c.centre, 1e-6);
        EXPECT_EQ(camera->count("edge"), c.edge ? 1 : 0);
        // Locked, the new lens sent, unlocked.
        ASSERT_GE(camera->calls.size(), 3u);
        const auto lock = std::find(camera->calls.begin(), camera->calls.end(), "lock");
        ASSERT_NE(lock, camera->calls.end());
        EXPECT_EQ(*(lock + 1), "lens");
        EXPECT_EQ(camera->calls.back(), "unlock");
        EXPECT_NEAR(camera->lastLens, FocusScreenVC::lensPosition(c.centre, h), 1e-6);
    }
}

TEST_F(FocusScreenTest, ALongPressResetsOnceAndPulsesAtTheFingerAtTheFastFrameRate) {
    ui::UserActivity::resetDonations();
    const auto touch = window->touchBegan({200, 300});
    Clock::advance(0.6);
    EXPECT_EQ(camera->count("reset"), 1);
    // The reset is offered as a shortcut under the application's activity prefix.
    const auto activity = ui::UserActivity::current();
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->activityType, "com.zulk.orvela.resetFocus");
    EXPECT_EQ(activity->title, "Reset Focus");
    // The pulse lies under everything else on the screen.
    const auto pulse = screen->view()->layer()->sublayers().front();
    ASSERT_TRUE(pulse);
    expectRect(pulse->frame(), {190, 290, 20, 20});
    const auto group = std::dynamic_pointer_cast<const layers::AnimationGroup>(pulse->animationForKey("PulseAnimation"));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->duration, 0.5);
    const layers::FrameRateRange fast{80, 120, 120};
    EXPECT_EQ(group->preferredFrameRateRange, fast);
    ASSERT_EQ(group->animations.size(), 2u);
    EXPECT_EQ(group->animations[0]->preferredFrameRateRange, fast);
    EXPECT_EQ(pulse->opacity(), 0);
    Clock::advance(1);
    window->touchEnded({200, 300}, touch);
    Clock::advance(0.1);
    EXPECT_EQ(camera->count("reset"), 1) << "however long it is held";
    EXPECT_NE(screen->view()->layer()->sublayers().front(), pulse) << "the pulse goes when its animation stops";
}

// What a long press does besides the reset: the remembered locked end goes, one success tap, a
// white round pulse that grows fiftyfold and fades from 0.6 on an ease-in curve, and the reset
// offered to search and prediction.
TEST_F(FocusScreenTest, ALongPressForgetsTheLockedEndTapsOncePulsesWhiteAndOffersTheReset) {
    ui::UserActivity::resetDonations();
    ui::FeedbackLog::shared().clear();
    defaults::UserDefaults::standard()->set(foundation::Value(1), settings_key::focusLockedModeNumber.key);
    const auto touch = window->touchBegan({120, 260});
    Clock::advance(0.6);
    EXPECT_FALSE(defaults::UserDefaults::standard()->object(settings_key::focusLockedModeNumber.key));
    const auto taps = ui::FeedbackLog::shared().descriptions();
    EXPECT_EQ(std::count(taps.begin(), taps.end(), std::string("notification success")), 1);
    const auto activity = ui::UserActivity::current();
    ASSERT_TRUE(activity);
    EXPECT_TRUE(activity->isEligibleForSearch);
    EXPECT_TRUE(activity->isEligibleForPrediction);

    const auto pulse = screen->view()->layer()->sublayers().front();
    ASSERT_TRUE(pulse);
    expectRect(pulse->frame(), {110, 250, 20, 20});
    EXPECT_EQ(pulse->backgroundColor(), gfx::Color::named("White"));
    EXPECT_EQ(pulse->cornerRadius(), 10);
    const auto group = std::dynamic_pointer_cast<const layers::AnimationGroup>(pulse->animationForKey("PulseAnimation"));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->repeatCount, 1);
    EXPECT_EQ(group->timingFunction, layers::MediaTimingFunction::easeIn());
    ASSERT_EQ(group->animations.size(), 2u);
    const auto scale = std::dynamic_pointer_cast<const layers::BasicAnimation>(group->animations[0]);
    const auto fade = std::dynamic_pointer_cast<const layers::BasicAnimation>(group->animations[1]);
    ASSERT_TRUE(scale && fade);
    EXPECT_EQ(scale->keyPath, "transform.scale");
    EXPECT_EQ(scale->fromValue.doubleValue(), 1.0);
    EXPECT_EQ(scale->toValue.doubleValue(), 50.0);
    EXPECT_EQ(fade->keyPath, "opacity");
    EXPECT_EQ(fade->fromValue.doubleValue(), 0.6);
    EXPECT_EQ(fade->toValue.doubleValue(), 0.0);
    window->touchEnded({120, 260}, touch);
    Clock::advance(1);
    const auto after = ui::FeedbackLog::shared().descriptions();
    EXPECT_EQ(std::count(after.begin(), after.end(), std::string("notification success")), 1);
}

TEST_F(FocusScreenTest, LightingAButtonWritesTheHighlightTrace) {
    std::vector<std::string> lines;
    const auto previous = foundation::setLogSink([&lines](foundation::LogLevel, const std::string& text) { lines.push_back(text); });
    screen->previewScreenButtonPressed(PreviewButtonType::focusNearButton);
    foundation::setLogSink(previous);
    EXPECT_TRUE(screen->focusNearButton()->isHighlighted);
    EXPECT_FALSE(screen->focusFarButton()->isHighlighted);
    // Lit: one line for the near button; the far one goes normal without a line.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "highlight"), 1);
}

TEST_F(FocusScreenTest, ItSpringsInDonatesItselfAndOnLeavingCollapsesAndPutsItsAidAway) {
    // Loaded, it starts collapsed and clear; shown, the controls spring to full size and the screen
    // names itself and becomes the current activity.
    auto fresh = std::make_shared<FocusScreenVC>(false);
    fresh->setDelegate(camera);
    fresh->loadViewIfNeeded();
    EXPECT_EQ(fresh->adjusterContainerView()->alpha(), 0);
    EXPECT_EQ(fresh->adjusterContainerView()->transform(), gfx::AffineTransform::scaling(0.8, 0.8));
    EXPECT_EQ(fresh->lockUnlockButton()->transform(), gfx::AffineTransform::scaling(0.01, 0.01));
    ui::UserActivity::resetDonations();
    window->setRootViewController(fresh);
    screen = fresh;
    Clock::advance(1);
    EXPECT_EQ(screen->adjusterContainerView()->alpha(), 1);
    EXPECT_TRUE(screen->adjusterContainerView()->transform().isIdentity());
    for (const auto& control : std::vector<std::shared_ptr<ui::View>>{screen->centerStackView(), screen->lockUnlockButton(),
                                                                      screen->magnifierButton(), screen->focusPeakingButton()}) {
        EXPECT_TRUE(control->transform().isIdentity());
        EXPECT_FALSE(control->isHidden());
    }
    EXPECT_TRUE(screen->canTakeStatusUpdates());
    EXPECT_EQ(screen->view()->accessibilityLabel(), "Focus Screen");
    const auto activity = ui::UserActivity::current();
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->activityType.substr(activity->activityType.rfind('.') + 1), "focusScreen");
    EXPECT_EQ(activity->title, "Focus Screen");
    EXPECT_EQ(activity->keywords, (std::vector<std::string>{"focus", "macro", "scenic", "magnifier", "peaking", "auto", "lock"}));
    EXPECT_TRUE(activity->isEligibleForSearch);
    EXPECT_TRUE(activity->isEligibleForPrediction);

    // Leaving with peaking on: updates stop, the pinch is off, peaking goes with the screen but its
    // key stays for the next one; the controls collapse and the buttons are hidden.
    screen->previewScreenButtonPressed(PreviewButtonType::focusPeakingButton);
    Clock::advance(1);
    camera->calls.clear();
    screen->prepareForRemoval();
    EXPECT_FALSE(screen->canTakeStatusUpdates());
    EXPECT_FALSE(screen->pinchGesture()->isEnabled());
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"peaking off"}));
    EXPECT_TRUE(defaults::UserDefaults::standard()->object(settings_key::focusPeakingViewVisible.key));
    EXPECT_TRUE(screen->isFocusPeakingVisible());
    Clock::advance(0.3);
    EXPECT_EQ(screen->adjusterContainerView()->alpha(), 0);
    EXPECT_TRUE(screen->lockUnlockButton()->isHidden());
    EXPECT_TRUE(screen->centerStackView()->isHidden());
    // The ruler is no longer followed.
    const auto shown = mainLabel()->attributedString()->string();
    screen->adjusterView()->setCenter({screen->adjusterView()->center().x, 0});
    EXPECT_EQ(mainLabel()->attributedString()->string(), shown);
    defaults::UserDefaults::standard()->removeObject(settings_key::focusPeakingViewVisible.key);

    // With the magnifier up, leaving hides it without forgetting it, and peaking is left alone.
    start("phone-classic");
    screen->previewScreenButtonPressed(PreviewButtonType::focusMagnifierButton);
    Clock::advance(1);
    camera->calls.clear();
    screen->prepareForRemoval();
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"magnifier hidden"}));
}

TEST_F(FocusScreenTest, TheGuideTakesTheButtonsAwayAndItsLastStepLetsTheCameraSettleThem) {
    const std::vector<std::shared_ptr<ui::View>> buttons{screen->focusNearButton(), screen->focusFarButton(), screen->lockUnlockButton(),
                                                         screen->magnifierButton(), screen->focusPeakingButton()};
    screen->hideButtonsForOnboarding();
    // They wait 0.3 s, then shrink away in 0.2 s.
    Clock::advance(0.25);
    for (const auto& button : buttons) {
        const auto shown = button->layer()->presentation();
        EXPECT_EQ(shown ? shown->opacity() : button->layer()->opacity(), 1);
    }
    Clock::advance(0.35);
    for (const auto& button : buttons) {
        EXPECT_EQ(button->alpha(), 0);
        EXPECT_EQ(button->transform(), gfx::AffineTransform::scaling(0.01, 0.01));
    }
    // At the end the lock, magnifier and peaking buttons are hidden, and the near and far pair as
    // one: its stack goes, the pair keeping its places inside it.
    for (const auto& button : {screen->lockUnlockButton(), screen->magnifierButton(), screen->focusPeakingButton()})
        EXPECT_TRUE(button->isHidden());
    EXPECT_TRUE(screen->centerStackView()->isHidden());
    for (const auto& button : {screen->focusNearButton(), screen->focusFarButton()}) EXPECT_FALSE(button->isHidden());
    screen->view()->layoutIfNeeded();
    EXPECT_EQ(screen->focusNearButton()->bounds().size, (gfx::Size{50, 40}));
    EXPECT_EQ(screen->focusFarButton()->center().x - screen->focusNearButton()->center().x, 51);

    camera->calls.clear();
    screen->showButtonsForOnboarding(false);
    Clock::advance(1);
    for (const auto& button : buttons) {
        EXPECT_EQ(button->alpha(), 1);
        EXPECT_TRUE(button->transform().isIdentity());
    }
    for (const auto& button : buttons) EXPECT_FALSE(button->isHidden());
    EXPECT_FALSE(screen->centerStackView()->isHidden());
    EXPECT_EQ(camera->count("configure"), 0);
    screen->showButtonsForOnboarding(true);
    Clock::advance(1.5);
    EXPECT_EQ(camera->count("configure"), 1) << "the guide's last step";
}

// Unlike the other manual screens, the focus screen's buttons leave for the guide on a plain
// ease-in curve, not a spring.
TEST_F(FocusScreenTest, TheGuideTakesTheButtonsAwayOnAPlainEaseInCurve) {
    screen->hideButtonsForOnboarding();
    Clock::advance(0.31);
    for (const auto& button : {screen->focusNearButton(), screen->focusFarButton(), screen->lockUnlockButton(),
                               screen->magnifierButton(), screen->focusPeakingButton()}) {
        for (const char* key : {"opacity", "transform"}) {
            SCOPED_TRACE(key);
            const auto animation = button->layer()->animationForKey(key);
            ASSERT_NE(animation, nullptr);
            EXPECT_EQ(std::dynamic_pointer_cast<const layers::SpringAnimation>(animation), nullptr);
            EXPECT_NEAR(animation->duration, 0.2, 1e-9);
            EXPECT_EQ(animation->timingFunction, std::optional<layers::MediaTimingFunction>(layers::MediaTimingFunction::easeIn()));
        }
    }
}

TEST_F(FocusScreenTest, TheFocusModeColoursTheReadOutAndRulerAndLightsTheEndThatLockedIt) {
    const auto colour = [](const char* name) { return gfx::Color::named(name).value_or(gfx::Color::white()); };
    const auto settings = defaults::UserDefaults::standard();
    struct Case {
        capture::FocusMode mode;
        int lockedEnd;           // the end button pressed before, if any
        bool near, far;          // lit afterwards
        PreviewButtonType lockKind;
        const char* label;       // the number's colour
        const char* post;        // the post label's colour
        const char* ruler;
        bool keyStays;
    } cases[] = {
        {capture::FocusMode::locked, 1, true, false, PreviewButtonType::expososureLockButton, "Orange", "Orange", "Orange", true},
        {capture::FocusMode::locked, 2, false, true, PreviewButtonType::expososureLockButton, "Orange", "Orange", "Orange", true},
        {capture::FocusMode::locked, 0, false, false, PreviewButtonType::expososureLockButton, "Orange", "Orange", "Orange", true},
        {capture::FocusMode::continuousAutoFocus, 1, false, false, PreviewButtonType::exposureAutoButton, "White", "Grey", "White", false},
        {capture::FocusMode::autoFocus, 2, false, false, PreviewButtonType::exposureAutoButton, "White", "Grey", "White", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.lockedEnd);
        start("phone-classic");
        if (c.lockedEnd == 1) screen->previewScreenButtonPressed(PreviewButtonType::focusNearButton);
        if (c.lockedEnd == 2) screen->previewScreenButtonPressed(PreviewButtonType::focusFarButton);
        screen->updateControls(c.mode);
        Clock::advance(0.5);
        EXPECT_EQ(screen->focusNearButton()->isHighlighted, c.near);
        EXPECT_EQ(screen->focusFarButton()->isHighlighted, c.far);
        EXPECT_EQ(screen->lockUnlockButton()->buttonType, c.lockKind);
        EXPECT_EQ(mainLabel()->attributedString()->attributesAt(0).foregroundColor, colour(c.label));
        EXPECT_EQ(postLabel()->postLabelAttributes.foregroundColor, colour(c.post));
        EXPECT_EQ(postLabel()->highlightColor, colour(c.post));
        EXPECT_EQ(screen->adjusterView()->tintColor(), colour(c.ruler));
        EXPECT_EQ(labelContainer()->sublayers().at(0)->backgroundColor(), colour("Red"));
        EXPECT_EQ(settings->object(settings_key::focusLockedModeNumber.key).has_value(), c.keyStays && c.lockedEnd != 0);
        EXPECT_EQ(screen->focusLockedMode(), c.keyStays ? c.lockedEnd : 0);
    }
}

TEST_F(FocusScreenTest, TheEndButtonsLockTheLensAndTheToggleSwitchesByTheDevicesMode) {
    const auto settings = defaults::UserDefaults::standard();
    camera->calls.clear();
    screen->previewScreenButtonPressed(PreviewButtonType::focusFarButton);
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"cancel tracking", "farthest"}));
    EXPECT_EQ(settings->intValue(settings_key::focusLockedModeNumber.key), 2);
    EXPECT_TRUE(screen->focusFarButton()->isHighlighted);
    EXPECT_FALSE(screen->focusNearButton()->isHighlighted);

    // The toggle on an automatic device locks where the lens is and leaves the key alone.
    ASSERT_TRUE(camera->device->lockForConfiguration().ok());
    camera->device->setFocusMode(capture::FocusMode::continuousAutoFocus);
    camera->device->unlockForConfiguration();
    camera->calls.clear();
    screen->previewScreenButtonPressed(PreviewButtonType::exposureAutoButton);
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"cancel tracking", "lock focus"}));
    EXPECT_EQ(settings->intValue(settings_key::focusLockedModeNumber.key), 2);
    // On a locked device it returns to continuous focus and forgets the end.
    ASSERT_TRUE(camera->device->lockForConfiguration().ok());
    camera->device->setFocusMode(capture::FocusMode::locked);
    camera->device->unlockForConfiguration();
    camera->calls.clear();
    screen->previewScreenButtonPressed(PreviewButtonType::expososureLockButton);
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"cancel tracking", "continuous"}));
    EXPECT_FALSE(settings->object(settings_key::focusLockedModeNumber.key));
    // Kinds the screen does not have do nothing.
    camera->calls.clear();
    screen->previewScreenButtonPressed(PreviewButtonType::whiteBalanceManualButton);
    EXPECT_TRUE(camera->calls.empty());
}

TEST_F(FocusScreenTest, ATapNearTheSideButtonsOrThePairNeverFocuses) {
    const auto magnifier = screen->magnifierButton()->frame();
    const auto pair = screen->centerStackView()->frame();
    const auto b = screen->view()->bounds();
    struct Case {
        gfx::Point at;
        bool focuses;
    } cases[] = {
        {{magnifier.minX() - 10, magnifier.midY()}, false},   // beside the magnifier
        {{magnifier.midX(), magnifier.minY() - 10}, false},   // just above it
        {{magnifier.maxX() + 2, b.maxY() - 2}, false},        // down its column, past the buttons
        {{magnifier.minX() - 14, magnifier.midY()}, true},    // clear of the column
        {{magnifier.midX(), magnifier.minY() - 14}, true},
        {{pair.minX() - 10, pair.midY()}, false},             // beside the near/far pair
        {{pair.midX(), pair.minY() - 10}, false},
        {{pair.minX() - 14, pair.midY()}, true},
        {{b.midX(), b.midY()}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        camera->calls.clear();
        const auto touch = window->touchBegan(c.at);
        Clock::advance(0.05);
        window->touchEnded(c.at, touch);
        Clock::advance(0.5);
        EXPECT_EQ(camera->count("tap"), c.focuses ? 1 : 0);
    }
}

// Peaking and the magnifier exclude each other: a press hands one over to the other, the second
// 0.25 s after the first has gone; a press on the one that is up puts it away; and both buttons
// rest for half a second after any press, so a second press in that time is not taken.
TEST_F(FocusScreenTest, PeakingAndTheMagnifierHandOverAfterAQuarterSecondAndTheirButtonsRest) {
    const auto settings = defaults::UserDefaults::standard();
    const auto peaking = screen->focusPeakingButton();
    const auto magnifier = screen->magnifierButton();
    const auto resting = [&] { return !peaking->isUserInteractionEnabled() && !magnifier->isUserInteractionEnabled(); };

    // Peaking on.
    camera->calls.clear();
    screen->previewScreenButtonPressed(PreviewButtonType::focusPeakingButton);
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"peaking on"}));
    EXPECT_TRUE(screen->isFocusPeakingVisible());
    EXPECT_EQ(settings->boolValue(settings_key::focusPeakingViewVisible.key), true);
    EXPECT_TRUE(peaking->isHighlighted);
    EXPECT_TRUE(resting());
    Clock::advance(0.45);
    EXPECT_TRUE(resting());
    Clock::advance(0.1);
    EXPECT_FALSE(resting());

    // The magnifier over peaking: peaking goes at once, the magnifier comes 0.25 s later.
    camera->calls.clear();
    screen->previewScreenButtonPressed(PreviewButtonType::focusMagnifierButton);
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"peaking off"}));
    EXPECT_FALSE(screen->isFocusPeakingVisible());
    EXPECT_FALSE(settings->object(settings_key::focusPeakingViewVisible.key));
    EXPECT_FALSE(peaking->isHighlighted);
    EXPECT_FALSE(screen->isMagnifierPresent());
    Clock::advance(0.2);
    EXPECT_EQ(camera->count("magnifier"), 0);
    Clock::advance(0.1);
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"peaking off", "magnifier"}));
    EXPECT_TRUE(screen->isMagnifierPresent());
    Clock::advance(0.3);

    // Peaking over the magnifier: the magnifier is put away for good, peaking 0.25 s later.
    camera->calls.clear();
    screen->previewScreenButtonPressed(PreviewButtonType::focusPeakingButton);
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"magnifier forgotten"}));
    EXPECT_FALSE(screen->isMagnifierPresent());
    Clock::advance(0.2);
    EXPECT_FALSE(screen->isFocusPeakingVisible());
    Clock::advance(0.1);
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"magnifier forgotten", "peaking on"}));
    EXPECT_TRUE(screen->isFocusPeakingVisible());
    Clock::advance(0.3);

    // The magnifier's own press while it is up puts it away.
    screen->previewScreenButtonPressed(PreviewButtonType::focusPeakingButton);
    Clock::advance(0.6);
    screen->previewScreenButtonPressed(PreviewButtonType::focusMagnifierButton);
    Clock::advance(0.6);
    camera->calls.clear();
    screen->previewScreenButtonPressed(PreviewButtonType::focusMagnifierButton);
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"magnifier forgotten"}));
    EXPECT_FALSE(screen->isMagnifierPresent());
    Clock::advance(0.6);
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"magnifier forgotten"}));

    // A second touch on the peaking button within the half second is not taken.
    camera->calls.clear();
    peaking->buttonPressed();
    Clock::advance(0.2);
    const auto touch = window->touchBegan(peaking->convertPointTo(peaking->bounds().center(), window.get()));
    window->touchEnded(peaking->convertPointTo(peaking->bounds().center(), window.get()), touch);
    Clock::advance(0.6);
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"peaking on"}));
    settings->removeObject(settings_key::focusPeakingViewVisible.key);
}

// A camera switch cancels what the screen was doing: the ruler stops writing, a drag in progress
// ends, and with the overlay closing, peaking goes off for the switch while its key stays.
TEST_F(FocusScreenTest, CancellingEndsTheDragAndTurnsPeakingOffKeepingItsKey) {
    const auto settings = defaults::UserDefaults::standard();
    for (const bool closingOverlay : {false, true}) {
        SCOPED_TRACE(closingOverlay);
        start("phone-classic");
        screen->previewScreenButtonPressed(PreviewButtonType::focusPeakingButton);
        Clock::advance(0.6);
        const auto c = screen->adjusterView()->convertPointTo(screen->adjusterView()->bounds().center(), window.get());
        const gfx::Point from{c.x + 30, c.y};
        const auto touch = window->touchBegan(from);
        for (int i = 1; i <= 5; ++i) {
            Clock::advance(1.0 / 60);
            window->touchMoved({from.x, from.y + 4.0 * i}, touch);
        }
        ASSERT_TRUE(screen->listenToScroll());
        camera->calls.clear();
        screen->cancelAdjustment(closingOverlay);
        EXPECT_FALSE(screen->listenToScroll());
        EXPECT_TRUE(screen->panGesture()->isEnabled());
        EXPECT_NE(screen->panGesture()->state(), ui::GestureRecognizer::State::changed);
        // Further moves of the finger no longer reach the device.
        Clock::advance(1.0 / 60);
        window->touchMoved({from.x, from.y + 40}, touch);
        EXPECT_EQ(camera->count("lens"), 0);
        window->touchEnded({from.x, from.y + 40}, touch);
        EXPECT_EQ(screen->isFocusPeakingVisible(), !closingOverlay);
        EXPECT_EQ(camera->count("peaking off"), closingOverlay ? 1 : 0);
        EXPECT_EQ(screen->focusPeakingButton()->isHighlighted, !closingOverlay);
        EXPECT_EQ(settings->boolValue(settings_key::focusPeakingViewVisible.key), true);
        Clock::advance(1);
        settings->removeObject(settings_key::focusPeakingViewVisible.key);
    }
}

// The end that locked the lens is remembered: a screen opened again over a still locked lens
// lights it; without the key, or with a value that names no end, no end lights and the screen
// still shows the locked mode (padlock).
TEST_F(FocusScreenTest, AReopenedScreenLightsTheRememberedEndOfALockedLens) {
    const auto settings = defaults::UserDefaults::standard();
    const struct {
        std::optional<std::int64_t> stored;
        bool near, far;
    } cases[] = {{1, true, false}, {2, false, true}, {std::nullopt, false, false}, {7, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or(-1));
        start("phone-classic");
        if (c.stored) {
            settings->set(foundation::Value(*c.stored), settings_key::focusLockedModeNumber.key);
        } else {
            settings->removeObject(settings_key::focusLockedModeNumber.key);
        }
        // The lens stays locked while the screen is away.
        ASSERT_TRUE(camera->device->lockForConfiguration().ok());
        camera->device->setFocusMode(capture::FocusMode::locked);
        camera->device->unlockForConfiguration();
        auto again = std::make_shared<FocusScreenVC>(false);
        again->setDelegate(camera);
        window->setRootViewController(again);
        screen = again;
        Clock::advance(1);
        EXPECT_EQ(screen->focusNearButton()->isHighlighted, c.near);
        EXPECT_EQ(screen->focusFarButton()->isHighlighted, c.far);
        EXPECT_EQ(screen->lockUnlockButton()->buttonType, PreviewButtonType::expososureLockButton);
        EXPECT_EQ(screen->adjusterView()->tintColor(), gfx::Color::named("Orange").value_or(gfx::Color::white()));
    }
}

}  // namespace
}  // namespace focus_screen_tests
