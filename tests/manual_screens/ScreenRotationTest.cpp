// The focus, white-balance and gray-card screens while the interface turns. The preview they lie
// over stays portrait (the camera controller keeps it so); the screens turn the other way to stand
// upright, with their sides swapped in landscape, and a tap on a turned screen focuses on the
// preview's point under the finger. A stand-in for the camera controller turns the screen during a
// rotation and frames it to the preview, as the camera controller does.
#include "manual_screens/FocusRulerBar.h"
#include "common/SettingsKey.h"
#include "manual_screens/FocusScreenVC.h"
#include "manual_screens/ManualWBScreenVC.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/layers/TextLayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace screen_rotation_tests {
namespace {

using dispatch::Clock;
using ui::InterfaceOrientation;

constexpr double kPi = std::numbers::pi;

class Camera : public WhiteBalanceScreenVCDelegate, public FocusScreenVCDelegate {
public:
    void whiteBalanceScreenLockDevice() override {}
    void setWhiteBalanceWhileLocked(float, float) override {}
    void whiteBalanceScreenUnlockDevice() override {}
    void setWhiteBalance(float, float) override {}
    void setWhiteBalanceTemperature(float) override {}
    float currentWhiteBalanceTemperature() override { return 5000; }
    float currentWhiteBalanceTint() override { return 0; }
    void setWhiteBalanceMode(capture::WhiteBalanceMode) override {}
    void setGrayWorldWhiteBalance() override {}
    void presentManualWhiteBalanceOverlay() override {}
    void removeManualWhiteBalanceOverlay() override {}
    void whiteBalanceScreenZoomBegan() override {}
    void whiteBalanceScreenSetZoomFactor(double) override {}
    void whiteBalanceScreenZoomEnded() override {}
    void whiteBalanceScreenCrownDidHitEdge() override {}
    void showCustomWhiteBalanceUnsupportedAlert(const std::string&) override {}
    void configureWhiteBalanceScreenControls(WhiteBalanceScreenVC&) override {}
    void setWhiteBalanceHistogramVisible(bool, double) override {}
    void startWhiteBalanceHistogramTimer() override {}
    std::shared_ptr<capture::Device> screensVideoDevice() override { return device; }
    std::shared_ptr<ControlStripView> screensControlStrip() override { return nullptr; }
    FileFormat screensFileFormatNumber() override { return FileFormat::jpg; }
    ShootingMode screensShootingModeNumber() override { return ShootingMode::singleShot; }
    void setFocusPeakingPreview(bool) override {}
    void hideMagnifier(bool) override {}
    void focusScreenLockDevice() override {}
    void setLensPosition(double) override {}
    void focusScreenUnlockDevice() override {}
    void lockFocusAtNearest() override {}
    void lockFocusAtFarthest() override {}
    void setContinuousAutoFocus() override {}
    void lockFocus() override {}
    void resetFocus() override {}
    void focusScreenTapToFocus(gfx::Point point) override { taps.push_back(point); }
    void focusScreenCrownDidHitEdge() override {}
    void focusScreenZoomBegan() override {}
    void focusScreenSetZoomFactor(double) override {}
    void focusScreenZoomEnded() override {}
    void showMagnifier() override {}
    void cancelSubjectTracking() override {}
    void configureFocusScreenControls(FocusScreenVC&) override {}
    void showManualFocusUnsupportedAlert(const std::string&) override {}
    bool screensMagnifierShouldShow() override { return false; }

    std::shared_ptr<capture::Device> device;
    std::vector<gfx::Point> taps;
};

double angleOf(const ui::View& view) {
    const auto t = view.transform();
    return std::atan2(t.b, t.a);
}

// The application's view controllers around a manual screen: the preview is kept physically
// portrait (turned against the interface, in the middle of the window), and alongside the
// interface's turn the screen over it is turned by the same angle, framed to the preview and laid
// out, as the camera controller does.
class CameraStandIn : public ui::ViewController {
public:
    std::shared_ptr<ui::View> preview = ui::View::make();
    std::shared_ptr<ui::View> screenView;

    void viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) override {
        ui::ViewController::viewWillTransition(size, coordinator);
        coordinator->animate([this, size](ui::TransitionCoordinator& context) {
            const auto target = context.targetTransform();
            const double turn = std::atan2(target.b, target.a);
            preview->setTransform(exactRotation(angleOf(*preview) - turn));
            preview->setCenter({size.width / 2, size.height / 2});
            if (!screenView) return;
            screenView->setTransform(gfx::AffineTransform::rotation(angleOf(*screenView) + turn));
            screenView->setFrame(preview->bounds());
            screenView->layoutIfNeeded();
        });
    }

private:
    static gfx::AffineTransform exactRotation(double angle) {
        auto t = gfx::AffineTransform::rotation(angle);
        for (double* v : {&t.a, &t.b, &t.c, &t.d}) *v = std::round(*v);
        return t;
    }
};

class ScreenRotationTest : public ::testing::Test {
protected:
    void SetUp() override { start("phone-classic"); }
    void TearDown() override {
        window.reset();
        ui::Application::resetShared();
        ui::Screen::configure(nullptr);
        ui::Screen::reset();
        capture::Device::resetAll();
    }

    void start(const std::string& profile) {
        for (const char* key : {"focusScreenVisited", "wbScreenVisited"})
            defaults::UserDefaults::standard()->set(foundation::Value(true), key);
        for (const std::string_view key : {settings_key::whiteBalancePresetNumber.key, settings_key::focusLockedModeNumber.key, settings_key::histogramVisibleWB.key})
            defaults::UserDefaults::standard()->removeObject(key);
        ui::Application::resetShared();
        ui::Screen::reset();
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load(profile)));
        portrait = ui::Screen::main()->bounds().size;
        camera->device = capture::Device::deviceWithUniqueID("back-wide");
        parent = std::make_shared<CameraStandIn>();
        window = ui::Window::make();
        window->setRootViewController(parent);
        window->makeKeyAndVisible();
        parent->preview->setBounds({0, 0, portrait.width, portrait.height});
        parent->preview->setCenter({portrait.width / 2, portrait.height / 2});
        parent->view()->addSubview(parent->preview);
        Clock::advance(1);
    }

    // The interface turns as the device does (a 0.3 s transition), and the transition ends.
    void turn(InterfaceOrientation orientation, bool animated = true) {
        window->setInterfaceOrientation(orientation, animated);
        Clock::advance(0.5);
    }

    // Adds a screen over the preview as the camera controller does, and lets it come in.
    void embed(const std::shared_ptr<ui::ViewController>& screen) {
        parent->addChild(screen);
        screen->didMove(parent);
        screen->view()->setFrame(parent->preview->bounds());
        parent->preview->addSubview(screen->view());
        parent->screenView = screen->view();
        window->layoutIfNeeded();
        Clock::advance(1);
    }

    // The turned screen covers the preview exactly, and stands upright in the window: its top left
    // corner is the window's, its bottom right corner the window's.
    void expectUprightOverThePreview(const ui::View& view) {
        const auto outline = view.convertRectTo(view.bounds(), parent->preview.get());
        EXPECT_NEAR(outline.minX(), 0, 1e-6);
        EXPECT_NEAR(outline.minY(), 0, 1e-6);
        EXPECT_NEAR(outline.size.width, portrait.width, 1e-6);
        EXPECT_NEAR(outline.size.height, portrait.height, 1e-6);
        const auto b = view.bounds();
        const auto w = window->bounds();
        const auto topLeft = view.convertPointTo({b.minX(), b.minY()}, window.get());
        const auto bottomRight = view.convertPointTo({b.maxX(), b.maxY()}, window.get());
        EXPECT_NEAR(topLeft.x, w.minX(), 1e-6);
        EXPECT_NEAR(topLeft.y, w.minY(), 1e-6);
        EXPECT_NEAR(bottomRight.x, w.maxX(), 1e-6);
        EXPECT_NEAR(bottomRight.y, w.maxY(), 1e-6);
    }

    gfx::Size portrait;
    std::shared_ptr<Camera> camera = std::make_shared<Camera>();
    std::shared_ptr<CameraStandIn> parent;
    std::shared_ptr<ui::Window> window;
};

struct Turn {
    InterfaceOrientation orientation;
    double angle;
    bool swapsSides;
};

const Turn kTurns[] = {
    {InterfaceOrientation::portrait, 0, false},
    {InterfaceOrientation::portraitUpsideDown, kPi, false},
    {InterfaceOrientation::landscapeRight, kPi / 2, true},
    {InterfaceOrientation::landscapeLeft, -kPi / 2, true},
};

TEST_F(ScreenRotationTest, AScreenAppearingTurnsUprightWithItsSidesSwappedInLandscape) {
    EXPECT_FALSE(FocusScreenVC::counterRotationAngle(InterfaceOrientation::unknown));
    EXPECT_FALSE(WhiteBalanceScreenVC::counterRotationAngle(InterfaceOrientation::unknown));
    for (const Turn& t : kTurns) {
        SCOPED_TRACE(static_cast<int>(t.orientation));
        turn(t.orientation, false);
        const double w = t.swapsSides ? portrait.height : portrait.width;
        const double h = t.swapsSides ? portrait.width : portrait.height;

        const auto focus = std::make_shared<FocusScreenVC>(false);
        focus->setDelegate(camera);
        embed(focus);
        const auto& root = *focus->view();
        EXPECT_NEAR(std::remainder(angleOf(root) - t.angle, 2 * kPi), 0, 1e-9);
        EXPECT_DOUBLE_EQ(root.bounds().size.width, w);
        EXPECT_DOUBLE_EQ(root.bounds().size.height, h);
        expectUprightOverThePreview(root);
        // Laid out for the turned sides: the column in the middle of the left edge, the lock
        // button in the bottom right corner, the near/far pair in the middle of the bottom.
        EXPECT_DOUBLE_EQ(focus->adjusterContainerView()->center().y, h / 2);
        EXPECT_DOUBLE_EQ(focus->lockUnlockButton()->frame().maxX(), w - 4);
        EXPECT_DOUBLE_EQ(focus->lockUnlockButton()->frame().maxY(), h - 4);
        EXPECT_DOUBLE_EQ(focus->centerStackView()->center().x, w / 2);
        // Appearing again (back from a sheet) does not turn it twice.
        focus->viewWillAppear(false);
        EXPECT_DOUBLE_EQ(root.bounds().size.width, w);

        const auto wb = std::make_shared<WhiteBalanceScreenVC>(false);
        wb->setDelegate(camera);
        embed(wb);
        const auto& wbRoot = *wb->view();
        EXPECT_NEAR(std::remainder(angleOf(wbRoot) - t.angle, 2 * kPi), 0, 1e-9);
        EXPECT_DOUBLE_EQ(wbRoot.bounds().size.width, w);
        EXPECT_DOUBLE_EQ(wbRoot.bounds().size.height, h);
        expectUprightOverThePreview(wbRoot);
        EXPECT_DOUBLE_EQ(wb->adjusterContainerView2()->center().x, w / 2);
        EXPECT_DOUBLE_EQ(wb->lockUnlockButton()->frame().maxY(), h - 4);

        for (const auto& screen : std::vector<std::shared_ptr<ui::ViewController>>{focus, wb}) {
            screen->willMove(nullptr);
            screen->view()->removeFromSuperview();
            screen->removeFromParent();
        }
        Clock::advance(1);
    }
}

TEST_F(ScreenRotationTest, ATapOnTheTurnedScreenFocusesOnThePreviewsPointUnderTheFinger) {
    // The table, for a screen of 844 x 390 (landscape) or 390 x 844.
    struct Case {
        InterfaceOrientation orientation;
        gfx::Size size;
        gfx::Point expected;
    };
    const Case cases[] = {
        {InterfaceOrientation::portrait, {390, 844}, {100, 30}},
        {InterfaceOrientation::portraitUpsideDown, {390, 844}, {290, 814}},
        {InterfaceOrientation::landscapeRight, {844, 390}, {360, 100}},
        {InterfaceOrientation::landscapeLeft, {844, 390}, {30, 744}},
        {InterfaceOrientation::unknown, {390, 844}, {100, 30}},
    };
    for (const Case& c : cases) {
        const auto p = FocusScreenVC::previewPoint({100, 30}, c.size, c.orientation);
        EXPECT_EQ(p.x, c.expected.x) << static_cast<int>(c.orientation);
        EXPECT_EQ(p.y, c.expected.y) << static_cast<int>(c.orientation);
    }

    // A real tap through the window on each turned screen: the camera is asked to focus on the
    // preview's point under the finger, wherever it lies on the screen.
    for (const Turn& t : kTurns) {
        SCOPED_TRACE(static_cast<int>(t.orientation));
        turn(t.orientation, false);
        const auto focus = std::make_shared<FocusScreenVC>(true);
        focus->setDelegate(camera);
        embed(focus);
        for (const gfx::Point onScreen : {gfx::Point{120, 90}, gfx::Point{focus->view()->bounds().size.width - 60, 150}}) {
            camera->taps.clear();
            const auto inWindow = focus->view()->convertPointTo(onScreen, window.get());
            const auto touch = window->touchBegan(inWindow);
            Clock::advance(0.05);
            window->touchEnded(inWindow, touch);
            Clock::advance(0.5);
            ASSERT_EQ(camera->taps.size(), 1u);
            const auto underFinger = parent->preview->convertPointFrom(inWindow, window.get());
            EXPECT_NEAR(camera->taps[0].x, underFinger.x, 1e-6);
            EXPECT_NEAR(camera->taps[0].y, underFinger.y, 1e-6);
        }
        focus->willMove(nullptr);
        focus->view()->removeFromSuperview();
        focus->removeFromParent();
        Clock::advance(1);
    }
}

TEST_F(ScreenRotationTest, TheFocusScreenRefusesTouchesWhileTurningThenPlacesTheRulerForTheLens) {
    ASSERT_TRUE(camera->device);
    const auto focus = std::make_shared<FocusScreenVC>(false);
    focus->setDelegate(camera);
    embed(focus);
    const auto root = focus->view();
    const double column = focus->adjusterContainerView()->bounds().size.height;
    const double lens = camera->device->lensPosition();

    // Portrait → landscape left → landscape right (a half turn) → portrait.
    for (const Turn& t : {kTurns[3], kTurns[2], kTurns[0]}) {
        SCOPED_TRACE(static_cast<int>(t.orientation));
        // The ruler out of place, as a report lost during the turn would leave it.
        focus->adjusterView()->setCenter({focus->adjusterView()->center().x, 3});
        window->setInterfaceOrientation(t.orientation, true);
        EXPECT_FALSE(root->isUserInteractionEnabled());
        Clock::advance(0.2);
        EXPECT_FALSE(root->isUserInteractionEnabled());
        Clock::advance(0.3);
        EXPECT_TRUE(root->isUserInteractionEnabled());
        EXPECT_NEAR(std::remainder(angleOf(*root) - t.angle, 2 * kPi), 0, 1e-9);
        EXPECT_DOUBLE_EQ(root->bounds().size.width, t.swapsSides ? portrait.height : portrait.width);
        expectUprightOverThePreview(*root);
        EXPECT_DOUBLE_EQ(focus->adjusterContainerView()->center().y, root->bounds().size.height / 2);
        EXPECT_DOUBLE_EQ(focus->lockUnlockButton()->frame().maxX(), root->bounds().size.width - 4);
        EXPECT_NEAR(focus->adjusterView()->center().y, FocusScreenVC::rulerCentre(lens, column), 1e-9);
        EXPECT_FLOAT_EQ(static_cast<float>(focus->manualFocusDistance()), lens);
    }

    // A turn that ends after the screen left its window does nothing more.
    window->setInterfaceOrientation(InterfaceOrientation::landscapeLeft, true);
    root->removeFromSuperview();
    Clock::advance(0.5);
    EXPECT_FALSE(root->isUserInteractionEnabled());
}

TEST_F(ScreenRotationTest, InLandscapeADragDownTheWindowMovesTheLensRulerDown) {
    turn(InterfaceOrientation::landscapeLeft, false);
    const auto focus = std::make_shared<FocusScreenVC>(true);
    focus->setDelegate(camera);
    embed(focus);
    const double before = focus->adjusterView()->center().y;
    const double lensBefore = focus->manualFocusDistance();
    // Down the window, slowly, in the middle of the screen.
    const auto touch = window->touchBegan({422, 100});
    for (int i = 1; i <= 30; ++i) {
        Clock::advance(1.0 / 60);
        window->touchMoved({422, 100.0 + 2 * i}, touch);
    }
    Clock::advance(0.5);
    window->touchEnded({422, 160}, touch);
    Clock::advance(1);
    EXPECT_GT(focus->adjusterView()->center().y, before + 20);
    EXPECT_GT(focus->manualFocusDistance(), lensBefore);
}

TEST_F(ScreenRotationTest, TheWhiteBalanceScreenTurnsWithItsHistogramAndGrayCard) {
    const auto wb = std::make_shared<WhiteBalanceScreenVC>(false);
    wb->setDelegate(camera);
    embed(wb);
    const auto root = wb->view();
    wb->previewScreenButtonPressed(PreviewButtonType::whiteBalanceHistogramButton);
    Clock::advance(1);
    ASSERT_TRUE(wb->isHistogramVisible() && wb->histogramView());

    window->setInterfaceOrientation(InterfaceOrientation::landscapeRight, true);
    EXPECT_FALSE(root->isUserInteractionEnabled());
    EXPECT_FALSE(wb->allowScrollEdgeFeedback());
    Clock::advance(0.5);
    EXPECT_TRUE(root->isUserInteractionEnabled());
    EXPECT_TRUE(wb->allowScrollEdgeFeedback());
    EXPECT_DOUBLE_EQ(root->bounds().size.width, portrait.height);
    expectUprightOverThePreview(*root);
    EXPECT_DOUBLE_EQ(wb->histogramView()->center().x, portrait.height / 2);
    EXPECT_DOUBLE_EQ(wb->adjusterContainerView()->center().y, portrait.width / 2);

    // The gray card opened in landscape covers the turned screen, its buttons side by side below
    // the window in the middle.
    wb->previewScreenButtonPressed(PreviewButtonType::whiteBalanceManualButton);
    Clock::advance(1);
    const auto card = wb->manualWBVC();
    ASSERT_TRUE(card);
    const auto v = card->view()->bounds();
    EXPECT_DOUBLE_EQ(v.size.width, portrait.height);
    EXPECT_DOUBLE_EQ(v.size.height, portrait.width);
    const double q = (v.size.height - *card->centerCutoutWidth) / 4;
    EXPECT_DOUBLE_EQ(card->manualWBLabel->center().y, q);
    EXPECT_DOUBLE_EQ(card->manualWBSetButton->center().x, v.midX() - 48);
    EXPECT_DOUBLE_EQ(card->manualWBCancelButton->center().x, v.midX() + 48);
    EXPECT_DOUBLE_EQ(card->manualWBSetButton->center().y, v.size.height - q);
    EXPECT_TRUE(card->view()->isUserInteractionEnabled());

    // Back to portrait with the card up: it follows, stacking its buttons, and takes touches again.
    window->setInterfaceOrientation(InterfaceOrientation::portrait, true);
    EXPECT_FALSE(card->view()->isUserInteractionEnabled());
    Clock::advance(0.5);
    EXPECT_TRUE(card->view()->isUserInteractionEnabled());
    const auto p = card->view()->bounds();
    EXPECT_DOUBLE_EQ(p.size.width, portrait.width);
    EXPECT_DOUBLE_EQ(card->manualWBSetButton->center().x, p.midX());
    EXPECT_DOUBLE_EQ(card->manualWBSetButton->center().y, p.size.height - (p.size.height - *card->centerCutoutWidth) / 4 - 28);
    EXPECT_DOUBLE_EQ(wb->histogramView()->center().x, portrait.width / 2);
}

TEST_F(ScreenRotationTest, AGrayCardTurnedWhileItClosesOrComesInTakesNoTouchesTooEarly) {
    const auto wb = std::make_shared<WhiteBalanceScreenVC>(false);
    wb->setDelegate(camera);
    embed(wb);

    // Turned while its controls are still coming in: touches wait for both.
    wb->previewScreenButtonPressed(PreviewButtonType::whiteBalanceManualButton);
    Clock::advance(0.3);
    const auto card = wb->manualWBVC();
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->view()->isUserInteractionEnabled());
    window->setInterfaceOrientation(InterfaceOrientation::landscapeLeft, true);
    Clock::advance(0.25);  // the controls are in (0.5 s after the press); the turn is not over
    EXPECT_DOUBLE_EQ(card->manualWBSetButton->alpha(), 1);
    EXPECT_FALSE(card->view()->isUserInteractionEnabled());
    Clock::advance(0.1);
    EXPECT_TRUE(card->view()->isUserInteractionEnabled());

    // Turned while it closes: it stays untouchable.
    card->close();
    window->setInterfaceOrientation(InterfaceOrientation::portrait, true);
    Clock::advance(0.15);
    EXPECT_FALSE(card->view()->isUserInteractionEnabled());
    Clock::advance(0.35);
    EXPECT_FALSE(card->view()->isUserInteractionEnabled());
}

TEST_F(ScreenRotationTest, OnATabletTheScreensTurnToo) {
    start("tablet");
    turn(InterfaceOrientation::landscapeLeft, false);
    const auto focus = std::make_shared<FocusScreenVC>(false);
    focus->setDelegate(camera);
    embed(focus);
    EXPECT_DOUBLE_EQ(focus->view()->bounds().size.width, portrait.height);
    expectUprightOverThePreview(*focus->view());
    // The tablet's column is 400 points, in the middle of the short side.
    EXPECT_DOUBLE_EQ(focus->adjusterContainerView()->bounds().size.height, 400);
    EXPECT_DOUBLE_EQ(focus->adjusterContainerView()->center().y, portrait.width / 2);
    turn(InterfaceOrientation::portraitUpsideDown);
    EXPECT_NEAR(std::remainder(angleOf(*focus->view()) - kPi, 2 * kPi), 0, 1e-9);
    EXPECT_DOUBLE_EQ(focus->view()->bounds().size.width, portrait.width);
    expectUprightOverThePreview(*focus->view());
}

}  // namespace
}  // namespace screen_rotation_tests
