// The exposure-bias screen on its own, against a camera controller that writes down what it is
// asked: the bias limits it takes from the camera, how its bars and a remembered histogram come
// in (and when it offers itself as a voice shortcut), what a ruler drag does to the bracket's
// points and to the column on older and newer systems, the hold at zero and the column that goes
// once a swipe leaves zero, and the buttons settled again after the quick guide.
#include "camera_screen/PreviewScreenButton.h"
#include "common/Font+Features.h"
#include "manual_screens/AdjuterBar.h"
#include "manual_screens/ControlStripButton.h"
#include "manual_screens/ControlStripView.h"
#include "manual_screens/ExposureScreenVC.h"
#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Font.h"
#include "platform/layers/GradientLayer.h"
#include "platform/layers/Layer.h"
#include "platform/layers/TextLayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "manual_screens/QuickGuideHost.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/layers/SpringAnimation.h"
#include "platform/layers/Transition.h"
#include "platform/ui/UserActivity.h"
#include "preview/HistogramDisplay.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace exposure_screen_tests {
namespace {

using dispatch::Clock;

// The contrast of a colour laid over an opaque background: (lighter + 0.05) / (darker + 0.05) of
// their relative luminances.
double contrastOn(const gfx::Color& ink, const gfx::Color& background) {
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const auto luminance = [&](double r, double g, double b) { return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b); };
    const double a = ink.alpha();
    const double over = luminance(ink.red() * a + background.red() * (1 - a), ink.green() * a + background.green() * (1 - a),
                                  ink.blue() * a + background.blue() * (1 - a));
    const double under = luminance(background.red(), background.green(), background.blue());
    return (std::max(over, under) + 0.05) / (std::min(over, under) + 0.05);
}

class Camera : public ExposureScreenVCDelegate {
public:
    void setExposureHighlightShadowPreview(bool) override {}
    std::shared_ptr<capture::Device> currentVideoDevice() override { return device; }
    std::shared_ptr<ControlStripView> manualControlStrip() override { return strip; }
    ShootingMode screensShootingModeNumber() override { return mode; }
    void resetBracketExposures() override { ++resets; }
    void exposureScreenSetExposureMode(capture::ExposureMode asked) override { modes.push_back(asked); }
    void exposureScreenLockDevice() override { deviceCalls.push_back("lock"); }
    void setExposureTargetBiasWhileLocked(float bias) override { deviceCalls.push_back("bias " + std::to_string(bias)); }
    void exposureScreenUnlockDevice() override { deviceCalls.push_back("unlock"); }
    void configureExposureScreenControls(ExposureScreenVC& screen) override {
        ++configured;
        // A camera that cannot lock its exposure: the lock button is put away.
        if (!canLock) screen.setLockButtonAvailable(false);
    }

    std::shared_ptr<capture::Device> device;
    std::shared_ptr<ControlStripView> strip;
    ShootingMode mode = ShootingMode::singleShot;
    bool canLock = true;
    int resets = 0;
    int configured = 0;
    std::vector<capture::ExposureMode> modes;
    std::vector<std::string> deviceCalls;
};

class ExposureScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::useVirtualTime();
        settings()->set(foundation::Value(true), "exposureScreenVisited");
        settings()->removeObject("HistogramVisible");
        settings()->removeObject("HighlightShadowAlertVisible");
    }
    void TearDown() override {
        window.reset();
        screen.reset();
        settings()->removeObject("HistogramVisible");
        ui::Application::resetShared();
        ui::Screen::configure(nullptr);
        ui::Screen::reset();
        capture::Device::resetAll();
    }
    static std::shared_ptr<defaults::UserDefaults> settings() { return defaults::UserDefaults::standard(); }
    // The profile made current, its back wide camera changed by `tweak`, and that camera in use.
    void use(const std::string& profileName, const std::function<void(device::CameraProfile&)>& tweak = {}) {
        ui::Application::resetShared();
        ui::Screen::reset();
        auto profile = std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load(profileName));
        for (auto& lens : profile->cameras)
            if (lens.uniqueID == "back-wide" && tweak) tweak(lens);
        ui::Screen::configure(profile);
        camera->device = capture::Device::deviceWithUniqueID("back-wide");
        ASSERT_NE(camera->device, nullptr);
    }
    void make(bool animateBarsIn) {
        screen = std::make_shared<ExposureScreenVC>(false, animateBarsIn);
        screen->setDelegate(camera);
    }
    // The screen shown in a window; the clock stands still until the caller moves it.
    void show() {
        window = ui::Window::make(ui::Screen::main()->bounds());
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        window->layoutIfNeededForDisplay();
    }
    void drag(gfx::Point from, double dy) {
        const auto touch = window->touchBegan(from);
        for (int i = 1; i <= 10; ++i) {
            Clock::advance(1.0 / 60);
            window->touchMoved({from.x, from.y + dy * i / 10}, touch);
        }
        held = touch;
    }
    void release(gfx::Point at) {
        Clock::advance(0.5);
        window->touchEnded(at, held);
        Clock::advance(2);
    }

    std::shared_ptr<Camera> camera = std::make_shared<Camera>();
    std::shared_ptr<ExposureScreenVC> screen;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::Touch> held;
};

TEST_F(ExposureScreenTest, TheRulerSpansTheCamerasBiasRangeEvenlyButNeverBeyondEightStops) {
    struct Case {
        double min, max, low, high;
    };
    for (const Case& c : {Case{-2, 2, -2, 2}, Case{-12, 12, -8, 8}, Case{-8, 3, -3, 3}}) {
        SCOPED_TRACE(c.max);
        use("phone-classic", [&](device::CameraProfile& lens) {
            lens.minExposureTargetBias = c.min;
            lens.maxExposureTargetBias = c.max;
        });
        make(false);
        show();
        Clock::advance(1);
        const double h = screen->columnHeight();
        screen->rulerPositionChanged(-0.5 * h);
        EXPECT_FLOAT_EQ(screen->exposureBias(), c.low);
        screen->rulerPositionChanged(1.5 * h);
        EXPECT_FLOAT_EQ(screen->exposureBias(), c.high);
        window.reset();
        screen.reset();
    }
}

TEST_F(ExposureScreenTest, TheFirstScreenShowsItsBarsAtOnceAndLaterAppearancesSpringThemInAndOfferTheShortcut) {
    use("phone-classic");
    // The first screen at start: nothing shrunk, nothing offered.
    make(false);
    show();
    Clock::advance(1);
    EXPECT_EQ(screen->adjusterBarContainerView2()->alpha(), 1);
    EXPECT_FALSE(screen->view()->userActivity());
    window.reset();
    screen.reset();

    // Opened from the control centre: the offset bar waits 8 points up and clear, the buttons
    // shrunk to a dot, until the screen appears.
    make(true);
    screen->view();
    const auto bar = screen->adjusterBarContainerView2();
    EXPECT_EQ(bar->alpha(), 0);
    EXPECT_EQ(bar->transform().ty, -8);
    for (const auto& button : {screen->lockUnlockButton(), screen->highlightAlertButton(), screen->histogramButton()})
        EXPECT_NEAR(button->transform().a, 0.01, 1e-9);
    show();
    Clock::advance(1);
    EXPECT_EQ(bar->alpha(), 1);
    EXPECT_TRUE(bar->transform().isIdentity());
    for (const auto& button : {screen->lockUnlockButton(), screen->highlightAlertButton(), screen->histogramButton()})
        EXPECT_TRUE(button->transform().isIdentity());
    const auto activity = screen->view()->userActivity();
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->activityType, "com.zulk.orvela.exposureScreen");
    EXPECT_EQ(activity->title, "Exposure Screen");
    EXPECT_EQ(activity->keywords,
              (std::vector<std::string>{"exposure", "iso", "duration", "histogram", "highlight", "shadow", "lock", "ev"}));
}

TEST_F(ExposureScreenTest, ARememberedHistogramComesBackInItsKindWithTheBarsNotFromALine) {
    use("phone-classic");
    settings()->set(foundation::Value(2), "HistogramVisible");
    make(true);
    show();
    const auto display = screen->histogramView();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->type, HistogramDisplay::Type::luminance);
    EXPECT_EQ(display->curvePush, 1);
    EXPECT_TRUE(screen->histogramButton()->isHighlighted);
    // Early in the bars' spring it is nearly full size, not opening from a vertical line.
    Clock::advance(0.03);
    const auto shown = display->layer()->presentation();
    ASSERT_NE(shown, nullptr);
    EXPECT_GT(shown->transform().m11, 0.85);
    Clock::advance(1);
    EXPECT_EQ(display->alpha(), 1);
    EXPECT_EQ(settings()->intValue("HistogramVisible"), 2);

    // Opened afresh by its button it is the colour histogram again.
    screen->previewScreenButtonPressed(PreviewButtonType::expososureHistogramButton);
    Clock::advance(1);
    EXPECT_FALSE(screen->histogramView());
    screen->previewScreenButtonPressed(PreviewButtonType::expososureHistogramButton);
    Clock::advance(1);
    ASSERT_NE(screen->histogramView(), nullptr);
    EXPECT_EQ(screen->histogramView()->type, HistogramDisplay::Type::rgb);
    EXPECT_EQ(settings()->intValue("HistogramVisible"), 1);
}

TEST_F(ExposureScreenTest, ARulerDragFadesTheBracketPoints) {
    use("phone-classic");
    camera->mode = ShootingMode::bracket;
    make(false);
    show();
    Clock::advance(1);
    const auto touch = window->touchBegan({200, 300});
    Clock::advance(0.05);
    window->touchEnded({200, 300}, touch);
    Clock::advance(1);
    ASSERT_TRUE(screen->tapToExposeLayers());
    const int before = camera->resets;
    drag({100, 540}, -60);
    EXPECT_EQ(camera->resets, before + 1);
    release({100, 480});
    EXPECT_FALSE(screen->tapToExposeLayers());
}

TEST_F(ExposureScreenTest, TheHeldColumnSwellsByTheSystemsSpring) {
    struct Case {
        const char* profile;
        double swell;
    };
    for (const Case& c : {Case{"phone-classic", 1.1}, Case{"phone-notched", 1.15}}) {
        SCOPED_TRACE(c.profile);
        use(c.profile);
        screen = std::make_shared<ExposureScreenVC>(std::string(c.profile) == "phone-notched", false);
        screen->setDelegate(camera);
        show();
        Clock::advance(1);
        drag({100, 400}, 40);
        EXPECT_NEAR(screen->adjusterContainerView()->transform().a, c.swell, 1e-9);
        release({100, 440});
        EXPECT_TRUE(screen->adjusterContainerView()->transform().isIdentity());
        window.reset();
        screen.reset();
    }
}

TEST_F(ExposureScreenTest, AfterTheQuickGuideTheCameraPutsAwayTheButtonsItCannotUse) {
    use("phone-classic");
    camera->canLock = false;
    make(false);
    show();
    Clock::advance(1);
    ASSERT_EQ(screen->lockUnlockButton()->alpha(), 0);
    screen->hideButtonsForOnboarding();
    Clock::advance(1);
    // A page of the guide ends: the buttons come back, the lock button too for now.
    screen->showButtonsForOnboarding(false);
    Clock::advance(1.5);
    EXPECT_EQ(screen->lockUnlockButton()->alpha(), 1);
    const int before = camera->configured;
    screen->hideButtonsForOnboarding();
    Clock::advance(1);
    // The last page: the camera settles the buttons again.
    screen->showButtonsForOnboarding(true);
    Clock::advance(1.5);
    EXPECT_EQ(camera->configured, before + 1);
    EXPECT_EQ(screen->lockUnlockButton()->alpha(), 0);
    EXPECT_EQ(screen->histogramButton()->alpha(), 1);
}

TEST_F(ExposureScreenTest, OnANotchedPhoneCustomExposureLeavesTheStripsReadOutUnhighlighted) {
    use("phone-notched");
    camera->strip = ControlStripView::make(ActivePreviewViewController::defaultVC, false, {0, 569, 390, 56});
    const auto readOut = camera->strip->button(PreviewButtonType::isoDurationButton);
    ASSERT_NE(readOut, nullptr);
    screen = std::make_shared<ExposureScreenVC>(true, false);
    screen->setDelegate(camera);
    show();
    Clock::advance(1);
    for (const auto mode : {capture::ExposureMode::custom, capture::ExposureMode::locked, capture::ExposureMode::custom}) {
        screen->updateControls(mode);
        Clock::advance(1);
        EXPECT_FALSE(readOut->isHighlighted);
    }
}

TEST_F(ExposureScreenTest, ASlowDragIsHeldAtZeroForFortyMovesWithOneKnockAndASwipeEndingThereHidesTheColumn) {
    use("phone-classic");
    make(false);
    show();
    Clock::advance(1);
    const double middle = screen->columnHeight() / 2;
    const auto softKnocks = [] {
        const auto entries = ui::FeedbackLog::shared().descriptions();
        return std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.find("impact soft") != std::string::npos; });
    };
    // Down 30 points (a positive bias), then back up a point a move.
    gfx::Point at{100, 300};
    const auto touch = window->touchBegan(at);
    for (int i = 0; i < 10; ++i) {
        Clock::advance(1.0 / 60);
        at.y += 3;
        window->touchMoved(at, touch);
    }
    ASSERT_GT(screen->exposureBias(), 0);
    const auto knocks = softKnocks();
    int atMiddle = 0, longestHold = 0;
    for (int i = 0; i < 90; ++i) {
        Clock::advance(1.0 / 60);
        at.y -= 1;
        window->touchMoved(at, touch);
        atMiddle = screen->adjusterView()->layer()->position().y == middle ? atMiddle + 1 : 0;
        longestHold = std::max(longestHold, atMiddle);
    }
    // The move that reaches the middle, forty held there and the one that lets go.
    EXPECT_EQ(longestHold, 42);
    EXPECT_EQ(softKnocks(), knocks + 1);
    EXPECT_LT(screen->exposureBias(), 0);
    window->touchEnded(at, touch);
    Clock::advance(2);
    // A swipe that leaves a bias keeps the column; one that leaves zero hides it after 0.75 s.
    EXPECT_FALSE(screen->adjusterContainerView()->isHidden());
    screen->resetBias(false);
    Clock::advance(1);
    ASSERT_EQ(screen->exposureBias(), 0);
    ASSERT_TRUE(screen->adjusterContainerView()->isHidden());
    drag({100, 300}, 2);
    release({100, 302});
    EXPECT_EQ(screen->exposureBias(), 0);
    EXPECT_TRUE(screen->adjusterContainerView()->isHidden());
}

// Letting go while the ruler is held at zero ends the hold with the pan: the next drag leaves the
// middle at once instead of sitting out the rest of the old hold.
TEST_F(ExposureScreenTest, ALetGoWhileHeldAtZeroLeavesTheNextDragFree) {
    use("phone-classic");
    make(false);
    show();
    Clock::advance(1);
    const double middle = screen->columnHeight() / 2;
    const auto rulerY = [&] { return screen->adjusterView()->layer()->position().y; };
    gfx::Point at{100, 300};
    auto touch = window->touchBegan(at);
    for (int i = 0; i < 10; ++i) {
        Clock::advance(1.0 / 60);
        at.y += 3;
        window->touchMoved(at, touch);
    }
    int atMiddle = 0;
    for (int i = 0; i < 60 && atMiddle < 10; ++i) {
        Clock::advance(1.0 / 60);
        at.y -= 1;
        window->touchMoved(at, touch);
        atMiddle = rulerY() == middle ? atMiddle + 1 : 0;
    }
    ASSERT_EQ(atMiddle, 10) << "held at zero, well short of the forty moves";
    Clock::advance(0.5);
    window->touchEnded(at, touch);
    Clock::advance(2);
    ASSERT_EQ(rulerY(), middle);

    // The same way on, a point a move.
    touch = window->touchBegan(at);
    for (int i = 0; i < 25; ++i) {
        Clock::advance(1.0 / 60);
        at.y -= 1;
        window->touchMoved(at, touch);
    }
    EXPECT_NE(rulerY(), middle);
    EXPECT_LT(screen->exposureBias(), 0);
    window->touchEnded(at, touch);
    Clock::advance(2);
}

}  // namespace
}  // namespace exposure_screen_tests

namespace exposure_screen_tests {
namespace {

void expectRect(const gfx::Rect& actual, const gfx::Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-6);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-6);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-6);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-6);
}

}  // namespace

// The view tree by device: the column, the ruler twice its height with the zero dot at its
// middle, the label block at the column's centre, the fading mask, the offset bar, and the four
// buttons (none on a notched phone) where each device puts them.
TEST_F(ExposureScreenTest, TheColumnRulerLabelsBarAndButtonsSitWhereEachDevicePutsThem) {
    const struct {
        const char* profile;
        bool notched;
        double s, columnLeft, columnWidth, barTop, barWidth, labelX, preX, fillX;
    } cases[] = {
        // 390 x 844: S = 290.
        {"phone-notched", true, 290, 8, 8, 6, 220, 10.5, 0, 109.75},
        {"phone-classic", false, 314, 8, 8, 6, 220, 10.5, 0, 109.75},
        {"tablet", false, 400, 20, 2, 20, 320, 13.5, 2, 89.75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        use(c.profile);
        screen = std::make_shared<ExposureScreenVC>(c.notched, false);
        screen->setDelegate(camera);
        show();
        Clock::advance(1);
        const auto b = screen->view()->bounds();
        const auto column = screen->adjusterContainerView();
        // (The column waits shrunk until the bias leaves zero: its untransformed place.)
        expectRect(column->bounds(), {0, 0, c.columnWidth, c.s});
        EXPECT_NEAR(column->center().x, c.columnLeft + c.columnWidth / 2, 1e-6);
        EXPECT_NEAR(column->center().y, b.midY(), 1e-6);
        EXPECT_FALSE(column->clipsToBounds());
        EXPECT_TRUE(screen->view()->clipsToBounds());
        // The ruler: 10 wide and twice the column, its zero dot at half its height.
        EXPECT_NEAR(screen->adjusterView()->bounds().width(), 10, 1e-6);
        EXPECT_NEAR(screen->adjusterView()->bounds().height(), 2 * c.s, 1e-6);
        const auto& rulerLayers = screen->adjusterView()->layer()->sublayers();
        ASSERT_FALSE(rulerLayers.empty());
        const auto dot = rulerLayers.back();
        expectRect(dot->frame(), {-6, c.s - 1.5, 3, 3});
        EXPECT_DOUBLE_EQ(dot->cornerRadius(), 1.5);
        EXPECT_DOUBLE_EQ(dot->borderWidth(), 0.2);
        EXPECT_EQ(dot->borderColor(), gfx::Color::fromWhite(0, 0.8));
        // The label block, centred in the column, with its pointer at the block's middle.
        const auto labels = screen->mainLabel()->superlayer();
        ASSERT_TRUE(labels);
        EXPECT_EQ(labels->superlayer(), column->layer());
        expectRect(labels->frame(), {11, (c.s - 48) / 2, 60, 48});
        ASSERT_EQ(labels->sublayers().size(), 4u);
        const auto pointer = labels->sublayers()[0];
        expectRect(pointer->frame(), {-11, 23, 8, 2});
        EXPECT_DOUBLE_EQ(pointer->borderWidth(), 0.4);
        EXPECT_EQ(pointer->borderColor(), gfx::Color::fromWhite(0, 0.5));
        EXPECT_FALSE(pointer->masksToBounds());
        EXPECT_EQ(labels->sublayers()[1], screen->preLabel());
        EXPECT_EQ(labels->sublayers()[2], screen->mainLabel());
        EXPECT_EQ(labels->sublayers()[3], screen->postLabel());
        expectRect(screen->mainLabel()->frame(), {c.labelX, 15, 28, 18});
        expectRect(screen->postLabel()->frame(), {c.labelX, 30, 24, 14});
        expectRect(screen->preLabel()->frame(), {c.preX, 14, 12, 18});
        for (const auto& text : {screen->preLabel(), screen->mainLabel(), screen->postLabel()})
            EXPECT_DOUBLE_EQ(text->contentsScale(), ui::Screen::main()->scale());
        // The ruler fades out over the column's top and bottom fifth.
        const auto mask = std::dynamic_pointer_cast<layers::GradientLayer>(column->layer()->mask());
        ASSERT_TRUE(mask);
        expectRect(mask->frame(), {-8, 0, 88, c.s});
        EXPECT_EQ(mask->colors(), (std::vector<gfx::Color>{gfx::Color::fromWhite(1, 0), gfx::Color::white(),
                                                           gfx::Color::white(), gfx::Color::fromWhite(1, 0)}));
        EXPECT_EQ(mask->locations(), (std::vector<double>{0, 0.2, 0.8, 1.0}));
        EXPECT_EQ(mask->startPoint(), (gfx::Point{0.5, 0}));
        EXPECT_EQ(mask->endPoint(), (gfx::Point{0.5, 1}));
        // The offset bar along the top, its fill white; before the first offset places it, a
        // half-point sliver at the middle.
        expectRect(screen->adjusterBarContainerView2()->frame(), {b.midX() - c.barWidth / 2, c.barTop, c.barWidth, 2});
        const auto loaded = std::make_shared<ExposureScreenVC>(c.notched, false);
        loaded->loadViewIfNeeded();
        expectRect(loaded->indicatorFill2Layer()->frame(), {c.fillX, 0.1, 0.5, 2});
        EXPECT_EQ(screen->indicatorFill2Layer()->backgroundColor(), gfx::Color::white());
        EXPECT_DOUBLE_EQ(screen->indicatorFill2Layer()->cornerRadius(), 1);
        if (c.notched) {
            for (const auto& button : {screen->isoDurationButton(), screen->lockUnlockButton(),
                                       screen->highlightAlertButton(), screen->histogramButton()})
                EXPECT_FALSE(button);
        } else {
            const auto in = [&](const std::shared_ptr<PreviewScreenButton>& button) {
                return button->convertRectTo(button->bounds(), screen->view().get());
            };
            const bool phone = std::string(c.profile) != "tablet";
            if (phone) {
                // A column at the bottom right (lock, highlight, histogram upwards), the value
                // button at the bottom centre.
                expectRect(in(screen->lockUnlockButton()), {b.maxX() - 44, b.maxY() - 44, 40, 40});
                expectRect(in(screen->highlightAlertButton()), {b.maxX() - 44, b.maxY() - 92, 40, 40});
                expectRect(in(screen->histogramButton()), {b.maxX() - 44, b.maxY() - 140, 40, 40});
                expectRect(in(screen->isoDurationButton()), {b.midX() - 70, b.maxY() - 44, 140, 40});
            } else {
                // The lock at the bottom left with the value button beside it; the highlight and
                // histogram buttons at the top left.
                expectRect(in(screen->lockUnlockButton()), {20, b.maxY() - 60, 40, 40});
                expectRect(in(screen->isoDurationButton()), {80, b.maxY() - 60, 140, 40});
                expectRect(in(screen->highlightAlertButton()), {20, 20, 40, 40});
                expectRect(in(screen->histogramButton()), {80, 20, 40, 40});
            }
        }
        window.reset();
        screen.reset();
    }
}

// The value, sign and unit texts: the screen's bold face, with monospaced digits for the value
// and small capitals for the unit, white with a black stroke around the text.
TEST_F(ExposureScreenTest, TheBiasTextsAreWhiteWithABlackStrokeAroundThemInTheirOwnFaces) {
    use("phone-classic");
    make(false);
    screen->loadViewIfNeeded();
    // The buttons' first kinds: the lock starts as the kind that draws no icon, until the camera's
    // exposure mode makes it the lock's or the automatic mode's.
    EXPECT_EQ(screen->isoDurationButton()->buttonType, PreviewButtonType::isoDurationButton);
    EXPECT_EQ(screen->lockUnlockButton()->buttonType, PreviewButtonType::focusAutoButton);
    EXPECT_EQ(screen->highlightAlertButton()->buttonType, PreviewButtonType::highlightShadowButton);
    EXPECT_EQ(screen->histogramButton()->buttonType, PreviewButtonType::expososureHistogramButton);
    const auto black = gfx::Color::fromWhite(0, 1);
    const struct {
        std::shared_ptr<layers::TextLayer> layer;
        const char* text;
        double stroke;
        std::optional<double> kern;
        std::vector<gfx::FontFeature> features;
    } cases[] = {
        {screen->preLabel(), " ", -1.0, -0.8, {}},
        {screen->postLabel(), "ev", -0.5, std::nullopt, app::withSmallCaps(*gfx::Font::named("SofiaSansSemiCondensed-Regular_Bold", 14)).features()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(c.layer->attributedString());
        EXPECT_EQ(c.layer->attributedString()->string(), c.text);
        const auto a = c.layer->attributedString()->attributesAt(0);
        EXPECT_EQ(a.foregroundColor, gfx::Color::white());
        EXPECT_EQ(a.strokeColor, black);
        EXPECT_EQ(a.strokeWidth, c.stroke);
        EXPECT_EQ(a.kern, c.kern);
        ASSERT_TRUE(a.font);
        EXPECT_EQ(a.font->name(), "SofiaSansSemiCondensed-Regular_Bold");
        EXPECT_EQ(a.font->features(), c.features);
    }
    const auto& value = screen->mainLabelAttributes();
    EXPECT_EQ(value.foregroundColor, gfx::Color::white());
    EXPECT_EQ(value.strokeColor, black);
    EXPECT_EQ(value.strokeWidth, -0.8);
    EXPECT_EQ(value.kern, -0.8);
    ASSERT_TRUE(value.font);
    EXPECT_EQ(*value.font, app::withMonospacedDigits(*gfx::Font::named("SofiaSansSemiCondensed-Regular_Bold", 16)));
}

// Each exposure mode: the lock button's kind, the colours of the bias texts, the zero dot and
// the ticks, the read-out's highlight and the top bar; and what a press on the lock asks the
// camera for from that mode (continuous automatic while no mode is known yet).
TEST_F(ExposureScreenTest, EachExposureModeSetsTheLockTheColoursTheReadOutAndWhatTheLockAsksFor) {
    use("phone-classic");
    make(false);
    screen->loadViewIfNeeded();
    screen->previewScreenButtonPressed(PreviewButtonType::exposureAutoButton);
    EXPECT_EQ(camera->modes, std::vector<capture::ExposureMode>{capture::ExposureMode::continuousAutoExposure});
    show();
    Clock::advance(1);
    using Mode = capture::ExposureMode;
    const auto orange = gfx::Color::named("Orange").value();
    const auto white = gfx::Color::named("White").value();
    const auto subtitle = gfx::Color::named("Subtitle").value().resolved(gfx::InterfaceStyle::dark);
    const struct {
        Mode mode;
        PreviewButtonType kind;
        bool orangeTexts, custom;
        Mode asked;
    } cases[] = {
        {Mode::custom, PreviewButtonType::expososureLockButton, true, true, Mode::continuousAutoExposure},
        {Mode::continuousAutoExposure, PreviewButtonType::exposureAutoButton, false, false, Mode::locked},
        {Mode::locked, PreviewButtonType::expososureLockButton, true, false, Mode::continuousAutoExposure},
        {Mode::autoExpose, PreviewButtonType::exposureAutoButton, false, false, Mode::locked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        screen->updateControls(c.mode);
        Clock::advance(1);
        EXPECT_EQ(screen->lockUnlockButton()->buttonType, c.kind);
        const auto value = c.orangeTexts ? orange : white;
        const auto unit = c.orangeTexts ? orange.withAlphaComponent(0.6) : subtitle;
        EXPECT_EQ(screen->mainLabelAttributes().foregroundColor, value);
        for (const auto& layer : {screen->preLabel(), screen->mainLabel()}) {
            ASSERT_TRUE(layer->attributedString());
            EXPECT_EQ(layer->attributedString()->attributesAt(0).foregroundColor, value);
        }
        ASSERT_TRUE(screen->postLabel()->attributedString());
        EXPECT_EQ(screen->postLabel()->attributedString()->attributesAt(0).foregroundColor, unit);
        EXPECT_EQ(screen->adjusterView()->tintColor(), value);
        const auto& readOut = *screen->isoDurationButton();
        EXPECT_EQ(readOut.isHighlighted, c.custom);
        ASSERT_TRUE(readOut.label1 && readOut.label1->attributedString());
        // The pointer is red whatever the mode; the zero dot takes the value's colour.
        EXPECT_EQ(screen->mainLabel()->superlayer()->sublayers().front()->backgroundColor(), gfx::Color::named("Red").value());
        EXPECT_EQ(screen->adjusterView()->layer()->sublayers().back()->backgroundColor(), value);
        // The read-out's values and units take the screen's colours on its plain face; lit orange
        // (custom), they are dark and read at 4.5:1 or more in either appearance's orange.
        for (const auto& [valueLabel, unitLabel] : {std::pair{readOut.label1, readOut.unitLabel1}, std::pair{readOut.label2, readOut.unitLabel2}}) {
            ASSERT_TRUE(valueLabel && valueLabel->attributedString() && unitLabel && unitLabel->attributedString());
            const auto readOutValue = valueLabel->attributedString()->attributesAt(0).foregroundColor;
            const auto readOutUnit = unitLabel->attributedString()->attributesAt(0).foregroundColor;
            if (!c.custom) {
                EXPECT_EQ(readOutValue, value);
                EXPECT_EQ(readOutUnit, unit);
                continue;
            }
            ASSERT_TRUE(readOutValue && readOutUnit);
            for (const auto style : {gfx::InterfaceStyle::light, gfx::InterfaceStyle::dark}) {
                const auto lit = gfx::Color::named("PSBHighlight").value().resolved(style);
                EXPECT_GE(contrastOn(*readOutValue, lit), 7) << static_cast<int>(style);
                EXPECT_GE(contrastOn(*readOutUnit, lit), 4.5) << static_cast<int>(style);
            }
        }
        if (c.custom) {
            EXPECT_FALSE(screen->adjusterBarContainerView2()->isHidden());
            EXPECT_EQ(screen->adjusterBarContainerView2()->alpha(), 1);
        }
        camera->modes.clear();
        screen->previewScreenButtonPressed(c.kind);
        EXPECT_EQ(camera->modes, std::vector<Mode>{c.asked});
    }
}

// The offset fill on the phone's 220-point top bar: 16 EV span the bar, the fill runs from 3
// points beside the middle to the offset; the offset is held to ±8 and taken to a tenth.
TEST_F(ExposureScreenTest, TheOffsetFillRunsFromBesideTheMiddleToTheOffsetOnItsSide) {
    use("phone-classic");
    make(false);
    show();
    Clock::advance(1);
    ASSERT_DOUBLE_EQ(screen->adjusterBarContainerView2()->bounds().width(), 220);
    const struct {
        float offset, shown;
        double x, width;
    } cases[] = {
        {8, 8, 113, 107}, {0, 0, 110, 0}, {-8, -8, 0, 107}, {12, 8, 113, 107}, {-0.05f, -0.1f, 108.625, 0}, {4.04f, 4, 113, 52},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        screen->updateOffsetIndicator(c.offset, false);
        Clock::advance(0.1);
        EXPECT_FLOAT_EQ(screen->exposureOffset(), c.shown);
        EXPECT_DOUBLE_EQ(screen->adjusterBar2Width(), 220);
        const auto frame = screen->indicatorFill2Layer()->frame();
        EXPECT_NEAR(frame.origin.x, c.x, 1e-9);
        EXPECT_NEAR(frame.size.width, c.width, 1e-9);
        EXPECT_DOUBLE_EQ(frame.origin.y, 0);
        EXPECT_DOUBLE_EQ(frame.size.height, 2);
    }
}

// The fill is a plain layer, which takes no part in a view animation: asked to animate it moves
// over a fifth of a second from where it shows, drawn at 30 frames a second; otherwise at once.
TEST_F(ExposureScreenTest, TheOffsetFillMovesOverAFifthOfASecondAtThirtyFramesOrAtOnce) {
    use("phone-classic");
    make(false);
    show();
    Clock::advance(1);
    const auto fill = screen->indicatorFill2Layer();
    screen->updateOffsetIndicator(4, false);
    EXPECT_TRUE(fill->animationKeys().empty());
    EXPECT_EQ(fill->frame(), (gfx::Rect{113, 0, 52, 2}));
    Clock::advance(1);

    screen->updateOffsetIndicator(-4, true);
    EXPECT_EQ(fill->frame(), (gfx::Rect{55, 0, 52, 2}));
    for (const char* key : {"position", "bounds"}) {
        const auto animation = fill->animationForKey(key);
        ASSERT_TRUE(animation) << key;
        EXPECT_DOUBLE_EQ(animation->duration, 0.2) << key;
        EXPECT_EQ(animation->preferredFrameRateRange, (layers::FrameRateRange{30, 30, 30})) << key;
    }
    Clock::advance(0.1);
    const double midway = fill->presentation()->frame().origin.x;
    EXPECT_GT(midway, 55);
    EXPECT_LT(midway, 113);
    Clock::advance(0.15);
    EXPECT_EQ(fill->presentation()->frame(), (gfx::Rect{55, 0, 52, 2}));
}

// Off a notched phone the screen's own ISO-and-duration button reads out the camera: the whole ISO
// in its first label, the duration in its second.
TEST_F(ExposureScreenTest, TheIsoAndDurationButtonReadsOutTheWholeIsoAndTheDuration) {
    use("phone-classic");
    make(false);
    show();
    Clock::advance(1);
    const auto button = screen->isoDurationButton();
    ASSERT_TRUE(button && button->label1 && button->label2);
    const auto text = [](const std::shared_ptr<layers::TextLayer>& label) {
        const auto string = label->attributedString();
        return string ? string->string() : std::string();
    };
    screen->updateISOLabel(399.6f);
    EXPECT_EQ(text(button->label1), "400");
    screen->updateISOLabel(32);
    EXPECT_EQ(text(button->label1), "32");
    screen->updateDurationLabel(1.0 / 60);
    EXPECT_EQ(text(button->label2), ExposureScreenVC::formattedDuration(1.0 / 60));
    EXPECT_FALSE(text(button->label2).empty());
    EXPECT_EQ(text(button->label1), "32") << "the duration leaves the ISO alone";
}

// A crown turn moves the ruler 140 points a step, up for a positive turn and no further than the
// top end; the bias follows, and the column stays as it was: away at no bias.
TEST_F(ExposureScreenTest, ACrownTurnMovesTheRulerAndLeavesTheColumnAsItWas) {
    use("phone-classic");
    make(false);
    show();
    Clock::advance(1);
    ASSERT_TRUE(screen->adjusterContainerView()->isHidden());
    const double h = screen->columnHeight();
    camera->deviceCalls.clear();
    screen->adjustBias(0.1);
    // The device is locked around the move, and the ruler's new place writes the bias meanwhile.
    ASSERT_GE(camera->deviceCalls.size(), 3u);
    EXPECT_EQ(camera->deviceCalls.front(), "lock");
    EXPECT_EQ(camera->deviceCalls.back(), "unlock");
    EXPECT_EQ(camera->deviceCalls[1].rfind("bias ", 0), 0u) << camera->deviceCalls[1];
    Clock::advance(1);
    EXPECT_NEAR(screen->adjusterView()->center().y, h / 2 - 14, 1e-6);
    EXPECT_FLOAT_EQ(screen->exposureBias(), std::round(-14 / (2 * h) * 16 * 10) / 10);
    EXPECT_TRUE(screen->adjusterContainerView()->isHidden());
    screen->adjustBias(100);
    Clock::advance(1);
    EXPECT_NEAR(screen->adjusterView()->center().y, -0.5 * h, 1e-6);
    EXPECT_FLOAT_EQ(screen->exposureBias(), -8);
    EXPECT_TRUE(screen->adjusterContainerView()->isHidden());
}

}  // namespace exposure_screen_tests

namespace exposure_screen_tests {
namespace {

using Curve = layers::MediaTimingFunction;

// The animation a view animation left on `layer` under `key`: its length, its curve (none for a
// spring) and a spring's damping ratio.
struct Timing {
    double duration = -1;
    std::optional<Curve> curve;
    std::optional<double> dampingRatio;
    double initialVelocity = 0;
};

Timing timingOf(const std::shared_ptr<layers::Layer>& layer, const std::string& key) {
    const auto animation = layer->animationForKey(key);
    if (!animation) return {};
    Timing t;
    t.duration = animation->duration;
    if (const auto spring = std::dynamic_pointer_cast<const layers::SpringAnimation>(animation)) {
        t.dampingRatio = spring->damping / (2 * std::sqrt(spring->stiffness * spring->mass));
        t.initialVelocity = spring->initialVelocity;
    } else {
        t.curve = animation->timingFunction;
    }
    return t;
}

void expectTiming(const std::shared_ptr<layers::Layer>& layer, const std::string& key, double duration, const Curve& curve) {
    const auto t = timingOf(layer, key);
    EXPECT_NEAR(t.duration, duration, 1e-9) << key;
    EXPECT_EQ(t.curve, std::optional<Curve>(curve)) << key;
}

int countOf(const std::string& feedback) {
    const auto all = ui::FeedbackLog::shared().descriptions();
    return static_cast<int>(std::count(all.begin(), all.end(), feedback));
}

// The cube turn the sign takes while a finger is on the ruler, or none.
std::shared_ptr<const layers::Transition> signTurn(const std::shared_ptr<layers::TextLayer>& sign) {
    for (const auto& key : sign->animationKeys())
        if (const auto turn = std::dynamic_pointer_cast<const layers::Transition>(sign->animationForKey(key))) return turn;
    return nullptr;
}

std::string textIn(const std::shared_ptr<layers::TextLayer>& layer) {
    return layer->attributedString() ? layer->attributedString()->string() : std::string();
}

}  // namespace

// Two drags, one after the other: the device locked for each and unlocked at its end, the buttons
// shrunk away in 0.2 s and back 0.75 s after the last release (a drag begun meanwhile keeps them
// away), the ruler following the finger from where the pan began with its ticks drawn again at
// each move, the sign turning over as a cube while the finger is on it, and the column's timings.
TEST_F(ExposureScreenTest, TwoDragsLockMoveAndLetGoOnTheirTimings) {
    use("phone-classic");
    make(false);
    show();
    Clock::advance(1);
    ui::FeedbackLog::shared().clear();
    camera->deviceCalls.clear();
    const double middle = screen->columnHeight() / 2;
    const auto ruler = screen->adjusterView();
    const auto rulerLayer = std::static_pointer_cast<layers::ShapeLayer>(ruler->layer());
    const auto column = screen->adjusterContainerView();
    const auto lock = screen->lockUnlockButton();
    testsupport::LogCapture::begin();
    gfx::Point at{100, 300};
    auto touch = window->touchBegan(at);
    Clock::advance(1.0 / 60);
    at.y += 12;
    window->touchMoved(at, touch);
    // Began: listening, locked, the column coming in, the buttons going, the ticks spread.
    ASSERT_TRUE(screen->listenToScroll());
    EXPECT_EQ(camera->deviceCalls, std::vector<std::string>{"lock"});
    EXPECT_TRUE(ruler->doExpand);
    EXPECT_FALSE(column->isHidden());
    expectTiming(column->layer(), "opacity", 0.3, Curve::easeOut());
    expectTiming(lock->layer(), "transform", 0.2, Curve::easeIn());
    expectTiming(rulerLayer, "path", 0.2, Curve::easeInEaseOut());
    EXPECT_DOUBLE_EQ(ruler->layer()->position().y, middle) << "the pan's beginning does not move the ruler";
    const auto firstTicks = rulerLayer->path();
    for (int i = 0; i < 3; ++i) {
        Clock::advance(1.0 / 60);
        at.y += 10;
        window->touchMoved(at, touch);
    }
    EXPECT_DOUBLE_EQ(ruler->layer()->position().y, middle + 30) << "from the translation the pan began with";
    EXPECT_FALSE(rulerLayer->path() == firstTicks) << "the ticks follow the ruler";
    EXPECT_EQ(textIn(screen->preLabel()), "+");
    auto turn = signTurn(screen->preLabel());
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->type, layers::TransitionType::cube);
    EXPECT_EQ(turn->subtype, layers::TransitionSubtype::fromBottom);
    EXPECT_DOUBLE_EQ(turn->duration, 0.2);
    EXPECT_EQ(camera->deviceCalls.size(), 4u) << "each move tells the device";
    Clock::advance(0.35);
    EXPECT_TRUE(lock->isHidden());
    EXPECT_EQ(countOf("selection"), 1) << "the column is in";
    Clock::advance(0.5);
    window->touchEnded(at, touch);
    // Ended slowly: the ticks settle over 0.5 s and the device is let go.
    EXPECT_FALSE(ruler->doExpand);
    EXPECT_FALSE(screen->listenToScroll());
    EXPECT_EQ(camera->deviceCalls.back(), "unlock");
    expectTiming(rulerLayer, "path", 0.5, Curve::easeOut());

    // A second drag 0.3 s later, upwards past zero: the first drag's timer no longer runs.
    Clock::advance(0.3);
    camera->deviceCalls.clear();
    touch = window->touchBegan(at);
    Clock::advance(1.0 / 60);
    at.y -= 12;
    window->touchMoved(at, touch);
    for (int i = 0; i < 2; ++i) {
        Clock::advance(1.0 / 60);
        at.y -= 20;
        window->touchMoved(at, touch);
    }
    EXPECT_DOUBLE_EQ(ruler->layer()->position().y, middle - 10);
    EXPECT_EQ(textIn(screen->preLabel()), "-");
    turn = signTurn(screen->preLabel());
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->subtype, layers::TransitionSubtype::fromTop);
    Clock::advance(1);
    EXPECT_TRUE(lock->isHidden()) << "the buttons stay away while the finger is down";
    window->touchEnded(at, touch);
    EXPECT_EQ(camera->deviceCalls.front(), "lock");
    EXPECT_EQ(camera->deviceCalls.back(), "unlock");
    Clock::advance(0.7);
    EXPECT_TRUE(lock->isHidden());
    Clock::advance(0.1);
    EXPECT_FALSE(lock->isHidden()) << "0.75 s after the release";
    expectTiming(lock->layer(), "transform", 0.2, Curve::easeOut());
    Clock::advance(1);
    EXPECT_FALSE(column->isHidden()) << "a bias is left";
    const auto lines = testsupport::LogCapture::end();
    EXPECT_NE(lines.find("moveBiasAdjusterIn\n"), std::string::npos);
}

// A slow release beyond an end slides the ruler back to that end in 0.2 s, eased out at the top
// and in at the bottom; the bias stays at the limit and the device is let go.
TEST_F(ExposureScreenTest, ARulerLetGoBeyondAnEndSlidesBackToIt) {
    use("phone-classic");
    make(false);
    show();
    Clock::advance(1);
    const double h = screen->columnHeight();
    const struct {
        double from, dy, end;
        float bias;
        Curve curve;
    } cases[] = {
        {650, -400, -0.5 * h, -8, Curve::easeOut()},
        {100, 400, 1.5 * h, 8, Curve::easeIn()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dy);
        screen->resetBias(false);
        Clock::advance(1);
        camera->deviceCalls.clear();
        drag({100, c.from}, c.dy);
        ASSERT_TRUE(c.dy < 0 ? screen->adjusterView()->layer()->position().y < c.end
                             : screen->adjusterView()->layer()->position().y > c.end);
        Clock::advance(0.5);
        window->touchEnded({100, c.from + c.dy}, held);
        expectTiming(screen->adjusterView()->layer(), "position", 0.2, c.curve);
        EXPECT_EQ(camera->deviceCalls.back(), "unlock");
        Clock::advance(0.3);
        EXPECT_DOUBLE_EQ(screen->adjusterView()->layer()->position().y, c.end);
        EXPECT_FLOAT_EQ(screen->exposureBias(), c.bias);
        Clock::advance(2);
    }
}

// The column moving in and out by itself: its trace lines, its timings, the knock at each end, no
// second move-in while it is shown, and "DOUBLE CHECK 2" for a move-out of a column already away.
TEST_F(ExposureScreenTest, TheColumnMovesInAndOutWithItsTracesTimingsAndKnocks) {
    use("phone-classic");
    make(false);
    show();
    Clock::advance(1);
    const auto column = screen->adjusterContainerView();
    ASSERT_TRUE(column->isHidden());
    ui::FeedbackLog::shared().clear();
    testsupport::LogCapture::begin();
    screen->moveBiasAdjusterOut();
    EXPECT_EQ(testsupport::LogCapture::end(), "moveBiasAdjusterOut\nDOUBLE CHECK 2\n");
    EXPECT_FALSE(column->layer()->animationForKey("opacity"));

    testsupport::LogCapture::begin();
    screen->moveBiasAdjusterIn();
    EXPECT_EQ(testsupport::LogCapture::end(), "moveBiasAdjusterIn\n");
    EXPECT_FALSE(column->isHidden());
    expectTiming(column->layer(), "opacity", 0.3, Curve::easeOut());
    Clock::advance(0.4);
    EXPECT_EQ(column->alpha(), 1);
    EXPECT_TRUE(column->transform().isIdentity());
    EXPECT_EQ(countOf("selection"), 1);
    screen->moveBiasAdjusterIn();
    EXPECT_FALSE(column->layer()->animationForKey("opacity")) << "already in";

    testsupport::LogCapture::begin();
    screen->moveBiasAdjusterOut();
    EXPECT_EQ(testsupport::LogCapture::end(), "moveBiasAdjusterOut\n");
    expectTiming(column->layer(), "opacity", 0.3, Curve::easeIn());
    EXPECT_FALSE(column->isHidden()) << "hidden only once it has faded";
    Clock::advance(0.4);
    EXPECT_TRUE(column->isHidden());
    EXPECT_EQ(column->alpha(), 0);
    EXPECT_NEAR(column->transform().a, 0.8, 1e-9);
    EXPECT_EQ(countOf("selection"), 2);

    // A finger that comes down while the column fades out brings it straight back in at the end of
    // the fade, with its own trace and knock, instead of hiding it.
    screen->moveBiasAdjusterIn();
    Clock::advance(0.4);
    ASSERT_EQ(countOf("selection"), 3);
    testsupport::LogCapture::begin();
    screen->moveBiasAdjusterOut();
    Clock::advance(0.1);
    const gfx::Point at{200, 300};
    const auto touch = window->touchBegan(at);
    Clock::advance(0.22);
    EXPECT_EQ(testsupport::LogCapture::end(), "moveBiasAdjusterOut\nmoveBiasAdjusterIn\n");
    EXPECT_FALSE(column->isHidden());
    expectTiming(column->layer(), "opacity", 0.3, Curve::easeOut());
    EXPECT_EQ(countOf("selection"), 3) << "no knock for a hiding that did not happen";
    window->touchEnded(at, touch);
    Clock::advance(0.4);
    EXPECT_EQ(column->alpha(), 1);
    EXPECT_TRUE(column->transform().isIdentity());
    EXPECT_EQ(countOf("selection"), 4);
}

// A long press away from any point: the bias back to zero, a success knock, the camera's reset,
// the reset offered as a shortcut, and the white pulse under everything, drawn at the fast rate
// and gone when its animation tells the screen it stopped.
TEST_F(ExposureScreenTest, ALongPressResetsTheBiasWithAPulseThatGoesWhenItsAnimationStops) {
    use("phone-classic");
    make(false);
    show();
    Clock::advance(1);
    screen->adjustBias(0.5);
    Clock::advance(1);
    ASSERT_NE(screen->exposureBias(), 0);
    ui::FeedbackLog::shared().clear();
    const auto touch = window->touchBegan({200, 300});
    Clock::advance(0.6);
    EXPECT_EQ(screen->exposureBias(), 0);
    EXPECT_EQ(countOf("notification success"), 1);
    const auto activity = screen->view()->userActivity();
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->activityType, "com.zulk.orvela.resetExposure");
    EXPECT_EQ(activity->title, "Reset Exposure");
    const auto pulse = screen->view()->layer()->sublayers().front();
    expectRect(pulse->frame(), {190, 290, 20, 20});
    EXPECT_DOUBLE_EQ(pulse->cornerRadius(), 10);
    EXPECT_EQ(pulse->backgroundColor(), gfx::Color::named("White").value());
    EXPECT_EQ(pulse->opacity(), 0);
    const auto group = std::dynamic_pointer_cast<const layers::AnimationGroup>(pulse->animationForKey("PulseAnimation"));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->duration, 0.5);
    EXPECT_EQ(group->timingFunction, std::optional<Curve>(Curve::easeIn()));
    EXPECT_EQ(group->value("id").stringValue(), std::optional<std::string>("PulseAnimation"));
    EXPECT_EQ(group->object<layers::Layer>("animationLayer"), pulse);
    const layers::FrameRateRange fast{80, 120, 120};
    EXPECT_EQ(group->preferredFrameRateRange, fast);
    ASSERT_EQ(group->animations.size(), 2u);
    EXPECT_EQ(group->animations[0]->preferredFrameRateRange, fast);
    const auto grow = std::dynamic_pointer_cast<const layers::BasicAnimation>(group->animations[0]);
    const auto fade = std::dynamic_pointer_cast<const layers::BasicAnimation>(group->animations[1]);
    ASSERT_TRUE(grow && fade);
    EXPECT_EQ(grow->keyPath, "transform.scale");
    EXPECT_EQ(fade->keyPath, "opacity");
    EXPECT_EQ(grow->toValue, layers::AnimationValue(50.0));
    EXPECT_EQ(fade->fromValue, layers::AnimationValue(0.6));
    Clock::advance(0.6);
    EXPECT_FALSE(pulse->superlayer()) << "gone when the group stops";
    window->touchEnded({200, 300}, touch);
}

}  // namespace exposure_screen_tests

namespace exposure_screen_tests {
namespace {

// A camera screen that can always show a guide, noting which.
class GuideHost : public ui::ViewController, public QuickGuideHost {
public:
    bool canShowQuickGuide(int) override { return true; }
    void showQuickGuide(int screenNumber) override { shown.push_back(screenNumber); }
    std::vector<int> shown;
};

}  // namespace

// The screen as loaded: a clipping view whose margins ignore the safe area, a clear gesture
// surface over all of it, a clear column, left-aligned texts, a white zero dot at the screen's
// scale, and its three icon buttons unlit on their normal background with the screen as their
// delegate.
TEST_F(ExposureScreenTest, AsLoadedItsSurfacesAreClearAndItsButtonsUnlitAndItsOwn) {
    use("phone-classic");
    make(false);
    show();
    const auto root = screen->view();
    EXPECT_TRUE(root->clipsToBounds());
    EXPECT_FALSE(root->insetsLayoutMarginsFromSafeArea());
    const auto surface = root->subviews().front();
    EXPECT_EQ(surface->frame(), root->bounds());
    EXPECT_EQ(surface->backgroundColor(), gfx::Color::fromWhite(0, 0));
    EXPECT_EQ(surface->gestureRecognizers().size(), 4u);
    EXPECT_EQ(screen->adjusterContainerView()->backgroundColor(), gfx::Color::fromWhite(0, 0));
    for (const auto& text : {screen->preLabel(), screen->mainLabel(), screen->postLabel()})
        EXPECT_EQ(text->alignmentMode(), layers::TextLayerAlignment::left);
    const auto dot = screen->adjusterView()->layer()->sublayers().back();
    EXPECT_EQ(dot->backgroundColor(), gfx::Color::named("White").value());
    EXPECT_DOUBLE_EQ(dot->contentsScale(), ui::Screen::main()->scale());
    const auto normal = PreviewScreenButton::make();
    normal->setNormalBackground();
    for (const auto& button : {screen->lockUnlockButton(), screen->highlightAlertButton(), screen->histogramButton()}) {
        EXPECT_FALSE(button->isHighlighted);
        EXPECT_EQ(button->layer()->backgroundColor(), normal->layer()->backgroundColor());
    }
    EXPECT_EQ(screen->isoDurationButton()->superview()->superview(), root) << "in its stack";
    for (const auto& button : {screen->isoDurationButton(), screen->lockUnlockButton(), screen->highlightAlertButton(), screen->histogramButton()})
        EXPECT_EQ(button->delegate.lock().get(), static_cast<PreviewScreenButtonDelegate*>(screen.get()));
}

// The first visit opens the exposure screen's guide once, forgets the histogram and remembers the
// visit; a later visit opens nothing.
TEST_F(ExposureScreenTest, TheFirstVisitOpensTheGuideOnceAndForgetsTheHistogram) {
    use("phone-classic");
    settings()->removeObject("exposureScreenVisited");
    settings()->set(foundation::Value(1), "HistogramVisible");
    const auto host = std::make_shared<GuideHost>();
    for (int visit = 0; visit < 2; ++visit) {
        make(false);
        host->addChild(screen);
        screen->loadViewIfNeeded();
        screen->removeFromParent();
    }
    EXPECT_EQ(host->shown, std::vector<int>{2});
    EXPECT_FALSE(settings()->object("HistogramVisible"));
    EXPECT_EQ(settings()->boolValue("exposureScreenVisited"), std::optional<bool>(true));
}

// From the camera: the bias placed at once, or in 0.2 s with a knock at its end; the camera's mode
// shown; and a press on a kind the screen has no action for does nothing.
TEST_F(ExposureScreenTest, TheCamerasStateComesInAtOnceOrOverAFifthOfASecond) {
    use("phone-classic");
    make(false);
    show();
    Clock::advance(1);
    ASSERT_TRUE(camera->device->lockForConfiguration());
    camera->device->setExposureTargetBias(2);
    camera->device->setExposureMode(capture::ExposureMode::locked);
    camera->device->unlockForConfiguration();
    Clock::advance(1);
    const auto rulerLayer = screen->adjusterView()->layer();
    screen->updateFromDevice(false);
    EXPECT_FALSE(rulerLayer->animationForKey("position"));
    EXPECT_DOUBLE_EQ(rulerLayer->position().y, screen->positionForBias(2));
    EXPECT_EQ(screen->exposureMode(), std::optional<capture::ExposureMode>(capture::ExposureMode::locked));
    EXPECT_EQ(screen->lockUnlockButton()->buttonType, PreviewButtonType::expososureLockButton);
    screen->resetBias(false);
    Clock::advance(1);
    ui::FeedbackLog::shared().clear();
    screen->updateFromDevice(true);
    const auto t = timingOf(rulerLayer, "position");
    EXPECT_DOUBLE_EQ(t.duration, 0.2);
    Clock::advance(0.25);
    EXPECT_EQ(countOf("selection"), 1);
    Clock::advance(1);

    // The top bar springs in for custom exposure: half a second, damping 0.7, velocity 1.
    screen->adjusterBarContainerView2()->setAlpha(0);
    screen->updateControls(capture::ExposureMode::custom);
    const auto bar = timingOf(screen->adjusterBarContainerView2()->layer(), "opacity");
    EXPECT_DOUBLE_EQ(bar.duration, 0.5);
    ASSERT_TRUE(bar.dampingRatio);
    EXPECT_NEAR(*bar.dampingRatio, 0.7, 1e-9);
    EXPECT_DOUBLE_EQ(bar.initialVelocity, 1.0);
    Clock::advance(1);

    camera->modes.clear();
    camera->deviceCalls.clear();
    const int resets = camera->resets;
    for (const auto kind : {PreviewButtonType::focusAutoButton, PreviewButtonType::whiteBalanceAutoButton}) screen->previewScreenButtonPressed(kind);
    Clock::advance(1);
    EXPECT_TRUE(camera->modes.empty());
    EXPECT_TRUE(camera->deviceCalls.empty());
    EXPECT_EQ(camera->resets, resets);
    EXPECT_FALSE(screen->histogramVisible());
    EXPECT_TRUE(screen->view()->window());
}

// The histogram button opens the histogram from a vertical line in 0.2 s, eased in, at its place
// on each device; its curves first ease out, then follow linearly once it is open, and the button
// takes no touch meanwhile.
TEST_F(ExposureScreenTest, TheHistogramOpensFromALineWhereEachDevicePutsIt) {
    for (const char* profile : {"phone-classic", "tablet"}) {
        SCOPED_TRACE(profile);
        use(profile);
        make(false);
        show();
        Clock::advance(1);
        const auto b = screen->view()->bounds();
        const bool phone = std::string(profile) != "tablet";
        screen->previewScreenButtonPressed(PreviewButtonType::expososureHistogramButton);
        const auto display = screen->histogramView();
        ASSERT_TRUE(display);
        expectRect(display->frame(), phone ? gfx::Rect{b.midX() - 110, 20, 220, 48} : gfx::Rect{b.midX() - 160, 40, 320, 72});
        EXPECT_EQ(display->animationCurve, Curve::easeOut());
        expectTiming(display->layer(), "transform", 0.2, Curve::easeIn());
        const auto opening = std::dynamic_pointer_cast<const layers::BasicAnimation>(display->layer()->animationForKey("transform"));
        ASSERT_TRUE(opening);
        EXPECT_FALSE(screen->histogramButton()->isUserInteractionEnabled());
        Clock::advance(0.3);
        EXPECT_EQ(display->animationCurve, Curve::linear());
        EXPECT_EQ(display->curvePush, 1);
        EXPECT_TRUE(screen->histogramButton()->isUserInteractionEnabled());
        EXPECT_TRUE(display->transform().isIdentity());
        window.reset();
        screen.reset();
        settings()->removeObject("HistogramVisible");
    }
}

// The kind the user switches the histogram to is the screen's to remember, for the next appearance;
// closing forgets it and leaving the screen with the histogram open keeps it.
TEST_F(ExposureScreenTest, TheHistogramsKindIsRememberedUntilItCloses) {
    use("phone-classic");
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "screen left");
        make(false);
        show();
        Clock::advance(1);
        screen->previewScreenButtonPressed(PreviewButtonType::expososureHistogramButton);
        Clock::advance(1);
        const auto display = screen->histogramView();
        ASSERT_TRUE(display);
        EXPECT_EQ(settings()->intValue("HistogramVisible"), 1);
        for (const auto& [kind, stored] : {std::pair{HistogramDisplay::Type::luminance, 2}, std::pair{HistogramDisplay::Type::rgb, 1}}) {
            display->tapped(*display->tapGesture);
            Clock::advance(1);
            EXPECT_EQ(display->type, kind);
            EXPECT_EQ(settings()->intValue("HistogramVisible"), stored);
        }
        display->tapped(*display->tapGesture);
        Clock::advance(1);
        if (closed) {
            screen->previewScreenButtonPressed(PreviewButtonType::expososureHistogramButton);
            Clock::advance(1);
            EXPECT_FALSE(settings()->object("HistogramVisible").has_value());
        } else {
            screen->prepareForRemoval();
            Clock::advance(1);
            EXPECT_EQ(settings()->intValue("HistogramVisible"), 2);
        }
        window.reset();
        screen.reset();
        settings()->removeObject("HistogramVisible");
    }
}

}  // namespace exposure_screen_tests
