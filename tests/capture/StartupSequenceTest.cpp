// The camera controller's start-up: what each camera authorisation leads to, a configuration that
// fails, and the session and its observers across appearances.
#include "support/CameraScreenHarness.h"
#include "tests/support/MainViewControllerPeer.h"
#include "support/CameraStartup.h"

#include "camera_screen/CameraPicker.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/ShutterButton.h"
#include "onboarding/CameraPermissionsDeniedVC.h"
#include "onboarding/PermissionsVC.h"
#include "platform/ui/Label.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/capture/Session.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/location/LocationManager.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"
#include "preview/PreviewView.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace startup_sequence_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;
using testing_support::startCamera;

class StartupSequenceTest : public ::testing::Test {
protected:
    void SetUp() override { capture::Authorization::reset(); }
    void TearDown() override {
        capture::Authorization::reset();
        capture::Device::resetAll();
    }
};

struct AuthorisationCase {
    capture::AuthorizationStatus status;
    SessionSetupResult result;
    bool running;
    ActivePreviewViewController screen;
    bool permissionsShown;
};

TEST_F(StartupSequenceTest, EachCameraAuthorisationLeadsToItsOwnStart) {
    using S = capture::AuthorizationStatus;
    using A = ActivePreviewViewController;
    const AuthorisationCase cases[] = {
        {S::authorized, SessionSetupResult::success, true, A::defaultVC, false},
        {S::denied, SessionSetupResult::notAuthorized, false, A::cameraPermissionsDenied, false},
        {S::restricted, SessionSetupResult::notAuthorized, false, A::cameraPermissionsDenied, false},
        {S::notDetermined, SessionSetupResult::firstLaunch, false, A::none, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        CameraScreenHarness harness(loadProfile("phone-notched"));
        capture::Authorization::setAuthorizationStatus(capture::MediaType::video, c.status);
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        window->layoutIfNeededForDisplay();

        EXPECT_EQ(MainViewControllerPeer::setupResult(*camera), c.result);
        EXPECT_EQ(MainViewControllerPeer::isSessionRunning(*camera), c.running);
        EXPECT_EQ(MainViewControllerPeer::session(*camera)->isRunning(), c.running);
        EXPECT_EQ(camera->activePreviewVC, c.screen);
        // Only an authorised camera is configured at load.
        EXPECT_EQ(MainViewControllerPeer::session(*camera)->inputs().empty(), c.status != S::authorized);
        EXPECT_EQ(!MainViewControllerPeer::sessionObservers(*camera).keyValueObservations.empty(), c.running);

        const auto presented = std::dynamic_pointer_cast<PermissionsVC>(camera->presentedViewController());
        EXPECT_EQ(presented != nullptr, c.permissionsShown);
        EXPECT_EQ(camera->controlCenterContainerView->isUserInteractionEnabled(), !c.permissionsShown);

        if (c.result == SessionSetupResult::notAuthorized) {
            // The denied screen fills the preview container; the capture controls are dimmed and
            // deaf, the quick-settings button hidden.
            ASSERT_NE(MainViewControllerPeer::cameraPermissionsDeniedVC(*camera), nullptr);
            EXPECT_EQ(MainViewControllerPeer::cameraPermissionsDeniedVC(*camera)->view()->frame(), camera->previewContainerView->bounds());
            EXPECT_EQ(MainViewControllerPeer::cameraPermissionsDeniedVC(*camera)->view()->superview(), camera->previewContainerView);
            EXPECT_EQ(MainViewControllerPeer::cameraPermissionsDeniedVC(*camera)->titleLabel()->text(), "Camera Access Denied");
            EXPECT_DOUBLE_EQ(camera->shutterButton->alpha(), 0.1);
            EXPECT_DOUBLE_EQ(MainViewControllerPeer::focusButton(*camera)->alpha(), 0.1);
            EXPECT_DOUBLE_EQ(MainViewControllerPeer::quickSettingsButton(*camera)->alpha(), 0.0);
            EXPECT_FALSE(camera->shutterButton->isUserInteractionEnabled());
            EXPECT_FALSE(MainViewControllerPeer::quickSettingsButton(*camera)->isUserInteractionEnabled());
        }
        if (c.permissionsShown) {
            ASSERT_NE(MainViewControllerPeer::gpsLocationManager(*camera), nullptr);
            EXPECT_DOUBLE_EQ(MainViewControllerPeer::gpsLocationManager(*camera)->distanceFilter(), 10.0);
            EXPECT_DOUBLE_EQ(MainViewControllerPeer::gpsLocationManager(*camera)->headingFilter(), 45.0);
            EXPECT_EQ(presented->locationManager(), MainViewControllerPeer::gpsLocationManager(*camera));
            EXPECT_EQ(presented->modalPresentationStyle(), ui::ModalPresentationStyle::overCurrentContext);
        }
        if (c.running) {
            // Eight device observations and the flash scene (no audio session on this system) and seven registrations.
            EXPECT_EQ(MainViewControllerPeer::sessionObservers(*camera).keyValueObservations.size(), 9u);
            EXPECT_EQ(MainViewControllerPeer::sessionObservers(*camera).notificationObservers.size(), 7u);
            ASSERT_NE(MainViewControllerPeer::gpsLocationManager(*camera), nullptr);
            EXPECT_DOUBLE_EQ(MainViewControllerPeer::gpsLocationManager(*camera)->distanceFilter(), 2.0);
            // The preview shows what the camera sees.
            const auto preview = camera->previewView->videoPreviewLayer();
            EXPECT_EQ(preview->session(), MainViewControllerPeer::session(*camera));
            dispatch::Clock::advance(0.5);
            EXPECT_GT(preview->frameCount(), 0u);
        }
    }
}

TEST_F(StartupSequenceTest, AFailedConfigurationShowsTheAlertAndStartsNothing) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    // The photo output already belongs to another session, so this one cannot take it.
    const auto otherSession = std::make_shared<capture::Session>();
    ASSERT_TRUE(otherSession->addOutput(MainViewControllerPeer::photoOutput(*camera)));
    const auto window = startCamera(camera);

    EXPECT_EQ(MainViewControllerPeer::setupResult(*camera), SessionSetupResult::configurationFailed);
    EXPECT_FALSE(MainViewControllerPeer::session(*camera)->isRunning());
    EXPECT_FALSE(MainViewControllerPeer::isSessionRunning(*camera));
    EXPECT_FALSE(MainViewControllerPeer::session(*camera)->isConfiguring());
    EXPECT_TRUE(MainViewControllerPeer::sessionObservers(*camera).keyValueObservations.empty());
    EXPECT_TRUE(MainViewControllerPeer::sessionObservers(*camera).notificationObservers.empty());

    const auto alert = std::dynamic_pointer_cast<ui::AlertController>(camera->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Orvela");
    EXPECT_EQ(alert->message(), "Unable to capture media at this time. Please try again.");
}

TEST_F(StartupSequenceTest, AFailedDepthSetUpCommitsTheConfigurationOnce) {
    // The telephoto camera offers depth, but only as 32-bit disparity.
    CameraScreenHarness harness(loadProfile("phone-notched", [](device::DeviceProfile& profile) {
        for (auto& camera : profile.cameras) {
            if (camera.deviceType != "builtInTelephotoCamera") continue;
            auto& format = camera.formats[camera.activeFormatIndex];
            device::DepthDataFormat depth;
            depth.mediaSubType = "fdis";
            depth.dimensions = {320, 240};
            depth.videoSupportedFrameRateRanges = {{1, 30}};
            format.supportedDepthDataFormats = {depth};
            format.supportsDepthData = true;
        }
    }));
    const auto settings = defaults::UserDefaults::standard();
    settings->set(7, "SettingsShootingModeNumber");
    settings->set("builtInTelephotoCamera", "CameraChoice");

    std::vector<std::string> warnings;
    std::mutex warningsMutex;
    const auto previous = foundation::setLogSink([&](foundation::LogLevel, const std::string& text) {
        std::lock_guard lock(warningsMutex);
        warnings.push_back(text);
    });
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    foundation::setLogSink(previous);

    ASSERT_NE(camera->videoDevice, nullptr);
    EXPECT_EQ(camera->videoDevice->deviceType().rawValue(), "builtInTelephotoCamera");
    EXPECT_EQ(MainViewControllerPeer::setupResult(*camera), SessionSetupResult::configurationFailed);
    EXPECT_FALSE(MainViewControllerPeer::session(*camera)->isConfiguring());
    EXPECT_FALSE(MainViewControllerPeer::session(*camera)->isRunning());
    for (const auto& text : warnings) EXPECT_EQ(text.find("without beginConfiguration"), std::string::npos) << text;
}

TEST_F(StartupSequenceTest, TheStoredCameraChoiceOpensThatCameraWhenItExists) {
    const struct {
        const char* choice;
        const char* opened;
    } cases[] = {
        {"builtInUltraWideCamera", "builtInUltraWideCamera"},
        {"builtInLiDARDepthCamera", "builtInWideAngleCamera"},
        {nullptr, "builtInWideAngleCamera"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice ? c.choice : "none");
        CameraScreenHarness harness(loadProfile("phone-notched"));
        if (c.choice) defaults::UserDefaults::standard()->set(c.choice, "CameraChoice");
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        ASSERT_NE(camera->videoDevice, nullptr);
        EXPECT_EQ(camera->videoDevice->deviceType().rawValue(), c.opened);
        EXPECT_EQ(camera->videoDevice->position(), capture::DevicePosition::back);
        EXPECT_TRUE(MainViewControllerPeer::isDualCameraDevice(*camera));
        defaults::UserDefaults::standard()->removeObject("CameraChoice");
    }
}

// A stored second-telephoto zoom opens the wide camera at that zoom with the lens picker on the
// second-telephoto choice; a device with a single back lens has no such choice, so the wide camera
// opens as itself, at its own zoom.
TEST_F(StartupSequenceTest, AStoredSecondTelephotoZoomIsTakenOnlyWhereThereIsMoreThanOneBackLens) {
    const struct {
        const char* profile;
        double zoom;
        const char* pickerType;
    } cases[] = {
        {"phone-notched", 2.0, "builtInSecondTelePhoto"},
        {"phone-classic", 1.0, "builtInWideAngleCamera"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        CameraScreenHarness harness(loadProfile(c.profile));
        defaults::UserDefaults::standard()->set(foundation::Value(2.0), "NativeZoomFactor");
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        ASSERT_NE(camera->videoDevice, nullptr);
        ASSERT_NE(camera->cameraPicker, nullptr);
        EXPECT_EQ(camera->videoDevice->deviceType(), capture::DeviceType::builtInWideAngleCamera());
        EXPECT_DOUBLE_EQ(camera->videoDevice->videoZoomFactor(), c.zoom);
        EXPECT_EQ(camera->cameraPicker->currentDeviceType(), c.pickerType);
        defaults::UserDefaults::standard()->removeObject("NativeZoomFactor");
    }
}

// The photo output is prepared at start-up for the stored shooting mode and the stored choices:
// each mode switches on only its own deliveries; the quality priority and the largest photo follow
// their settings when they hold values of their types.
TEST_F(StartupSequenceTest, TheStartUpPreparesThePhotoOutputForTheStoredModeAndChoices) {
    using Q = capture::PhotoQualityPrioritization;
    const struct {
        const char* name;
        std::optional<foundation::Value> mode, pem, priority, largest;
        const char* cameraChoice;
        bool livePhoto, depth, matte, constituents, proRAW;
        Q quality;
        bool largestPhoto;
    } cases[] = {
        {"no mode", {}, {}, {}, {}, nullptr, false, false, false, false, true, Q::quality, false},
        {"burst", 0, {}, 2, {}, nullptr, false, false, false, false, false, Q::balanced, false},
        {"single shot, quality as text", 1, {}, "2", true, nullptr, false, false, false, false, true, Q::quality, true},
        {"Live Photo", 6, {}, {}, "yes", nullptr, true, false, false, false, false, Q::quality, false},
        {"depth", 7, {}, 1, {}, "builtInDualCamera", false, true, true, false, false, Q::speed, false},
        {"depth without mattes", 7, false, {}, {}, "builtInDualCamera", false, true, false, false, false, Q::quality, false},
        {"dual photo", 8, {}, {}, {}, "builtInDualCamera", false, false, false, true, false, Q::quality, false},
        {"a number beyond the modes", 12, {}, {}, {}, nullptr, false, false, false, false, true, Q::quality, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CameraScreenHarness harness(loadProfile("phone-notched"));
        const auto settings = defaults::UserDefaults::standard();
        for (const char* key :
             {"SettingsShootingModeNumber", "settingPEM", "PhotoQualityPriority", "maxResolutionEnabled", "CameraChoice"})
            settings->removeObject(key);
        if (c.mode) settings->set(*c.mode, "SettingsShootingModeNumber");
        if (c.pem) settings->set(*c.pem, "settingPEM");
        if (c.priority) settings->set(*c.priority, "PhotoQualityPriority");
        if (c.largest) settings->set(*c.largest, "maxResolutionEnabled");
        if (c.cameraChoice) settings->set(c.cameraChoice, "CameraChoice");
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        ASSERT_EQ(MainViewControllerPeer::setupResult(*camera), SessionSetupResult::success);
        const auto output = MainViewControllerPeer::photoOutput(*camera);
        EXPECT_EQ(output->isLivePhotoCaptureEnabled(), c.livePhoto);
        EXPECT_EQ(output->isLivePhotoAutoTrimmingEnabled(), c.livePhoto);
        EXPECT_EQ(output->isDepthDataDeliveryEnabled(), c.depth);
        EXPECT_EQ(output->isPortraitEffectsMatteDeliveryEnabled(), c.matte);
        EXPECT_EQ(output->enabledSemanticSegmentationMatteTypes().empty(), !c.matte);
        EXPECT_EQ(output->isVirtualDeviceConstituentPhotoDeliveryEnabled(), c.constituents);
        EXPECT_EQ(output->isProRAWEnabled(), c.proRAW && output->isProRAWSupported());
        EXPECT_TRUE(output->isHighResolutionCaptureEnabled());
        EXPECT_EQ(output->maxPhotoQualityPrioritization(), c.quality);
        // The wide camera takes two sizes: the output is allowed the larger, the photos are the
        // smaller unless the user asked for the largest.
        const auto sizes = camera->videoDevice->activeFormat()->supportedMaxPhotoDimensions();
        ASSERT_FALSE(sizes.empty());
        EXPECT_EQ(output->maxPhotoDimensions(), sizes.back());
        ASSERT_TRUE(MainViewControllerPeer::maxPhotoResolution(*camera));
        EXPECT_EQ(*MainViewControllerPeer::maxPhotoResolution(*camera), c.largestPhoto ? sizes.back() : sizes.front());
    }
}

// Depth mode takes the frame rate of the camera's active depth format only when it has one: at
// start-up it has none until the depth output is set up, so with the depth preview switched off
// the camera keeps its own frame rate.
TEST_F(StartupSequenceTest, DepthModeWithoutTheDepthPreviewKeepsTheCamerasFrameRate) {
    // The dual camera's depth formats run at most 15 frames a second, the camera at 30.
    CameraScreenHarness harness(loadProfile("phone-notched", [](device::DeviceProfile& profile) {
        for (auto& camera : profile.cameras) {
            if (camera.deviceType != "builtInDualCamera") continue;
            for (auto& depth : camera.formats[camera.activeFormatIndex].supportedDepthDataFormats)
                depth.videoSupportedFrameRateRanges = {{1, 15}};
        }
    }));
    const auto settings = defaults::UserDefaults::standard();
    settings->set(7, "SettingsShootingModeNumber");
    settings->set("builtInDualCamera", "CameraChoice");
    settings->set(false, "settingShowDepthPreview");
    const auto device = capture::Device::defaultDevice(capture::DeviceType("builtInDualCamera"), capture::MediaType::video,
                                                       capture::DevicePosition::back);
    ASSERT_TRUE(device);
    const auto before = device->activeVideoMinFrameDuration();
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    ASSERT_EQ(camera->videoDevice, device);
    EXPECT_FALSE(MainViewControllerPeer::depthDataOutput(*camera));
    EXPECT_TRUE(MainViewControllerPeer::photoOutput(*camera)->isDepthDataDeliveryEnabled());
    EXPECT_EQ(device->activeVideoMinFrameDuration(), before);
}

TEST_F(StartupSequenceTest, EachAppearanceStartsTheSessionWithOneSetOfObservers) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    ASSERT_TRUE(MainViewControllerPeer::session(*camera)->isRunning());

    for (int round = 0; round < 2; ++round) {
        camera->beginAppearanceTransition(false, false);
        camera->endAppearanceTransition();
        testing_support::drainCameraQueues(*camera);
        EXPECT_FALSE(MainViewControllerPeer::session(*camera)->isRunning());
        EXPECT_TRUE(MainViewControllerPeer::sessionObservers(*camera).keyValueObservations.empty());
        EXPECT_TRUE(MainViewControllerPeer::sessionObservers(*camera).notificationObservers.empty());

        camera->beginAppearanceTransition(true, false);
        camera->endAppearanceTransition();
        testing_support::drainCameraQueues(*camera);
        EXPECT_TRUE(MainViewControllerPeer::session(*camera)->isRunning());
        EXPECT_EQ(MainViewControllerPeer::sessionObservers(*camera).keyValueObservations.size(), 9u);
        EXPECT_EQ(MainViewControllerPeer::sessionObservers(*camera).notificationObservers.size(), 7u);
    }
}

}  // namespace
}  // namespace startup_sequence_tests
