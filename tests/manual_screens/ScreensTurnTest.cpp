// The exposure screens and their control strip while the interface turns. The camera screen stays
// portrait; a stand-in camera controller holds a portrait preview and, as the real one does, turns
// the open screen alongside the transition and gives it the preview's frame. The screens must end
// upright with their sides swapped in landscape, meter where the finger is, keep touches out while
// turning, and the strip's buttons must turn with the interface.
#include "camera_screen/PreviewScreenButton.h"
#include "manual_screens/AdjuterBar.h"
#include "manual_screens/BiasRulerBar.h"
#include "manual_screens/ControlStripButton.h"
#include "manual_screens/ControlStripView.h"
#include "manual_screens/ExposureScreenVC.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "common/OrientationMapping.h"
#include "common/SettingsKey.h"
#include "manual_screens/RulerScale.h"
#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/layers/Layer.h"
#include "platform/layers/TextLayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "preview/HistogramDisplay.h"
#include "tests/support/PixelDifferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace screens_turn_tests {
namespace {

using dispatch::Clock;
using Orientation = ui::InterfaceOrientation;
constexpr double kPi = std::numbers::pi;
// The preview the screens lie over: portrait, as the camera screen keeps it.
const gfx::Rect kPreview{0, 0, 375, 500};

double angleOf(const ui::View& view) {
    const auto t = view.transform();
    return std::atan2(t.b, t.a);
}

void expectAngle(double actual, double expected) {
    // The same turn: the difference is a whole number of full turns.
    EXPECT_NEAR(std::remainder(actual - expected, 2 * kPi), 0, 1e-3) << actual << " against " << expected;
}

void expectPoint(gfx::Point actual, gfx::Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01);
    EXPECT_NEAR(actual.y, expected.y, 0.01);
}

// ---- The shared turn and table ---------------------------------------------------------------------

TEST(OrientationMappingTest, AScreenTurnsUprightWithItsSidesSwappedInLandscape) {
    const struct {
        Orientation orientation;
        double angle;
        gfx::Size bounds;
    } cases[] = {
        {Orientation::portrait, 0, {375, 500}},
        {Orientation::portraitUpsideDown, kPi, {375, 500}},
        {Orientation::landscapeLeft, -kPi / 2, {500, 375}},
        {Orientation::landscapeRight, kPi / 2, {500, 375}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        const auto preview = ui::View::make(kPreview);
        const auto screen = ui::View::make(kPreview);
        preview->addSubview(screen);
        ASSERT_TRUE(orientation_mapping::turnScreen(*screen, c.orientation));
        expectAngle(angleOf(*screen), c.angle);
        EXPECT_EQ(screen->bounds(), (gfx::Rect{{0, 0}, c.bounds}));
        // It still covers the preview exactly, and turning again changes nothing.
        EXPECT_EQ(screen->frame(), kPreview);
        ASSERT_TRUE(orientation_mapping::turnScreen(*screen, c.orientation));
        EXPECT_EQ(screen->bounds(), (gfx::Rect{{0, 0}, c.bounds}));
        EXPECT_EQ(screen->frame(), kPreview);
    }
    // An orientation the screens do not know leaves the view as it was.
    const auto screen = ui::View::make(kPreview);
    EXPECT_FALSE(orientation_mapping::turnScreen(*screen, Orientation::unknown));
    EXPECT_TRUE(screen->transform().isIdentity());
    EXPECT_EQ(screen->bounds(), kPreview);
}

// The other turns are the screen angle seen from another frame, and each keeps the exact value its
// caller compares with (the level guide's window, the camera view's turn in the window, a tablet's
// control centre).
TEST(OrientationMappingTest, TheOtherTurnsAreTheScreenAngleInTheirOwnRanges) {
    const struct {
        Orientation orientation;
        std::optional<double> turn;
        double counterRotation;
        std::optional<double> sideStrip;
    } cases[] = {
        {Orientation::portrait, 0.0, 0.0, -kPi / 2},
        {Orientation::portraitUpsideDown, kPi, kPi, kPi / 2},
        {Orientation::landscapeRight, kPi / 2, 3 * kPi / 2, 0.0},
        {Orientation::landscapeLeft, 3 * kPi / 2, kPi / 2, kPi},
        {Orientation::unknown, std::nullopt, 0.0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        EXPECT_EQ(orientation_mapping::screenTurn(c.orientation), c.turn);
        EXPECT_EQ(orientation_mapping::counterRotationAngle(c.orientation), c.counterRotation);
        EXPECT_EQ(orientation_mapping::sideStripAngle(c.orientation), c.sideStrip);
    }
}

TEST(OrientationMappingTest, APointOfATurnedScreenIsWhereItLiesInThePreview) {
    // The table, for a screen 500 x 375 (landscape) or 375 x 500 (portrait and upside down).
    const struct {
        Orientation orientation;
        gfx::Point expected;
    } table[] = {
        {Orientation::portrait, {100, 40}},
        {Orientation::unknown, {100, 40}},
        {Orientation::portraitUpsideDown, {275, 460}},  // (W − x, H − y)
        {Orientation::landscapeRight, {335, 100}},      // (H − y, x)
        {Orientation::landscapeLeft, {40, 400}},        // (y, W − x)
    };
    for (const auto& c : table) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        const gfx::Size size = ui::isLandscape(c.orientation) ? gfx::Size{500, 375} : gfx::Size{375, 500};
        expectPoint(orientation_mapping::pointInPreview({100, 40}, size, c.orientation), c.expected);
    }
    // And the table is the geometry: every point of the turned screen lands where the view
    // hierarchy puts it in the preview.
    for (const auto orientation : {Orientation::portrait, Orientation::portraitUpsideDown, Orientation::landscapeLeft,
                                   Orientation::landscapeRight}) {
        SCOPED_TRACE(static_cast<int>(orientation));
        const auto preview = ui::View::make(kPreview);
        const auto screen = ui::View::make(kPreview);
        preview->addSubview(screen);
        orientation_mapping::turnScreen(*screen, orientation);
        for (const gfx::Point p : {gfx::Point{0, 0}, gfx::Point{100, 40}, gfx::Point{480, 20}, gfx::Point{30, 360}}) {
            SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
            expectPoint(orientation_mapping::pointInPreview(p, screen->bounds().size, orientation),
                        screen->convertPointTo(p, preview.get()));
        }
    }
}

TEST(OrientationMappingTest, AFrameSetOnATurnedScreenKeepsItsSidesSwapped) {
    const auto preview = ui::View::make(kPreview);
    const auto screen = ui::View::make(kPreview);
    preview->addSubview(screen);
    orientation_mapping::turnScreen(*screen, Orientation::landscapeLeft);
    // What the camera controller does alongside a turn: the preview's frame, which leaves the
    // turned view's bounds portrait.
    screen->setFrame(preview->bounds());
    ASSERT_EQ(screen->bounds().size, (gfx::Size{375, 500}));
    orientation_mapping::keepTurnedBounds(*screen);
    EXPECT_EQ(screen->bounds().size, (gfx::Size{500, 375}));
    EXPECT_EQ(screen->frame(), kPreview);
    // An upright screen is left alone.
    const auto upright = ui::View::make({0, 0, 200, 100});
    preview->addSubview(upright);
    orientation_mapping::keepTurnedBounds(*upright);
    EXPECT_EQ(upright->bounds().size, (gfx::Size{200, 100}));
}

// ---- The screens -----------------------------------------------------------------------------------

// The camera controller's part: a portrait preview holding the open screen, turned alongside a
// transition with the preview's frame.
class CameraStandIn : public ui::ViewController, public ExposureScreenVCDelegate, public IsoDurationScreenVCDelegate {
public:
    void loadView() override {
        ui::ViewController::loadView();
        preview = ui::View::make(kPreview);
        view()->addSubview(preview);
    }
    void show(const std::shared_ptr<ui::ViewController>& next) {
        screen = next;
        addChild(next);
        next->view()->setFrame(preview->bounds());
        preview->addSubview(next->view());
        next->didMove(sharedThis());
    }
    void viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) override {
        ui::ViewController::viewWillTransition(size, coordinator);
        const std::weak_ptr<CameraStandIn> weak = std::static_pointer_cast<CameraStandIn>(sharedThis());
        coordinator->animate([weak](ui::TransitionCoordinator&) {
            const auto self = weak.lock();
            if (!self || !self->screen) return;
            const auto shown = self->screen->view();
            shown->setTransform(gfx::AffineTransform::rotation(
                orientation_mapping::screenAngleOrZero(orientation_mapping::currentInterfaceOrientation())));
            shown->setFrame(self->preview->bounds());
            shown->layoutIfNeeded();
        });
    }

    // Both screens' metering requests, in the preview's frame.
    void exposureScreenTapToExpose(gfx::Point point) override { metered.push_back(point); }
    std::shared_ptr<capture::Device> currentVideoDevice() override { return device; }
    ShootingMode screensShootingModeNumber() override { return ShootingMode::singleShot; }
    void setExposureHighlightShadowPreview(bool) override {}
    void setIsoDurationHighlightShadowPreview(bool) override {}

    std::shared_ptr<ui::View> preview;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<capture::Device> device;
    std::vector<gfx::Point> metered;
};

class ScreensTurnTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::useVirtualTime();
        const auto settings = defaults::UserDefaults::standard();
        settings->set(foundation::Value(true), "exposureScreenVisited");
        settings->set(foundation::Value(true), "isoScreenVisited");
        ui::Application::resetShared();
        ui::Screen::reset();
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-classic")));
        camera = std::make_shared<CameraStandIn>();
        camera->device = capture::Device::deviceWithUniqueID("back-wide");
        window = ui::Window::make(ui::Screen::main()->bounds());
        window->setRootViewController(camera);
        window->makeKeyAndVisible();
        window->layoutIfNeededForDisplay();
        Clock::advance(0.1);
    }
    void TearDown() override {
        window.reset();
        camera.reset();
        ui::Application::resetShared();
        ui::Screen::configure(nullptr);
        ui::Screen::reset();
        capture::Device::resetAll();
        const auto settings = defaults::UserDefaults::standard();
        for (const char* key : {"HistogramVisible", "isISOAuto", "isDurationAuto"}) settings->removeObject(key);
    }
    void orient(Orientation orientation) {
        window->setInterfaceOrientation(orientation, false);
        Clock::advance(0.1);
    }
    template <typename Screen>
    std::shared_ptr<Screen> open(std::shared_ptr<Screen> screen) {
        camera->show(screen);
        window->layoutIfNeededForDisplay();
        Clock::advance(1);
        return screen;
    }
    std::shared_ptr<ExposureScreenVC> openExposure() { return open(std::make_shared<ExposureScreenVC>(false, false)); }
    std::shared_ptr<IsoDurationScreenVC> openIso() { return open(std::make_shared<IsoDurationScreenVC>(false)); }
    // A tap at a point of the window.
    void tap(gfx::Point at) {
        const auto touch = window->touchBegan(at);
        Clock::advance(0.05);
        window->touchEnded(at, touch);
        Clock::advance(1);
    }
    // A point given in the screen's own (turned) coordinates, in the window and in the preview.
    gfx::Point inWindow(ui::ViewController& screen, gfx::Point p) const { return screen.view()->convertPointTo(p, window.get()); }
    gfx::Point inPreview(gfx::Point windowPoint) const { return camera->preview->convertPointFrom(windowPoint, window.get()); }

    std::shared_ptr<CameraStandIn> camera;
    std::shared_ptr<ui::Window> window;
};

struct AppearCase {
    Orientation orientation;
    double angle;
    gfx::Size bounds;
};

const AppearCase kAppearCases[] = {
    {Orientation::portrait, 0, {375, 500}},
    {Orientation::portraitUpsideDown, kPi, {375, 500}},
    {Orientation::landscapeLeft, -kPi / 2, {500, 375}},
    {Orientation::landscapeRight, kPi / 2, {500, 375}},
};

TEST_F(ScreensTurnTest, BothScreensAppearUprightForTheInterfaceWithTheirSidesSwappedInLandscape) {
    for (const auto& c : kAppearCases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        orient(c.orientation);
        const std::shared_ptr<ui::ViewController> screens[] = {openExposure(), openIso()};
        for (const auto& screen : screens) {
            const auto root = screen->view();
            expectAngle(angleOf(*root), c.angle);
            EXPECT_EQ(root->bounds().size, c.bounds);
            EXPECT_EQ(root->frame(), kPreview);
            screen->willMove(nullptr);
            root->removeFromSuperview();
            screen->removeFromParent();
        }
    }
}

TEST_F(ScreensTurnTest, TheExposureScreenLaysItselfOutAcrossTheLongSideInLandscape) {
    orient(Orientation::landscapeLeft);
    const auto screen = openExposure();
    // The offset bar stays at the top of the turned screen, the bias column at its left, both
    // inside it.
    const auto bar = screen->adjusterBarContainerView2()->frame();
    EXPECT_NEAR(bar.midX(), 250, 0.5);
    EXPECT_NEAR(bar.minY(), 6, 0.5);
    const auto column = screen->adjusterContainerView()->frame();
    EXPECT_NEAR(column.midY(), 187.5, 0.5);
    EXPECT_GE(column.minY(), 0);
    EXPECT_LE(column.maxY(), 375);
}

TEST_F(ScreensTurnTest, ATapOnATurnedScreenMetersWhereTheFingerIs) {
    for (const auto orientation : {Orientation::landscapeLeft, Orientation::landscapeRight, Orientation::portraitUpsideDown}) {
        SCOPED_TRACE(static_cast<int>(orientation));
        orient(orientation);
        const std::shared_ptr<ui::ViewController> screens[] = {openExposure(), openIso()};
        for (const auto& screen : screens) {
            camera->metered.clear();
            // A point of the preview away from the buttons, upper left as the user sees it.
            const auto at = inWindow(*screen, {120, 90});
            tap(at);
            ASSERT_EQ(camera->metered.size(), 1u);
            expectPoint(camera->metered.front(), inPreview(at));
            screen->willMove(nullptr);
            screen->view()->removeFromSuperview();
            screen->removeFromParent();
        }
    }
}

TEST_F(ScreensTurnTest, TheExposureScreenHoldsTouchesWhileTurningThenReadsTheDevice) {
    defaults::UserDefaults::standard()->set(foundation::Value(1), "HistogramVisible");
    const auto screen = openExposure();
    ASSERT_TRUE(screen->histogramVisible());
    ASSERT_TRUE(screen->histogramView());
    const auto root = screen->view();
    ASSERT_TRUE(camera->device->lockForConfiguration());
    camera->device->setExposureTargetBias(1.5);
    camera->device->unlockForConfiguration();
    Clock::advance(0.5);

    window->setInterfaceOrientation(Orientation::landscapeLeft, true);
    // While the interface turns the screen takes no touches; the histogram is already at the
    // middle of the long side.
    Clock::advance(0.15);
    EXPECT_FALSE(root->isUserInteractionEnabled());
    EXPECT_NEAR(screen->histogramView()->center().x, 250, 0.5);
    Clock::advance(0.3);
    EXPECT_TRUE(root->isUserInteractionEnabled());
    expectAngle(angleOf(*root), -kPi / 2);
    EXPECT_EQ(root->bounds().size, (gfx::Size{500, 375}));
    EXPECT_NEAR(screen->histogramView()->center().x, 250, 0.5);
    // The ruler shows the device's bias on the new layout.
    EXPECT_FLOAT_EQ(screen->exposureBias(), 1.5f);
    EXPECT_NEAR(screen->adjusterView()->center().y, screen->positionForBias(1.5), 0.5);

    // Back to portrait.
    window->setInterfaceOrientation(Orientation::portrait, true);
    Clock::advance(0.5);
    expectAngle(angleOf(*root), 0);
    EXPECT_EQ(root->bounds().size, (gfx::Size{375, 500}));
    EXPECT_NEAR(screen->histogramView()->center().x, 187.5, 0.5);
    EXPECT_TRUE(root->isUserInteractionEnabled());
}

TEST_F(ScreensTurnTest, ATransitionCalledDirectlyDisablesThenEnablesAndCentresTheHistogram) {
    defaults::UserDefaults::standard()->set(foundation::Value(1), "HistogramVisible");
    const auto screens = std::vector<std::shared_ptr<ui::ViewController>>{openExposure(), openIso()};
    for (const auto& screen : screens) {
        const auto exposure = std::dynamic_pointer_cast<ExposureScreenVC>(screen);
        const auto iso = std::dynamic_pointer_cast<IsoDurationScreenVC>(screen);
        const auto histogram = exposure ? exposure->histogramView() : iso->histogramView();
        ASSERT_TRUE(histogram);
        const auto root = screen->view();
        const auto coordinator = ui::TransitionCoordinator::make(0.3, true, window);
        coordinator->setTargetTransform(gfx::AffineTransform::rotation(-kPi / 2));
        screen->viewWillTransition({500, 375}, coordinator);
        EXPECT_FALSE(root->isUserInteractionEnabled());
        // Alongside, before anything turned the screen: the height is the width to come.
        coordinator->perform([] {});
        EXPECT_NEAR(histogram->center().x, 250, 0.5);
        Clock::advance(0.5);
        EXPECT_TRUE(root->isUserInteractionEnabled());
        // A half turn keeps the width: the histogram stays in the middle (not at half the height).
        const auto half = ui::TransitionCoordinator::make(0.3, true, window);
        half->setTargetTransform(gfx::AffineTransform::rotation(kPi));
        screen->viewWillTransition({375, 500}, half);
        half->perform([] {});
        EXPECT_NEAR(histogram->center().x, root->bounds().width() / 2, 0.5);
        Clock::advance(0.5);
    }
}

TEST_F(ScreensTurnTest, ATransitionAfterTheScreenLeftItsWindowLeavesItAlone) {
    const auto screen = openIso();
    const auto root = screen->view();
    const auto coordinator = ui::TransitionCoordinator::make(0.3, true, window);
    coordinator->setTargetTransform(gfx::AffineTransform::rotation(kPi / 2));
    screen->viewWillTransition({500, 375}, coordinator);
    coordinator->perform([] {});
    root->removeFromSuperview();
    Clock::advance(0.5);
    EXPECT_FALSE(root->isUserInteractionEnabled());
}

// ---- The ISO-and-duration screen's own rules -----------------------------------------------------

TEST_F(ScreensTurnTest, AnIsoTapMetersOnceAndHandsBothValuesToTheCamera) {
    const auto screen = openIso();
    ASSERT_TRUE(screen->isISOAuto() && screen->isDurationAuto());
    tap(inWindow(*screen, {120, 200}));
    ASSERT_EQ(camera->metered.size(), 1u);
    expectPoint(camera->metered.front(), {120, 200});
    EXPECT_FALSE(screen->isISOAuto());
    EXPECT_FALSE(screen->isDurationAuto());
    // On and around the row of toggles (12 points out) a tap does not meter; clear of it, it does.
    const auto first = screen->isoAutoLockButton()->frame();
    const auto last = screen->durationAutoLockButton()->frame();
    for (const gfx::Point p : {gfx::Point{first.midX(), first.midY()}, gfx::Point{last.maxX() + 10, last.midY()},
                               gfx::Point{(first.maxX() + last.minX()) / 2, first.minY() - 10}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        camera->metered.clear();
        tap(inWindow(*screen, p));
        EXPECT_TRUE(camera->metered.empty());
    }
    camera->metered.clear();
    tap(inWindow(*screen, {first.midX(), first.minY() - 30}));
    EXPECT_EQ(camera->metered.size(), 1u);
}

TEST_F(ScreensTurnTest, IsoLongPressesBeginOnlyInTheirHalfAndTheHistogramKeepsItsTouches) {
    defaults::UserDefaults::standard()->set(foundation::Value(1), "HistogramVisible");
    const auto screen = openIso();
    const auto root = screen->view();
    const double middle = root->bounds().midX();
    // A long press on the left half: the ISO one begins, the duration one does not.
    const auto hold = [&](gfx::Point p) {
        const auto touch = window->touchBegan(inWindow(*screen, p));
        Clock::advance(1);
        const auto states = std::pair{screen->isoLongPressGesture()->state(), screen->durationLongPressGesture()->state()};
        window->touchEnded(inWindow(*screen, p), touch);
        Clock::advance(1);
        return states;
    };
    using State = ui::GestureRecognizer::State;
    const auto left = hold({middle - 80, 200});
    EXPECT_EQ(left.first, State::began);
    EXPECT_NE(left.second, State::began);
    const auto right = hold({middle + 80, 200});
    EXPECT_NE(right.first, State::began);
    EXPECT_EQ(right.second, State::began);
    // A tap on the histogram switches its kind and meters nothing.
    ASSERT_TRUE(screen->histogramView());
    camera->metered.clear();
    tap(inWindow(*screen, screen->histogramView()->center()));
    EXPECT_TRUE(camera->metered.empty());
}

TEST_F(ScreensTurnTest, TheIsoScreenComesInFromItsStartPoseAndFollowsTheTextSize) {
    const auto screen = std::make_shared<IsoDurationScreenVC>(false);
    screen->loadViewIfNeeded();
    // Loaded: the bar above its place and clear, the columns small and clear, the toggles tiny.
    EXPECT_EQ(screen->horizontalBarContainerView()->alpha(), 0);
    EXPECT_DOUBLE_EQ(screen->horizontalBarContainerView()->transform().ty, -8);
    EXPECT_EQ(screen->adjusterContainerView1()->alpha(), 0);
    EXPECT_DOUBLE_EQ(screen->adjusterContainerView2()->transform().a, 0.8);
    EXPECT_DOUBLE_EQ(screen->allAutoButton()->transform().a, 0.01);
    open(screen);
    EXPECT_EQ(screen->horizontalBarContainerView()->alpha(), 1);
    EXPECT_TRUE(screen->horizontalBarContainerView()->transform().isIdentity());
    EXPECT_EQ(screen->adjusterContainerView1()->alpha(), 1);
    EXPECT_TRUE(screen->adjusterContainerView2()->transform().isIdentity());
    EXPECT_TRUE(screen->isoAutoLockButton()->transform().isIdentity());

    // The default text size: 16-point values at y 15; the largest sizes: 19 points at y 13.
    EXPECT_DOUBLE_EQ(screen->mainLabel1()->frame().origin.y, 15);
    EXPECT_DOUBLE_EQ(screen->mainLabel1Attributes().font->pointSize(), 16);
    ui::TraitCollection large = screen->traitCollection();
    const ui::TraitCollection before = large;
    large.preferredContentSizeCategory = ui::ContentSizeCategory::accessibilityExtraLarge;
    ui::Screen::main()->setPreferredContentSizeCategory(ui::ContentSizeCategory::accessibilityExtraLarge);
    window->updateTraits();
    EXPECT_DOUBLE_EQ(screen->mainLabel2()->frame().origin.y, 13);
    EXPECT_DOUBLE_EQ(screen->mainLabel2Attributes().font->pointSize(), 19);
    EXPECT_DOUBLE_EQ(screen->postLabel1Attributes().font->pointSize(), 15);
    EXPECT_DOUBLE_EQ(screen->postLabel2()->frame().origin.y, 30);
    ui::Screen::main()->setPreferredContentSizeCategory(before.preferredContentSizeCategory);
    window->updateTraits();
    EXPECT_DOUBLE_EQ(screen->mainLabel1()->frame().origin.y, 15);
}

// The exposure screen's read-outs at each text size: its own value, sign and unit, and the
// ISO-and-duration button's values and units, which give up room to the larger values above extra
// large. A size reached while the screen is shown must leave what a launch at that size shows.
TEST_F(ScreensTurnTest, TheExposureScreensReadOutsFollowTheTextSize) {
    using Size = ui::ContentSizeCategory;
    const struct {
        Size size;
        double valueY, unitY, mainY, preY, valuePoints;
    } cases[] = {
        {Size::large, 4, 19, 15, 14, 16},
        {Size::extraLarge, 4, 19, 15, 14, 16},
        {Size::extraExtraLarge, 3, 20, 13, 11.5, 19},
        {Size::accessibilityLarge, 3, 20, 13, 11.5, 19},
    };
    const auto expectSized = [](const ExposureScreenVC& screen, const auto& c) {
        const auto& button = screen.isoDurationButton();
        ASSERT_TRUE(button && button->label1 && button->unitLabel1 && button->label2 && button->unitLabel2);
        for (const auto& value : {button->label1, button->label2}) {
            EXPECT_DOUBLE_EQ(value->frame().origin.y, c.valueY);
            ASSERT_TRUE(value->attributedString() && value->attributedString()->attributesAt(0).font);
            EXPECT_DOUBLE_EQ(value->attributedString()->attributesAt(0).font->pointSize(), c.valuePoints);
        }
        for (const auto& unit : {button->unitLabel1, button->unitLabel2}) EXPECT_DOUBLE_EQ(unit->frame().origin.y, c.unitY);
        // Only the y moves: the button's columns stay where they were set up.
        EXPECT_DOUBLE_EQ(button->label1->frame().origin.x, 10);
        EXPECT_DOUBLE_EQ(button->unitLabel2->frame().origin.x, 76);
        EXPECT_DOUBLE_EQ(screen.mainLabel()->frame().origin.y, c.mainY);
        EXPECT_DOUBLE_EQ(screen.preLabel()->frame().origin.y, c.preY);
        EXPECT_DOUBLE_EQ(screen.postLabel()->frame().origin.y, 30);
        EXPECT_DOUBLE_EQ(screen.mainLabelAttributes().font->pointSize(), c.valuePoints);
        // The sign is drawn in the value's size; its layer's own size is a step larger above extra large.
        ASSERT_TRUE(screen.preLabel()->attributedString() && screen.preLabel()->attributedString()->attributesAt(0).font);
        EXPECT_DOUBLE_EQ(screen.preLabel()->attributedString()->attributesAt(0).font->pointSize(), c.valuePoints);
        EXPECT_DOUBLE_EQ(screen.preLabel()->fontSize(), c.valuePoints == 16 ? 16 : 20);
    };
    const auto setSize = [this](Size size) {
        ui::Screen::main()->setPreferredContentSizeCategory(size);
        window->updateTraits();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.size));
        std::optional<gfx::Bitmap> launched;
        for (const bool changedWhileShown : {false, true}) {
            SCOPED_TRACE(changedWhileShown ? "changed while shown" : "launched at the size");
            // Changed: shown first at a size on the other side of extra large.
            setSize(changedWhileShown ? (c.valuePoints == 16 ? Size::accessibilityLarge : Size::large) : c.size);
            const auto screen = openExposure();
            setSize(c.size);
            expectSized(*screen, c);
            // And what shows is the launch's, to the pixel.
            Clock::advance(1);
            const auto shown = window->snapshot();
            if (launched) EXPECT_EQ(test_support::pixelDifferences(*launched, shown), 0);
            else launched = shown;
            screen->willMove(nullptr);
            screen->view()->removeFromSuperview();
            screen->removeFromParent();
        }
    }
}

TEST_F(ScreensTurnTest, TheExposureScreensButtonReadsTheCameraOnlyWithAnOwner) {
    // Shown by its owner: the units and the camera's ISO and duration at once.
    const auto screen = openExposure();
    const auto& button = screen->isoDurationButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->unitLabel1->attributedString()->string(), "iso");
    EXPECT_EQ(button->unitLabel2->attributedString()->string(), "sec");
    EXPECT_EQ(button->label1->attributedString()->string(), std::to_string(std::lround(camera->device->ISO())));
    EXPECT_EQ(button->label2->attributedString()->string(),
              ExposureScreenVC::formattedDuration(camera->device->exposureDuration().seconds()));
    // Loaded with nobody to read the camera from: nothing to show.
    const auto alone = std::make_shared<ExposureScreenVC>(false, false);
    alone->loadViewIfNeeded();
    for (const auto& text : {alone->isoDurationButton()->label1, alone->isoDurationButton()->unitLabel1,
                             alone->isoDurationButton()->label2, alone->isoDurationButton()->unitLabel2})
        EXPECT_EQ(text->attributedString()->string(), "");
    // The offset fill starts as a half-point sliver in the middle of the phone's 220-point bar.
    const auto fill = alone->indicatorFill2Layer()->frame();
    EXPECT_NEAR(fill.origin.x, 109.75, 1e-9);
    EXPECT_NEAR(fill.origin.y, 0.1, 1e-9);
    EXPECT_NEAR(fill.width(), 0.5, 1e-9);
    EXPECT_NEAR(fill.height(), 2, 1e-9);
}

TEST_F(ScreensTurnTest, AnOwnerOfBothScreensMetersTheIsoTapLikeTheExposureTap) {
    // The camera controller answers the exposure screen's request; the ISO screen's goes there too.
    IsoDurationScreenVCDelegate& owner = *camera;
    owner.isoDurationScreenTapToExpose({10, 20});
    ASSERT_EQ(camera->metered.size(), 1u);
    expectPoint(camera->metered.front(), {10, 20});
}

// ---- The control strip -----------------------------------------------------------------------------

std::shared_ptr<ControlStripView> showStrip(const std::shared_ptr<CameraStandIn>& camera, ActivePreviewViewController kind) {
    auto strip = ControlStripView::make(kind, false, {0, 444, 375, 56});
    camera->addChild(strip);
    camera->view()->addSubview(strip->view());
    strip->didMove(camera);
    Clock::advance(1);
    return strip;
}

// The exposure-bias strip's read-outs: Bold up to extra large, SemiBold and the values raised
// above it, whether the strip was made at the size or the size changed under it.
TEST_F(ScreensTurnTest, TheStripsReadOutsFollowTheTextSize) {
    using Size = ui::ContentSizeCategory;
    const struct {
        Size size;
        const char* font;
        double valuePoints, unitPoints, valueY;
    } cases[] = {
        {Size::large, "SofiaSansSemiCondensed-Regular_Bold", 15, 14, 12},
        {Size::extraLarge, "SofiaSansSemiCondensed-Regular_Bold", 15, 14, 12},
        {Size::extraExtraLarge, "SofiaSansSemiCondensed-Regular_SemiBold", 18, 15, 10},
        {Size::accessibilityLarge, "SofiaSansSemiCondensed-Regular_SemiBold", 18, 15, 10},
    };
    const auto expectSized = [](const ControlStripView& strip, const auto& c) {
        const auto values = strip.buttons().back();
        ASSERT_TRUE(values->label1 && values->unitLabel2);
        for (const auto& value : {values->label1, values->label2}) {
            EXPECT_DOUBLE_EQ(value->frame().origin.y, c.valueY);
            const auto font = value->attributedString()->attributesAt(0).font;
            ASSERT_TRUE(font);
            EXPECT_EQ(font->name(), c.font);
            EXPECT_DOUBLE_EQ(font->pointSize(), c.valuePoints);
        }
        for (const auto& unit : {values->unitLabel1, values->unitLabel2}) {
            EXPECT_DOUBLE_EQ(unit->frame().origin.y, 27);
            const auto font = unit->attributedString()->attributesAt(0).font;
            ASSERT_TRUE(font);
            EXPECT_EQ(font->name(), c.font);
            EXPECT_DOUBLE_EQ(font->pointSize(), c.unitPoints);
        }
    };
    const auto setSize = [this](Size size) {
        ui::Screen::main()->setPreferredContentSizeCategory(size);
        window->updateTraits();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.size));
        for (const bool changedWhileShown : {false, true}) {
            SCOPED_TRACE(changedWhileShown ? "changed while shown" : "made at the size");
            setSize(changedWhileShown ? (c.valuePoints == 15 ? Size::accessibilityLarge : Size::large) : c.size);
            const auto strip = showStrip(camera, ActivePreviewViewController::defaultVC);
            setSize(c.size);
            expectSized(*strip, c);
            strip->willMove(nullptr);
            strip->view()->removeFromSuperview();
            strip->removeFromParent();
        }
    }
}

TEST_F(ScreensTurnTest, TheStripsButtonsAppearTurnedForTheInterface) {
    for (const auto& c : kAppearCases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        orient(c.orientation);
        const auto strip = showStrip(camera, ActivePreviewViewController::defaultVC);
        const auto buttons = strip->buttons();
        for (std::size_t i = 0; i + 1 < buttons.size(); ++i) expectAngle(angleOf(*buttons[i]), c.angle);
        // The value button stays across the strip and turns its two read-outs.
        const auto values = buttons.back();
        ASSERT_TRUE(values->shouldRotateInternally);
        expectAngle(angleOf(*values), 0);
        expectAngle(values->leftContainer->valueForKeyPath("transform.rotation.z").doubleValue().value_or(99), c.angle);
        expectAngle(values->rightContainer->valueForKeyPath("transform.rotation.z").doubleValue().value_or(99), c.angle);
        // The strip itself stays in place.
        EXPECT_EQ(strip->view()->frame(), (gfx::Rect{0, 444, 375, 56}));
        strip->willMove(nullptr);
        strip->view()->removeFromSuperview();
        strip->removeFromParent();
    }
}

TEST_F(ScreensTurnTest, TheStripsButtonsTurnWithTheInterface) {
    const auto exposure = showStrip(camera, ActivePreviewViewController::exposureVC);
    const auto bias = showStrip(camera, ActivePreviewViewController::defaultVC);
    for (const auto& c : {kAppearCases[2], kAppearCases[3], kAppearCases[1], kAppearCases[0]}) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        window->setInterfaceOrientation(c.orientation, true);
        Clock::advance(0.5);
        for (const auto& button : exposure->buttons()) expectAngle(angleOf(*button), c.angle);
        const auto buttons = bias->buttons();
        for (std::size_t i = 0; i + 1 < buttons.size(); ++i) expectAngle(angleOf(*buttons[i]), c.angle);
        expectAngle(angleOf(*buttons.back()), 0);
        expectAngle(buttons.back()->leftContainer->valueForKeyPath("transform.rotation.z").doubleValue().value_or(99), c.angle);
    }
}

TEST_F(ScreensTurnTest, ThePresetPickerKeepsItsPlaceAndTurnsItsRows) {
    defaults::UserDefaults::standard()->set(foundation::Value(2), settings_key::whiteBalancePresetNumber.key);
    const auto strip = showStrip(camera, ActivePreviewViewController::whiteBalanceVC);
    defaults::UserDefaults::standard()->removeObject(settings_key::whiteBalancePresetNumber.key);
    ASSERT_TRUE(strip->isHorizontalPickerVisible);
    window->layoutIfNeededForDisplay();
    ASSERT_FALSE(strip->pickerSubviewArray.empty());
    const double pickerAngle = angleOf(*strip->horizontalPicker);
    window->setInterfaceOrientation(Orientation::landscapeRight, true);
    Clock::advance(0.5);
    expectAngle(angleOf(*strip->horizontalPicker), pickerAngle);
    for (const auto& row : strip->pickerSubviewArray) expectAngle(angleOf(*row), kPi / 2 + kPi / 2);
    // A row made now takes the interface's angle too.
    const auto row = strip->viewForRow(*strip->horizontalPicker, 1, 0, nullptr);
    expectAngle(angleOf(*row), kPi);
}

// The first layer under `root` (itself included) that shows the text.
std::shared_ptr<layers::TextLayer> textLayerShowing(const std::shared_ptr<layers::Layer>& root, const std::string& text) {
    if (const auto shown = std::dynamic_pointer_cast<layers::TextLayer>(root)) {
        const auto& attributed = shown->attributedString();
        if ((attributed ? attributed->string() : shown->string()) == text) return shown;
    }
    for (const auto& sub : root->sublayers())
        if (auto found = textLayerShowing(sub, text)) return found;
    return nullptr;
}

// The unit labels over the picture are drawn again when the contrast changes, and not for a
// change of appearance (which draws views again, not these layers).
TEST_F(ScreensTurnTest, TheUnitLabelsDrawAgainWhenTheContrastChanges) {
    const auto exposure = openExposure();
    const auto iso = openIso();
    const std::vector<std::shared_ptr<layers::Layer>> labels = {
        textLayerShowing(exposure->view()->layer(), "ev"), iso->postLabel2()};
    for (const auto& label : labels) ASSERT_TRUE(label);
    const auto drawn = [&] {
        for (const auto& label : labels) label->displayIfNeeded();
    };
    drawn();
    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
    for (const auto& label : labels) EXPECT_FALSE(label->needsDisplay());
    drawn();
    ui::Screen::main()->setIncreaseContrastEnabled(true);
    for (const auto& label : labels) EXPECT_TRUE(label->needsDisplay());
    drawn();
    ui::Screen::main()->setIncreaseContrastEnabled(true);
    for (const auto& label : labels) EXPECT_FALSE(label->needsDisplay());
}

}  // namespace
}  // namespace screens_turn_tests
