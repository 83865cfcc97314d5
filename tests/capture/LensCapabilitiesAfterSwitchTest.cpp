// After a switch: the warning of the cameras made of several lenses, at most once every twelve
// hours; the RAW badges of an open camera-information page in its place; the depth preview over
// the camera preview.
#include "support/CameraScreenHarness.h"
#include "support/CameraStartup.h"

#include "common/AlertVC.h"
#include "camera_screen/ControlCenterPopup.h"
#include "camera_screen/MaxResIndicator.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "artwork/LensIcons.h"
#include "platform/foundation/Date.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "preview/MetalObject.h"
#include "preview/PreviewView.h"
#include "settings/CameraProfilePC.h"
#include "settings/CameraProfileVC.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <string>
#include "tests/support/MainViewControllerPeer.h"

namespace lens_capabilities_after_switch_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;
using testing_support::startCamera;

constexpr const char* kStampKey = "DualCameraWarningTimeStamp";

class LensCapabilitiesAfterSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Hours pass on the date's clock only: the running camera need not render them frame by
        // frame.
        foundation::Date::setClockSource([this] { return dispatch::Clock::now() + dateAhead.load(); });
        capture::Authorization::reset();
        capture::Authorization::setAuthorizationStatus(capture::MediaType::video, capture::AuthorizationStatus::authorized);
    }
    void TearDown() override {
        foundation::Date::setClockSource([] { return dispatch::Clock::now(); });
        window.reset();
        controller.reset();
        harness.reset();
        capture::Authorization::reset();
        capture::Device::resetAll();
    }

    void start(const char* profile = "phone-notched") {
        harness = std::make_unique<CameraScreenHarness>(loadProfile(profile));
        controller = std::make_shared<MainViewController>();
        window = startCamera(controller);
    }

    // The switch's three hops and the lens-capability step they queue.
    void switchTo(const char* uniqueID, double zoomFactor = 1.0) {
        const auto device = capture::Device::deviceWithUniqueID(uniqueID);
        ASSERT_NE(device, nullptr);
        controller->changeCamera(device, device->position(), zoomFactor);
        for (int round = 0; round < 3; ++round) {
            MainViewControllerPeer::sessionQueue(*controller)->wait();
            dispatch::Clock::advance(0);
        }
    }

    std::shared_ptr<app::AlertVC> warning() const {
        return std::dynamic_pointer_cast<app::AlertVC>(controller->presentedViewController());
    }

    void closeWarning() {
        // Once it is in.
        dispatch::Clock::advance(1.0);
        if (const auto alert = warning()) alert->dismiss(false);
        dispatch::Clock::advance(1.0);
        ASSERT_EQ(controller->presentedViewController(), nullptr);
    }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<MainViewController> controller;
    std::shared_ptr<ui::Window> window;
    std::atomic<double> dateAhead{0};
};

TEST_F(LensCapabilitiesAfterSwitchTest, TheDualCameraWarningComesAtMostOnceEveryTwelveHours) {
    start();
    const double begin = foundation::Date::now().timeIntervalSince1970();
    struct Step {
        double at;  // seconds after the first switch
        const char* camera;
        bool warns;
    };
    const Step steps[] = {
        {0, "back-triple", true},               // the first time ever
        {3600, "back-dual-wide", false},        // an hour later
        {12 * 3600, "back-dual", false},        // twelve hours to the minute: not more than twelve
        {12 * 3600 + 60, "back-telephoto", false},  // not a virtual camera
        {12 * 3600 + 120, "back-triple", true},     // twelve hours and two minutes
    };
    std::string firstStamp;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.at);
        dateAhead = begin + step.at - dispatch::Clock::now();
        const auto before = controller->settings->stringValue(kStampKey);
        switchTo(step.camera);
        // Half a second after the interface step.
        dispatch::Clock::advance(0.4);
        EXPECT_EQ(warning(), nullptr);
        dispatch::Clock::advance(0.1);
        const auto alert = warning();
        ASSERT_EQ(alert != nullptr, step.warns);
        const auto stamp = controller->settings->stringValue(kStampKey);
        ASSERT_TRUE(stamp.has_value());
        if (step.warns) {
            EXPECT_EQ(alert->body()->text(),
                      "Dual Camera mode does not support certain manual controls or capturing RAW photos.");
            EXPECT_EQ(alert->button1()->titleLabel()->text(), "CONTINUE");
            EXPECT_TRUE(alert->button2()->isHidden());
            EXPECT_EQ(alert->iconWidth(), 64);
            EXPECT_EQ(alert->iconTopMargin(), 16);
            EXPECT_NE(before, stamp);
            if (!before) {
                dispatch::Clock::advance(1.0);
                const auto folder = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "camera-screen";
                std::filesystem::create_directories(folder);
                window->layoutIfNeededForDisplay();
                (void)window->snapshot().writePNG(folder / "dual-camera-warning.png");
            }
            closeWarning();
        } else {
            EXPECT_EQ(before, stamp);
        }
    }
}

// A sheet put up after the switch, before the warning is due: the warning comes over the sheet,
// not asked of the camera screen beneath it (where it would be refused and, stamped, lost for
// twelve hours).
// The warning's icon shows the camera in use: the front camera and the ultra-wide one highlighted,
// each camera made of several lenses its own, any other the plain camera-change icon.
TEST_F(LensCapabilitiesAfterSwitchTest, TheWarningsIconShowsTheCameraInUse) {
    start();
    const gfx::Rect frame{0, 0, 64, 64};
    const struct {
        const char* camera;
        std::function<void()> draw;
    } cases[] = {
        {"front-wide", [&] { drawControlCenterCameraChangeFrontIcon(frame, true); }},
        {"back-ultra-wide", [&] { drawControlCenterCameraChangeUltraWideIcon(frame, true); }},
        {"back-dual", [&] { drawControlCenterCameraChangeDualIcon(frame); }},
        {"back-dual-wide", [&] { drawControlCenterCameraChangeDualWideIcon(frame); }},
        {"back-triple", [&] { drawControlCenterCameraChangeTripleIcon(frame); }},
        {"back-wide", [&] { drawControlCenterCameraChangeIcon(frame); }},
    };
    const double scale = ui::Screen::main()->scale();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.camera);
        const auto device = capture::Device::deviceWithUniqueID(c.camera);
        ASSERT_NE(device, nullptr);
        controller->videoDevice = device;
        controller->showDualCameraWarning();
        dispatch::Clock::advance(1.0);
        const auto alert = warning();
        ASSERT_TRUE(alert);
        ASSERT_TRUE(alert->iconView()->image());
        const auto expected = gfx::renderImage({64, 64}, scale, false, c.draw);
        const auto& shown = alert->iconView()->image()->bitmap();
        ASSERT_EQ(shown.pixelWidth(), expected.pixelWidth());
        ASSERT_EQ(shown.pixelHeight(), expected.pixelHeight());
        int differing = 0;
        for (int y = 0; y < expected.pixelHeight(); ++y)
            for (int x = 0; x < expected.pixelWidth(); ++x) differing += shown.pixel(x, y) == expected.pixel(x, y) ? 0 : 1;
        EXPECT_EQ(differing, 0);
        closeWarning();
    }
}

TEST_F(LensCapabilitiesAfterSwitchTest, TheWarningComesOverASheetPutUpAfterTheSwitch) {
    start();
    switchTo("back-dual");
    const auto sheet = std::make_shared<ui::ViewController>();
    controller->present(sheet, false);
    dispatch::Clock::advance(0.6);
    ASSERT_EQ(controller->presentedViewController(), sheet);
    EXPECT_NE(std::dynamic_pointer_cast<app::AlertVC>(sheet->presentedViewController()), nullptr);
}

TEST_F(LensCapabilitiesAfterSwitchTest, AStampThatDoesNotReadKeepsTheWarningAwayAndStays) {
    start();
    controller->settings->set(foundation::Value("the day before yesterday"), kStampKey);
    switchTo("back-triple");
    dispatch::Clock::advance(1.0);
    EXPECT_EQ(warning(), nullptr);
    EXPECT_EQ(controller->settings->stringValue(kStampKey), "the day before yesterday");
}

// The warning's step comes half a second after a switch; a camera that is gone by then (the
// next switch clears it while it swaps the input) shows nothing, and must not stamp either, or
// the warning would be lost for twelve hours without ever having been seen.
TEST_F(LensCapabilitiesAfterSwitchTest, WithoutACameraTheWarningStepNeitherWarnsNorStamps) {
    start();
    switchTo("back-triple");
    const auto camera = controller->videoDevice;
    controller->videoDevice.reset();
    dispatch::Clock::advance(1.0);
    EXPECT_EQ(warning(), nullptr);
    EXPECT_FALSE(controller->settings->object(kStampKey).has_value());

    // With the camera back, the next switch's warning is the first one.
    controller->videoDevice = camera;
    switchTo("back-dual-wide");
    dispatch::Clock::advance(0.5);
    EXPECT_NE(warning(), nullptr);
    EXPECT_TRUE(controller->settings->stringValue(kStampKey).has_value());
}

TEST_F(LensCapabilitiesAfterSwitchTest, AnOpenCameraInformationPageTakesTheRAWBadgesInsteadOfTheWarning) {
    start();
    MainViewControllerPeer::controlCenterPopup(*controller) = std::make_shared<ControlCenterPopup>(std::vector<ControlCenterButtonType>{}, 0, 1, false, gfx::Point{}, 60.0);
    MainViewControllerPeer::controlCenterPopup(*controller)->showCameraInfo();
    const auto pager = std::dynamic_pointer_cast<CameraProfilePC>(MainViewControllerPeer::controlCenterPopup(*controller)->cameraInfoPC());
    ASSERT_TRUE(pager);
    const auto page = pager->currentPage();
    ASSERT_TRUE(page);

    const auto bayerOffered = [&] {
        const auto raw = MainViewControllerPeer::photoOutput(*controller)->availableRawPhotoPixelFormatTypes();
        return std::any_of(raw.begin(), raw.end(), capture::PhotoOutput::isBayerRAWPixelFormat);
    };
    struct Step {
        const char* camera;
        double zoom;
    };
    for (const auto& step : {Step{"back-triple", 1.0}, Step{"back-wide", 2.0}, Step{"back-wide", 1.0}}) {
        SCOPED_TRACE(std::string(step.camera) + " " + std::to_string(step.zoom));
        page->setRAWAvailability(!page->isRAWAvailable(), !page->isProRAWAvailable());
        switchTo(step.camera, step.zoom);
        dispatch::Clock::advance(1.0);
        EXPECT_EQ(warning(), nullptr);
        EXPECT_FALSE(controller->settings->object(kStampKey).has_value());
        // No RAW at the second telephoto, whatever the camera offers.
        EXPECT_EQ(page->isRAWAvailable(), step.zoom != 2.0 && bayerOffered());
        EXPECT_EQ(page->isProRAWAvailable(), MainViewControllerPeer::photoOutput(*controller)->isProRAWSupported());
    }
}

// The largest-photo badge follows the camera a switch lands on, fading over half a second.
TEST_F(LensCapabilitiesAfterSwitchTest, TheLargestPhotoBadgeFollowsTheSwitchWithAFade) {
    defaults::UserDefaults::standard()->set(foundation::Value(true), "maxResolutionEnabled");
    start();
    MainViewControllerPeer::isUltraResolutionCapable(*controller) = true;
    auto& badge = MainViewControllerPeer::maxResIndicator(*controller);
    if (!badge) badge = std::make_shared<MaxResIndicator>();
    // Shown once before the switches (a layer made in this turn takes no fades).
    dispatch::Clock::advance(0.1);
    struct Step {
        const char* camera;
        double opacity;
    };
    for (const auto& step : {Step{"back-wide", 1.0}, Step{"back-ultra-wide", 0.0}, Step{"back-wide", 1.0}}) {
        SCOPED_TRACE(step.camera);
        // Whatever stood before, the switch sets it.
        badge->setOpacity(0.5, false);
        dispatch::Clock::advance(0.1);
        switchTo(step.camera);
        EXPECT_DOUBLE_EQ(badge->opacity(), step.opacity);
        // Not at once: the half-second fade is still under way.
        const double shown = badge->presentation()->opacity();
        EXPECT_GT(std::abs(shown - step.opacity), 0.05);
        dispatch::Clock::advance(1.0);
        EXPECT_NEAR(badge->presentation()->opacity(), step.opacity, 0.01);
    }
}

TEST_F(LensCapabilitiesAfterSwitchTest, TheDepthPreviewLiesOverThePreviewUntilRemoved) {
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        start();
        const auto connection = controller->previewView->videoPreviewLayer()->connection();
        ASSERT_NE(connection, nullptr);
        controller->previewView->layer()->setCornerRadius(12);
        // A hidden depth preview waits under a preview blur.
        if (hidden) MainViewControllerPeer::previewBlurLayer(*controller) = std::make_shared<layers::Layer>();

        controller->setUpDepthPreview(hidden);
        const auto renderer = MainViewControllerPeer::metalObject(*controller);
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->filterType, MetalObject::depthBlurFilter);
        EXPECT_FALSE(renderer->isMagnifier);
        EXPECT_FALSE(renderer->isMirrored);
        EXPECT_EQ(renderer->colorSpace, MainViewControllerPeer::colorspace(*controller));
        EXPECT_EQ(renderer->metalView->frame(), controller->previewView->frame());
        EXPECT_EQ(renderer->metalView->layer()->cornerRadius(), 12);
        // Directly above the preview.
        const auto& views = controller->view()->subviews();
        const auto preview = std::find(views.begin(), views.end(), controller->previewView);
        ASSERT_NE(preview, views.end());
        ASSERT_NE(preview + 1, views.end());
        EXPECT_EQ(*(preview + 1), renderer->metalView);
        // Shown, the plain preview stops; hidden, it goes on.
        EXPECT_EQ(renderer->metalView->isHidden(), hidden);
        EXPECT_EQ(connection->isEnabled(), hidden);

        // A second set-up keeps the first renderer and changes nothing.
        controller->setUpDepthPreview(!hidden);
        EXPECT_EQ(MainViewControllerPeer::metalObject(*controller), renderer);
        EXPECT_EQ(connection->isEnabled(), hidden);

        controller->removeDepthPreview();
        EXPECT_EQ(MainViewControllerPeer::metalObject(*controller), nullptr);
        EXPECT_EQ(renderer->metalView->superview(), nullptr);
        EXPECT_TRUE(connection->isEnabled());
        MainViewControllerPeer::previewBlurLayer(*controller).reset();
        TearDown();
        SetUp();
    }
}

TEST_F(LensCapabilitiesAfterSwitchTest, TheFrontCamerasDepthPreviewIsNotMirroredTwiceAndNeedsAColourSpace) {
    start();
    switchTo("front-true-depth");
    controller->setUpDepthPreview(false);
    ASSERT_NE(MainViewControllerPeer::metalObject(*controller), nullptr);
    // The video-data connection hands over the front camera's frames mirrored already.
    EXPECT_FALSE(MainViewControllerPeer::metalObject(*controller)->isMirrored);
    controller->removeDepthPreview();

    MainViewControllerPeer::colorspace(*controller).reset();
    controller->setUpDepthPreview(false);
    EXPECT_EQ(MainViewControllerPeer::metalObject(*controller), nullptr);
    EXPECT_TRUE(controller->previewView->videoPreviewLayer()->connection()->isEnabled());
}

}  // namespace
}  // namespace lens_capabilities_after_switch_tests
