// The live aids that the manual screens switch through the camera controller: full-screen focus
// peaking (focus screen) and the clipping preview (exposure-bias and ISO-and-duration screens),
// remembered in the settings, brought back when a screen appears and switched off when it is
// taken away; the renderer of a paused camera stops drawing; a depth preview set up hidden stays
// hidden only under a preview blur, whose end shows it.
#include "camera_screen/PreviewScreenButton.h"
#include "camera_screen/ShootingModeModel.h"
#include "camera_screen/ShutterButton.h"
#include "manual_screens/ControlStripButton.h"
#include "manual_screens/ControlStripView.h"
#include "support/CameraScreenHarness.h"
#include "tests/support/MainViewControllerPeer.h"
#include "support/CameraStartup.h"

#include "manual_screens/ExposureScreenVC.h"
#include "preview/HistogramDisplay.h"
#include "capture/HistogramFeeds.h"
#include "manual_screens/FocusScreenVC.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Connection.h"
#include "platform/capture/Device.h"
#include "platform/capture/MediaType.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "preview/MetalObject.h"
#include "preview/PreviewView.h"

#include "camera_screen/PreviewScreenButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace manual_screen_aids_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;

class ManualScreenAidsTest : public ::testing::Test {
protected:
    void SetUp() override {
        capture::Authorization::reset();
        capture::Authorization::setAuthorizationStatus(capture::MediaType::video, capture::AuthorizationStatus::authorized);
        // Nothing remembered from an earlier round of the same test.
        defaults::UserDefaults::standard()->removeObject("FocusPeakingViewVisible");
        defaults::UserDefaults::standard()->removeObject("HighlightShadowAlertVisible");
        harness = std::make_unique<CameraScreenHarness>(loadProfile(profile));
        camera = std::make_shared<MainViewController>();
        window = testing_support::startCamera(camera);
        settings = defaults::UserDefaults::standard();
    }
    void TearDown() override {
        if (camera) MainViewControllerPeer::sessionQueue(*camera)->wait();
        window.reset();
        camera.reset();
        harness.reset();
        capture::Device::resetAll();
        capture::Authorization::reset();
    }

    // A control-centre button as the user presses it, and the screen change after it.
    void press(const std::shared_ptr<ControlCenterButton>& button) {
        camera->controlCenterButtonPressed(button);
        dispatch::Clock::advance(0.6);
    }
    static void tapButton(const std::shared_ptr<ui::View>& view) {
        ASSERT_NE(view, nullptr);
        if (const auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
            button->sendActions(ui::ControlEvent::primaryActionTriggered);
        } else if (const auto screenButton = std::dynamic_pointer_cast<PreviewScreenButton>(view)) {
            screenButton->buttonPressed();
        } else if (const auto stripButton = std::dynamic_pointer_cast<ControlStripButton>(view)) {
            const auto strip = stripButton->delegate.lock();
            ASSERT_NE(strip, nullptr);
            strip->controlStripButtonTapped(*stripButton);
        } else {
            FAIL() << "not a button";
        }
        dispatch::Clock::advance(0.6);
    }
    bool plainPreviewRuns() const {
        const auto connection = camera->previewView->videoPreviewLayer()->connection();
        return connection && connection->isEnabled();
    }
    // The renderer of that filter over the preview, the plain preview stopped.
    ::testing::AssertionResult filterShown(int filterType) const {
        const auto renderer = MainViewControllerPeer::metalObject(*camera);
        if (!renderer) return ::testing::AssertionFailure() << "no renderer";
        if (renderer->filterType != filterType || renderer->isMagnifier)
            return ::testing::AssertionFailure() << "filter " << renderer->filterType;
        // Full-screen peaking lays its layer into the preview's; the others their view beside it.
        if (!renderer->metalView->layer()->superlayer() || renderer->metalView->isHidden())
            return ::testing::AssertionFailure() << "renderer not on screen";
        if (plainPreviewRuns()) return ::testing::AssertionFailure() << "the plain preview still runs";
        return ::testing::AssertionSuccess();
    }

    // The exposure screen's clipping button: a notched phone's strip carries it.
    std::shared_ptr<ui::View> clippingButton() const {
        if (camera->isNotchedPhone)
            return camera->controlStripView ? camera->controlStripView->button(PreviewButtonType::highlightShadowButton) : nullptr;
        const auto screen = MainViewControllerPeer::exposureScreenVC(*camera);
        return screen ? std::static_pointer_cast<ui::View>(screen->highlightAlertButton()) : nullptr;
    }
    bool clippingButtonLit() const {
        const auto button = clippingButton();
        if (const auto strip = std::dynamic_pointer_cast<ControlStripButton>(button)) return strip->isHighlighted;
        if (const auto own = std::dynamic_pointer_cast<PreviewScreenButton>(button)) return own->isHighlighted;
        ADD_FAILURE() << "no clipping button";
        return false;
    }
    // A switch's three hops and what they queue, then the screen's animations.
    void switchTo(const char* uniqueID) {
        const auto device = capture::Device::deviceWithUniqueID(uniqueID);
        ASSERT_NE(device, nullptr) << uniqueID;
        camera->changeCamera(device, device->position(), 1.0);
        for (int hop = 0; hop < 3; ++hop) {
            MainViewControllerPeer::sessionQueue(*camera)->wait();
            dispatch::Clock::advance(0);
        }
        dispatch::Clock::advance(0.6);
        ASSERT_EQ(camera->videoDevice, device);
    }

    const char* profile = "phone-classic";
    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<MainViewController> camera;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<defaults::UserDefaults> settings;
};

// One screen's switch: how to open and close the screen, and its button.
struct Aid {
    const char* name;
    const char* key;
    int filterType;
    std::function<void()> open;
    std::function<void()> close;
    std::function<std::shared_ptr<ui::View>()> button;
};

TEST_F(ManualScreenAidsTest, TheButtonSwitchesTheAidAndTheScreenBringsItBack) {
    const Aid aids[] = {
        {"focus peaking", "FocusPeakingViewVisible", MetalObject::focusPeakingFilter,
         [this] { press(MainViewControllerPeer::focusButton(*camera)); }, [this] { press(MainViewControllerPeer::whiteBalanceButton(*camera)); },
         [this] { return camera->focusScreenVC ? camera->focusScreenVC->focusPeakingButton() : nullptr; }},
        // The exposure-bias screen is the first one; a second press on the white-balance button
        // brings it back.
        {"clipping", "HighlightShadowAlertVisible", MetalObject::clippingFilter,
         [this] { press(MainViewControllerPeer::whiteBalanceButton(*camera)); }, [this] { press(MainViewControllerPeer::whiteBalanceButton(*camera)); },
         [this]() -> std::shared_ptr<ui::View> {
             // A notched phone's strip carries the button.
             if (camera->isNotchedPhone)
                 return camera->controlStripView ? camera->controlStripView->button(PreviewButtonType::highlightShadowButton) : nullptr;
             return MainViewControllerPeer::exposureScreenVC(*camera) ? std::static_pointer_cast<ui::View>(MainViewControllerPeer::exposureScreenVC(*camera)->highlightAlertButton())
                                             : nullptr;
         }},
    };
    bool first = true;
    for (const Aid& aid : aids) {
        SCOPED_TRACE(aid.name);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        // The exposure-bias screen is up from the start.
        if (aid.filterType != MetalObject::clippingFilter) aid.open();
        ASSERT_EQ(MainViewControllerPeer::metalObject(*camera), nullptr);

        tapButton(aid.button());
        EXPECT_TRUE(filterShown(aid.filterType));
        EXPECT_EQ(settings->boolValue(aid.key), true);

        tapButton(aid.button());
        EXPECT_EQ(MainViewControllerPeer::metalObject(*camera), nullptr);
        EXPECT_TRUE(plainPreviewRuns());
        EXPECT_FALSE(settings->object(aid.key));

        // Leaving the screen with the aid on switches it off and remembers it; the next screen
        // of the kind brings it back.
        tapButton(aid.button());
        ASSERT_TRUE(filterShown(aid.filterType));
        aid.close();
        EXPECT_EQ(MainViewControllerPeer::metalObject(*camera), nullptr);
        EXPECT_TRUE(plainPreviewRuns());
        EXPECT_EQ(settings->boolValue(aid.key), true);
        aid.open();
        EXPECT_TRUE(filterShown(aid.filterType));
    }
}

// On a notched phone the screens' buttons sit on the control strip, whose taps the camera
// controller hands to the open screen: the white-balance screen's too.
TEST_F(ManualScreenAidsTest, TheStripOfTheWhiteBalanceScreenReachesIt) {
    TearDown();
    profile = "phone-notched";
    SetUp();
    ASSERT_TRUE(camera->isNotchedPhone);
    press(MainViewControllerPeer::whiteBalanceButton(*camera));
    ASSERT_NE(MainViewControllerPeer::whiteBalanceScreenVC(*camera), nullptr);
    ASSERT_NE(camera->controlStripView, nullptr);
    EXPECT_FALSE(MainViewControllerPeer::whiteBalanceScreenVC(*camera)->isHistogramVisible());
    tapButton(camera->controlStripView->button(PreviewButtonType::whiteBalanceHistogramButton));
    EXPECT_TRUE(MainViewControllerPeer::whiteBalanceScreenVC(*camera)->isHistogramVisible());
    tapButton(camera->controlStripView->button(PreviewButtonType::whiteBalanceHistogramButton));
    EXPECT_FALSE(MainViewControllerPeer::whiteBalanceScreenVC(*camera)->isHistogramVisible());
}

TEST_F(ManualScreenAidsTest, TheScreensBringTheAidBackWhenTheKeyIsPresentWhateverItsValue) {
    struct Case {
        const char* name;
        const char* key;
        std::function<void(MainViewController&)> open;
        int filterType;
    };
    const Case cases[] = {
        {"focus screen", "FocusPeakingViewVisible", [](MainViewController& c) { c.controlCenterButtonPressed(MainViewControllerPeer::focusButton(c)); },
         MetalObject::focusPeakingFilter},
        {"ISO and duration screen", "HighlightShadowAlertVisible",
         [](MainViewController& c) { c.controlCenterButtonPressed(c.exposureButton); }, MetalObject::clippingFilter},
    };
    for (const Case& c : cases) {
        for (const bool stored : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (stored ? " true" : " false"));
            TearDown();
            SetUp();
            settings->set(foundation::Value(stored), c.key);
            c.open(*camera);
            dispatch::Clock::advance(0.6);
            EXPECT_TRUE(filterShown(c.filterType));
            // Taken away: off, and still remembered.
            camera->controlCenterButtonPressed(MainViewControllerPeer::whiteBalanceButton(*camera));
            dispatch::Clock::advance(0.6);
            EXPECT_EQ(MainViewControllerPeer::metalObject(*camera), nullptr);
            EXPECT_TRUE(plainPreviewRuns());
            EXPECT_TRUE(settings->object(c.key));
        }
    }
}

// A camera switch closes the clipping preview of the open exposure screen (its own or the one the
// ISO-and-duration screen brought back) and puts its button out with it, so that a single tap
// brings it back on the new camera.
TEST_F(ManualScreenAidsTest, ACameraSwitchClosesTheClippingPreviewAndPutsItsButtonOut) {
    struct Case {
        const char* phone;
        bool fromIsoScreen;
    };
    for (const Case c : {Case{"phone-classic", false}, Case{"phone-notched", false}, Case{"phone-classic", true},
                         Case{"phone-notched", true}}) {
        SCOPED_TRACE(std::string(c.phone) + (c.fromIsoScreen ? " ISO and duration screen" : " exposure screen"));
        TearDown();
        profile = c.phone;
        SetUp();
        if (c.fromIsoScreen) {
            settings->set(foundation::Value(true), "HighlightShadowAlertVisible");
            press(camera->exposureButton);
            ASSERT_NE(camera->isoDurationScreenVC, nullptr);
        } else {
            tapButton(clippingButton());
        }
        ASSERT_TRUE(filterShown(MetalObject::clippingFilter));

        switchTo("front-wide");
        EXPECT_EQ(MainViewControllerPeer::metalObject(*camera), nullptr);
        EXPECT_TRUE(plainPreviewRuns());
        EXPECT_FALSE(settings->object("HighlightShadowAlertVisible"));
        // Back on the exposure screen from the ISO-and-duration screen.
        if (c.fromIsoScreen) press(camera->exposureButton);
        ASSERT_NE(MainViewControllerPeer::exposureScreenVC(*camera), nullptr);
        EXPECT_FALSE(clippingButtonLit());
        EXPECT_EQ(MainViewControllerPeer::metalObject(*camera), nullptr);

        tapButton(clippingButton());
        EXPECT_TRUE(filterShown(MetalObject::clippingFilter));
        EXPECT_TRUE(clippingButtonLit());
    }
}

// In depth mode a switch between virtual cameras keeps the preview's renderer: the clipping
// renderer of the ISO-and-duration screen must not be the one kept over the new camera.
TEST_F(ManualScreenAidsTest, ACameraSwitchInDepthModeLeavesTheDepthPreviewNotTheIsoScreensClipping) {
    TearDown();
    profile = "phone-notched";
    SetUp();
    camera->shootingModeModel().set(ShootingMode::depth, false);
    switchTo("back-dual-wide");
    ASSERT_EQ(camera->shutterButton->shootingModeNumber(), ShootingMode::depth);
    settings->set(foundation::Value(true), "HighlightShadowAlertVisible");
    press(camera->exposureButton);
    ASSERT_NE(camera->isoDurationScreenVC, nullptr);
    ASSERT_TRUE(filterShown(MetalObject::clippingFilter));
    const auto clipping = MainViewControllerPeer::metalObject(*camera);

    switchTo("back-dual");
    ASSERT_EQ(camera->shutterButton->shootingModeNumber(), ShootingMode::depth);
    const auto renderer = MainViewControllerPeer::metalObject(*camera);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->filterType, MetalObject::depthBlurFilter);
    EXPECT_EQ(clipping->metalView->superview(), nullptr);
}

TEST_F(ManualScreenAidsTest, PeakingWaitsForTheMagnifierToGo) {
    press(MainViewControllerPeer::focusButton(*camera));
    const auto screen = camera->focusScreenVC;
    ASSERT_NE(screen, nullptr);
    camera->showMagnifier();
    screen->setIsMagnifierPresent(true);
    dispatch::Clock::advance(0.6);
    ASSERT_TRUE(MainViewControllerPeer::metalObject(*camera) && MainViewControllerPeer::metalObject(*camera)->isMagnifier);

    screen->focusPeakingButton()->buttonPressed();
    // The magnifier closes for good and peaking follows it over the whole preview.
    EXPECT_FALSE(MainViewControllerPeer::isMagnifierUp(*camera));
    EXPECT_FALSE(MainViewControllerPeer::magnifier(*camera).magnifierShouldShow);
    dispatch::Clock::advance(0.6);
    EXPECT_TRUE(filterShown(MetalObject::focusPeakingFilter));
    EXPECT_TRUE(screen->isFocusPeakingVisible());
    EXPECT_EQ(settings->boolValue("FocusPeakingViewVisible"), true);
}

TEST_F(ManualScreenAidsTest, APausedCameraStopsTheRendererAndTheResumeRestartsIt) {
    camera->setExposureHighlightShadowPreview(true);
    const auto renderer = MainViewControllerPeer::metalObject(*camera);
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->shouldUpdate());
    camera->setCameraPaused(true, false, false);
    EXPECT_FALSE(renderer->shouldUpdate());
    camera->setCameraPaused(false, false, false);
    EXPECT_TRUE(renderer->shouldUpdate());
    camera->setExposureHighlightShadowPreview(false);
}

// While the focus magnifier is up it draws from the plain preview: the end of a blur shows the
// renderer again but leaves the plain preview running.
TEST_F(ManualScreenAidsTest, TheBlursEndLeavesThePlainPreviewRunningUnderTheMagnifier) {
    camera->removeDepthPreview();
    camera->setUpDepthPreview(true);
    const auto renderer = MainViewControllerPeer::metalObject(*camera);
    ASSERT_NE(renderer, nullptr);
    MainViewControllerPeer::previewBlurLayer(*camera) = std::make_shared<layers::Layer>();
    camera->previewView->layer()->addSublayer(MainViewControllerPeer::previewBlurLayer(*camera));
    camera->previewView->videoPreviewLayer()->connection()->setEnabled(true);
    MainViewControllerPeer::isMagnifierUp(*camera) = true;
    camera->removePreviewBlur(0.3);
    dispatch::Clock::advance(0.5);
    EXPECT_EQ(MainViewControllerPeer::previewBlurLayer(*camera), nullptr);
    EXPECT_FALSE(renderer->metalView->isHidden());
    EXPECT_TRUE(plainPreviewRuns());
    MainViewControllerPeer::isMagnifierUp(*camera) = false;
    camera->removeDepthPreview();
}

TEST_F(ManualScreenAidsTest, AHiddenDepthPreviewShowsOnceThePreviewBlurHasGoneOrAtOnceWithoutOne) {
    struct Case {
        const char* name;
        bool blurUp;
    };
    for (const Case c : {Case{"under a blur", true}, Case{"the blur gone before (or never laid)", false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        camera->removeDepthPreview();
        if (c.blurUp) {
            MainViewControllerPeer::previewBlurLayer(*camera) = std::make_shared<layers::Layer>();
            camera->previewView->layer()->addSublayer(MainViewControllerPeer::previewBlurLayer(*camera));
        }
        camera->setUpDepthPreview(true);
        const auto renderer = MainViewControllerPeer::metalObject(*camera);
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->metalView->isHidden(), c.blurUp);
        EXPECT_EQ(plainPreviewRuns(), c.blurUp);

        // The session's start removes the blur; the depth preview shows at its end either way.
        camera->removePreviewBlur(0.3);
        dispatch::Clock::advance(0.5);
        EXPECT_TRUE(filterShown(MetalObject::depthBlurFilter));
        camera->removeDepthPreview();
    }
}

}  // namespace

namespace {

// The exposure screen's histogram closes in steps: its curves sink flat, it fades after 0.3 s, and
// only then is it gone with its key. A change of its kind tapped just before the close must not
// bring the key back.
TEST_F(ManualScreenAidsTest, AClosedHistogramFlattensFadesAndStaysClosedAfterAQuickSwitchOfItsKind) {
    settings->removeObject("HistogramVisible");
    const auto screen = MainViewControllerPeer::exposureScreenVC(*camera);
    ASSERT_TRUE(screen);
    screen->showHistogram();
    dispatch::Clock::advance(1);
    const auto display = screen->histogramView();
    ASSERT_TRUE(display);
    EXPECT_EQ(settings->intValue("HistogramVisible"), 1);

    // A tap switches its kind; the close follows at once, before the switch has stored it.
    const auto centre = display->convertPointTo({display->bounds().midX(), display->bounds().midY()}, window.get());
    const auto touch = window->touchBegan(centre);
    window->touchEnded(centre, touch);
    dispatch::Clock::advance(0.05);
    screen->hideHistogram();
    EXPECT_EQ(screen->histogramView(), display) << "kept while it closes";
    EXPECT_DOUBLE_EQ(display->curvePush, display->bounds().size.height - 0.5) << "the curves sink flat first";
    dispatch::Clock::advance(0.2);
    EXPECT_EQ(display->layer()->presentation()->opacity(), 1) << "the fade waits 0.3 s";
    dispatch::Clock::advance(1);
    EXPECT_FALSE(screen->histogramView());
    EXPECT_FALSE(display->superview());
    EXPECT_FALSE(settings->object("HistogramVisible")) << "a closed histogram does not come back";
    EXPECT_FALSE(MainViewControllerPeer::histogramFeeds(*camera).isHistogramVisible);
}

}  // namespace
}  // namespace manual_screen_aids_tests
