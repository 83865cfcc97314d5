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
#include "platform/capture/AudioSession.h"
#include "platform/capture/Connection.h"
#include "platform/capture/DepthDataOutput.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/FrameRateRange.h"
#include "platform/capture/MediaTime.h"
#include "platform/capture/VideoDataOutput.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/PixelFormat.h"
#include "platform/dispatch/Queue.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/location/LocationManager.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"
#include "preview/PreviewView.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace startup_sequence_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;
using testing_support::startCamera;

// Starts a camera controller against a simulated phone profile and checks what start-up leaves
// behind: the set-up result, the session, its outputs, the observers and the screen shown. A test
// builds the harness first, then sets authorisations and stored settings, then creates the
// controller and hands it to startCamera, because start-up reads those values as it runs. Private
// state is read through MainViewControllerPeer, often after waiting on the session queue so that
// queued work has finished. Authorisations and devices are process-wide, so the fixture resets
// them between tests, while loops over several cases tidy up what their next case depends on.
// Simulated time moves when a test advances the dispatch clock.
class StartupSequenceTest : public ::testing::Test {
protected:
    // Statuses are held statically, so one set by an earlier test would otherwise decide how the
    // next controller starts.
    void SetUp() override { capture::Authorization::reset(); }
    void TearDown() override {
        capture::Authorization::reset();
        // Runs after the test body has returned, when its local harness, controller and window
        // have already gone out of scope. Changes a test made to a device, such as zoom or frame
        // rate, must not reach the next test.
        capture::Device::resetAll();
    }
};

// Runs a step on the camera's session queue and waits for it (the main loop turns meanwhile, for a
// step that waits on the main queue).
void onSessionQueue(MainViewController& camera, std::function<void()> step) {
    // Because the wait below holds the caller until the step has run, callers can pass lambdas
    // that capture their locals by reference. Without the wait, the step could touch locals that
    // no longer exist, and checks made after the call could read state from before it.
    MainViewControllerPeer::sessionQueue(camera)->async(std::move(step));
    MainViewControllerPeer::sessionQueue(camera)->wait();
}

// One row of the authorisation table: the status going in, then what start-up must make of it. The
// running flag stands for several effects at once: the session, the controller's own flag, the
// key-value observations and the location manager's finer filter are all checked against it.
struct AuthorisationCase {
    capture::AuthorizationStatus status;
    SessionSetupResult result;
    bool running;
    ActivePreviewViewController screen;
    bool permissionsShown;
};

// Runs a complete start for each of the four statuses and derives the checks from the row. For the
// denied row, for instance, running is false, so the session must be stopped and the observation
// list empty; permissionsShown is false, so no permissions screen may be up and the control centre
// must still take touches.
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
        // The status goes in before the controller exists, since start-up picks its path from it.
        // Setting it after startCamera would test the default status in all four rows.
        capture::Authorization::setAuthorizationStatus(capture::MediaType::video, c.status);
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        // The checks below compare a frame with the bounds of its container, so pending layout has
        // to be carried out first.
        window->layoutIfNeededForDisplay();

        EXPECT_EQ(MainViewControllerPeer::setupResult(*camera), c.result);
        EXPECT_EQ(MainViewControllerPeer::isSessionRunning(*camera), c.running);
        EXPECT_EQ(MainViewControllerPeer::session(*camera)->isRunning(), c.running);
        EXPECT_EQ(camera->activePreviewVC, c.screen);
        // Only an authorised camera is configured at load.
        EXPECT_EQ(MainViewControllerPeer::session(*camera)->inputs().empty(), c.status != S::authorized);
        EXPECT_EQ(!MainViewControllerPeer::sessionObservers(*camera).keyValueObservations.empty(), c.running);

        // The cast gives null both when nothing is presented and when some other controller is, so
        // a null here says just that the permissions screen is not up.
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
            // Dimmed and hidden are different states here: the shutter and focus buttons stay
            // faintly visible at 0.1, while the quick-settings button goes to 0.0.
            EXPECT_DOUBLE_EQ(camera->shutterButton->alpha(), 0.1);
            EXPECT_DOUBLE_EQ(MainViewControllerPeer::focusButton(*camera)->alpha(), 0.1);
            EXPECT_DOUBLE_EQ(MainViewControllerPeer::quickSettingsButton(*camera)->alpha(), 0.0);
            EXPECT_FALSE(camera->shutterButton->isUserInteractionEnabled());
            EXPECT_FALSE(MainViewControllerPeer::quickSettingsButton(*camera)->isUserInteractionEnabled());
        }
        if (c.permissionsShown) {
            ASSERT_NE(MainViewControllerPeer::gpsLocationManager(*camera), nullptr);
            // The filters tell which path set the location manager up. Waiting for permission
            // leaves the coarse 10.0 for distance, whereas a running camera, checked further down,
            // has 2.0.
            EXPECT_DOUBLE_EQ(MainViewControllerPeer::gpsLocationManager(*camera)->distanceFilter(), 10.0);
            EXPECT_DOUBLE_EQ(MainViewControllerPeer::gpsLocationManager(*camera)->headingFilter(), 45.0);
            // Pointer equality: the permissions screen must work with the controller's own
            // location manager and not with a second one.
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
            // Frames come with simulated time, so the clock is moved half a second before the
            // preview's frame count is read.
            dispatch::Clock::advance(0.5);
            EXPECT_GT(preview->frameCount(), 0u);
        }
    }
}

// Follows a refusal by the session through to the user: the set-up result, the session left
// stopped but committed, no observers of either kind, and an alert in place of a running camera.
TEST_F(StartupSequenceTest, AFailedConfigurationShowsTheAlertAndStartsNothing) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    // The photo output already belongs to another session, so this one cannot take it.
    const auto otherSession = std::make_shared<capture::Session>();
    // The controller has its photo output from construction, which is why the output can be
    // claimed before startCamera runs. The claim is asserted because without it the start would
    // meet no obstacle and the checks below would mean nothing.
    ASSERT_TRUE(otherSession->addOutput(MainViewControllerPeer::photoOutput(*camera)));
    const auto window = startCamera(camera);

    EXPECT_EQ(MainViewControllerPeer::setupResult(*camera), SessionSetupResult::configurationFailed);
    EXPECT_FALSE(MainViewControllerPeer::session(*camera)->isRunning());
    EXPECT_FALSE(MainViewControllerPeer::isSessionRunning(*camera));
    // The failing path also has to close the configuration it opened. A session left between begin
    // and commit would hold back later changes.
    EXPECT_FALSE(MainViewControllerPeer::session(*camera)->isConfiguring());
    EXPECT_TRUE(MainViewControllerPeer::sessionObservers(*camera).keyValueObservations.empty());
    EXPECT_TRUE(MainViewControllerPeer::sessionObservers(*camera).notificationObservers.empty());

    const auto alert = std::dynamic_pointer_cast<ui::AlertController>(camera->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Orvela");
    EXPECT_EQ(alert->message(), "Unable to capture media at this time. Please try again.");
}

// Drives start-up into a depth failure and checks that the configuration is closed exactly once.
// The telephoto's active format is left with 'fdis' as its single depth format, so there is no
// half-float 'hdis' format to choose and the result is configurationFailed.
TEST_F(StartupSequenceTest, AFailedDepthSetUpCommitsTheConfigurationOnce) {
    // The telephoto camera offers depth, but only as 32-bit disparity.
    CameraScreenHarness harness(loadProfile("phone-notched", [](device::DeviceProfile& profile) {
        for (auto& camera : profile.cameras) {
            if (camera.deviceType != "builtInTelephotoCamera") continue;
            // Taken by reference so that the edit lands in the profile itself. Just the active
            // format is changed, since its depth formats are the ones that count at start-up.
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
    // 7 is the depth mode, as in the mode table further down. Together with the telephoto choice
    // it sends start-up through the depth set-up of the altered camera.
    settings->set(7, "SettingsShootingModeNumber");
    settings->set("builtInTelephotoCamera", "CameraChoice");

    std::vector<std::string> warnings;
    std::mutex warningsMutex;
    // The sink goes in before the controller is built so that start-up's lines are caught from the
    // beginning. Lines can come from the session queue as well as from this thread, hence the
    // mutex. Levels are ignored, so the list holds all lines and not just warnings.
    const auto previous = foundation::setLogSink([&](foundation::LogLevel, const std::string& text) {
        std::lock_guard lock(warningsMutex);
        warnings.push_back(text);
    });
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    // The sink captures the list and the mutex by reference, so the previous one has to be back in
    // place before those locals go out of scope.
    foundation::setLogSink(previous);

    ASSERT_NE(camera->videoDevice, nullptr);
    // Shows that the telephoto really was opened, so the failure below comes from the depth set-up
    // and not from a missing camera.
    EXPECT_EQ(camera->videoDevice->deviceType().rawValue(), "builtInTelephotoCamera");
    EXPECT_EQ(MainViewControllerPeer::setupResult(*camera), SessionSetupResult::configurationFailed);
    EXPECT_FALSE(MainViewControllerPeer::session(*camera)->isConfiguring());
    EXPECT_FALSE(MainViewControllerPeer::session(*camera)->isRunning());
    // The two halves work together: isConfiguring() being false proves there was no commit too
    // few, and the absence of this log text proves there was none too many.
    for (const auto& text : warnings) EXPECT_EQ(text.find("without beginConfiguration"), std::string::npos) << text;
}

// Stores a camera choice, starts, and looks at the device that was opened. The LiDAR row names a
// camera this profile does not offer, so it ends on the wide-angle camera exactly as the row
// without a choice does.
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
        // The null row leaves the key unset instead of storing an empty choice, which is the state
        // of a user who has not picked a camera.
        if (c.choice) defaults::UserDefaults::standard()->set(c.choice, "CameraChoice");
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        ASSERT_NE(camera->videoDevice, nullptr);
        EXPECT_EQ(camera->videoDevice->deviceType().rawValue(), c.opened);
        EXPECT_EQ(camera->videoDevice->position(), capture::DevicePosition::back);
        // Expected in all three rows, so the flag does not depend on which of the cameras was
        // opened.
        EXPECT_TRUE(MainViewControllerPeer::isDualCameraDevice(*camera));
        // The last row relies on the key being absent, so a row must not leave its choice behind.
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
        // The same zoom of 2.0 is stored for both phones, so any difference in the outcome comes
        // from the profile alone. The notched phone opens at 2.0 with the second-telephoto entry
        // picked; the classic one ignores the stored value and opens at 1.0 on the wide entry.
        defaults::UserDefaults::standard()->set(foundation::Value(2.0), "NativeZoomFactor");
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        ASSERT_NE(camera->videoDevice, nullptr);
        ASSERT_NE(camera->cameraPicker, nullptr);
        // The opened device is the wide-angle camera in both rows. The second telephoto is a
        // picker entry and a zoom on that camera, not a device of its own, so the zoom and the
        // picker have to be checked separately.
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
    // Each row gives stored values on the left and the expected output state on the right. Mode 12
    // has to behave just like no stored mode, with no special delivery and ProRAW allowed, so a
    // number outside the known modes does no harm.
    const struct {
        const char* name;
        // An empty optional means the key is absent, which is not the same as a stored false or 0.
        // The values are untyped on purpose in two rows: the text "2" is not taken as priority 2,
        // and the text "yes" is not taken as true for the largest photo.
        std::optional<foundation::Value> mode, pem, priority, largest;
        const char* cameraChoice;
        bool livePhoto, depth, matte, constituents, proRAW;
        // The stored number 1 gives speed and 2 gives balanced; an absent value, or one of the
        // wrong type, leaves quality. That is why the number 2 in the burst row gives balanced
        // while the text "2" in the single-shot row gives quality.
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
        // All five keys are cleared first, so an empty column really means an absent setting and
        // not a value left by the row before.
        for (const char* key :
             {"SettingsShootingModeNumber", "settingPEM", "PhotoQualityPriority", "maxResolutionEnabled", "CameraChoice"})
            settings->removeObject(key);
        // The test is for presence, not for the value inside. Burst's mode 0 and the false of the
        // row without mattes are therefore stored like any other value; testing the values
        // themselves would silently drop both.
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
        // Trimming has no column of its own: it is expected to go on and off together with Live
        // Photo.
        EXPECT_EQ(output->isLivePhotoAutoTrimmingEnabled(), c.livePhoto);
        EXPECT_EQ(output->isDepthDataDeliveryEnabled(), c.depth);
        EXPECT_EQ(output->isPortraitEffectsMatteDeliveryEnabled(), c.matte);
        // The segmentation mattes follow the same switch as the portrait matte. In the plain depth
        // row the list must hold something; with settingPEM stored as false it must be empty
        // although depth delivery stays on.
        EXPECT_EQ(output->enabledSemanticSegmentationMatteTypes().empty(), !c.matte);
        EXPECT_EQ(output->isVirtualDeviceConstituentPhotoDeliveryEnabled(), c.constituents);
        // A row can allow ProRAW, but the output has the last word: where it is not supported the
        // expected value is false. For the rows that forbid it the expectation is false either
        // way.
        EXPECT_EQ(output->isProRAWEnabled(), c.proRAW && output->isProRAWSupported());
        EXPECT_TRUE(output->isHighResolutionCaptureEnabled());
        EXPECT_TRUE(output->isResponsiveCaptureEnabled()) << "the newest system takes quick captures";
        EXPECT_EQ(output->maxPhotoQualityPrioritization(), c.quality);
        // The wide camera takes two sizes: the output is allowed the larger, the photos are the
        // smaller unless the user asked for the largest.
        const auto sizes = camera->videoDevice->activeFormat()->supportedMaxPhotoDimensions();
        // Guards front() and back() below, which are undefined on an empty list.
        ASSERT_FALSE(sizes.empty());
        EXPECT_EQ(output->maxPhotoDimensions(), sizes.back());
        ASSERT_TRUE(MainViewControllerPeer::maxPhotoResolution(*camera));
        // The two limits are separate: the output's own maximum is the last size in all rows,
        // while this one depends on the user. The single-shot row with a stored true expects the
        // last size; the Live Photo row with the text "yes" expects the first.
        EXPECT_EQ(*MainViewControllerPeer::maxPhotoResolution(*camera), c.largestPhoto ? sizes.back() : sizes.front());
    }
}

// Depth mode takes the frame rate of the camera's active depth format only when it has one: at
// start-up it has none until the depth output is set up, so with the depth preview switched off
// the camera keeps its own frame rate.
TEST_F(StartupSequenceTest, DepthModeWithoutTheDepthPreviewKeepsTheCamerasFrameRate) {
    // The dual camera's depth formats run at most 15 frames a second, the camera at 30.
    CameraScreenHarness harness(loadProfile("phone-notched", [](device::DeviceProfile& profile) {
        // Lowering the depth formats to 15 frames a second makes a mistake visible. Had start-up
        // taken the depth rate, the shortest frame duration would have grown from about 1/30 to
        // 1/15 of a second and the comparison at the end would fail.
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
    // Read before the controller exists, so it is the camera's own value. Reading it after the
    // start would compare the result with itself.
    const auto before = device->activeVideoMinFrameDuration();
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    // The duration was read from the device fetched by the test, so the controller must have
    // opened that very object for the comparison to say anything.
    ASSERT_EQ(camera->videoDevice, device);
    EXPECT_FALSE(MainViewControllerPeer::depthDataOutput(*camera));
    // Depth mode itself is on, as the photo output still delivers depth. What is missing is the
    // separate depth output, which the switched-off preview does without.
    EXPECT_TRUE(MainViewControllerPeer::photoOutput(*camera)->isDepthDataDeliveryEnabled());
    EXPECT_EQ(device->activeVideoMinFrameDuration(), before);
}

// The graph for photos: the photo preset with wide colour, video frames in BGRA delivered upright
// to the controller's frame queue, late frames dropped; in depth mode the depth output filtered and
// upright, on the widest half-float disparity format (the first of two as wide) at 20 frames a
// second at most.
TEST_F(StartupSequenceTest, TheGraphCarriesUprightVideoFramesAndTheWidestHalfFloatDisparity) {
    // Two half-float disparity formats as wide as each other, told apart by their frame rates, and
    // a wider one of another kind that must not be taken.
    CameraScreenHarness harness(loadProfile("phone-notched", [](device::DeviceProfile& profile) {
        for (auto& camera : profile.cameras) {
            if (camera.deviceType != "builtInDualCamera") continue;
            // Order and sizes decide the choice. The 1280-wide entry is out because it is 'fdis';
            // of the 'hdis' entries 640 beats 320; and of the two at 640 the earlier one, with 24
            // frames a second, must win over the later one with 12.
            camera.formats[camera.activeFormatIndex].supportedDepthDataFormats = {
                {"hdis", {320, 180}, {{2, 30}}},
                {"hdis", {640, 360}, {{2, 24}}},
                {"fdis", {1280, 720}, {{2, 30}}},
                {"hdis", {640, 360}, {{2, 12}}},
            };
        }
    }));
    const auto settings = defaults::UserDefaults::standard();
    settings->set(7, "SettingsShootingModeNumber");
    settings->set("builtInDualCamera", "CameraChoice");
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    // Lets work still queued for the session finish, so that the graph is complete before it is
    // examined.
    MainViewControllerPeer::sessionQueue(*camera)->wait();
    ASSERT_EQ(MainViewControllerPeer::setupResult(*camera), SessionSetupResult::success);

    const auto session = MainViewControllerPeer::session(*camera);
    EXPECT_EQ(session->sessionPreset(), capture::session_preset::photo);
    EXPECT_TRUE(session->automaticallyConfiguresCaptureDeviceForWideColor());
    const auto outputs = session->outputs();
    const auto attached = [&](const auto& output) {
        // The list holds base-class pointers, so the output is cast up before the search. Equality
        // is by address: the controller's own object has to be in the session, not merely one of
        // the same kind.
        return std::find(outputs.begin(), outputs.end(), std::static_pointer_cast<capture::Output>(output)) != outputs.end();
    };

    const auto video = MainViewControllerPeer::videoDataOutput(*camera);
    ASSERT_TRUE(video && attached(video));
    EXPECT_TRUE(video->alwaysDiscardsLateVideoFrames());
    EXPECT_EQ(video->sampleBufferCallbackQueue(), MainViewControllerPeer::bufferFrameQueue(*camera));
    // The controller receives the frames itself; the cast reaches the delegate side of the same
    // object, so this compares identity.
    EXPECT_EQ(video->sampleBufferDelegate(), std::dynamic_pointer_cast<capture::VideoDataOutputSampleBufferDelegate>(camera));
    const auto videoSettings = video->videoSettings();
    const auto pixelFormat = videoSettings.find(capture::VideoDataOutput::pixelFormatTypeKey);
    ASSERT_TRUE(pixelFormat);
    EXPECT_EQ(pixelFormat->intValue(), static_cast<std::int64_t>(imaging::PixelFormat::bgra8));
    ASSERT_TRUE(video->connection(capture::MediaType::video));
    EXPECT_EQ(video->connection(capture::MediaType::video)->videoOrientation(), capture::VideoOrientation::portrait);

    const auto depth = MainViewControllerPeer::depthDataOutput(*camera);
    ASSERT_TRUE(depth && attached(depth));
    EXPECT_TRUE(depth->isFilteringEnabled());
    EXPECT_TRUE(depth->alwaysDiscardsLateDepthData());
    EXPECT_EQ(depth->delegateCallbackQueue(), MainViewControllerPeer::depthDataQueue(*camera));
    const auto depthConnection = depth->connection(capture::MediaType::depthData);
    ASSERT_TRUE(depthConnection);
    EXPECT_TRUE(depthConnection->isEnabled());
    EXPECT_EQ(depthConnection->videoOrientation(), capture::VideoOrientation::portrait);

    const auto chosen = camera->videoDevice->activeDepthDataFormat();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->mediaSubType(), "hdis");
    EXPECT_EQ(chosen->dimensions().width, 640);
    ASSERT_FALSE(chosen->videoSupportedFrameRateRanges().empty());
    // The rate is what separates the two 640-wide formats: 24 shows that the first was taken,
    // where 12 would mean the later one had replaced it.
    EXPECT_DOUBLE_EQ(chosen->videoSupportedFrameRateRanges().front().maxFrameRate(), 24.0);
    // The shortest frame duration is the inverse of the highest rate, so 1/20 of a second means at
    // most 20 frames a second. The chosen format could go up to 24, so this value comes from the
    // cap and not from the format.
    EXPECT_EQ(camera->videoDevice->activeVideoMinFrameDuration(), capture::MediaTime(1, 20));

    // The photo output watches scenes for the automatic flash the configuration leaves it.
    ASSERT_TRUE(MainViewControllerPeer::photoOutput(*camera)->photoSettingsForSceneMonitoring());

    // The very first frame is already upright.
    ASSERT_FALSE(camera->latestCameraBufferImage());
    std::shared_ptr<imaging::Image> first;
    // Steps of 2 ms are far shorter than the 50 ms between frames at 20 a second, so the loop
    // stops at the first image and cannot skip past it. A hundred steps give up after 0.2 s of
    // simulated time instead of looping for ever.
    for (int step = 0; step < 100 && !first; ++step) {
        dispatch::Clock::advance(0.002);
        // Frames are handed over on this queue, so it is drained before the image is read;
        // otherwise a frame already on its way could be missed in this step.
        MainViewControllerPeer::bufferFrameQueue(*camera)->wait();
        first = camera->latestCameraBufferImage();
    }
    ASSERT_TRUE(first);
    // Upright means taller than wide. A frame delivered before the orientation was set would show
    // the camera's landscape shape here.
    EXPECT_GT(first->height(), first->width());
}

// Depth on the wide-angle camera has no depth output; the audio session is set up for the volume
// buttons only below the system with the capture-event interaction.
TEST_F(StartupSequenceTest, TheWideCameraTakesNoDepthOutputAndOnlyOlderSystemsTakeTheAudioSession) {
    const struct {
        const char* profile;
        bool audio;
    } cases[] = {{"phone-notched", false}, {"phone-classic", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        CameraScreenHarness harness(loadProfile(c.profile));
        // Depth mode is stored without a camera choice, so both phones open the wide-angle camera.
        // The start must succeed all the same, just without a depth output.
        defaults::UserDefaults::standard()->set(7, "SettingsShootingModeNumber");
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        ASSERT_EQ(MainViewControllerPeer::setupResult(*camera), SessionSetupResult::success);
        EXPECT_EQ(camera->videoDevice->deviceType(), capture::DeviceType::builtInWideAngleCamera());
        EXPECT_FALSE(MainViewControllerPeer::depthDataOutput(*camera));
        const auto audio = MainViewControllerPeer::audioSession(*camera);
        // Holds in both directions: the classic phone must have an audio session and the notched
        // one must have none. Category and activity are then checked where there is one.
        EXPECT_EQ(audio != nullptr, c.audio);
        if (audio) {
            EXPECT_EQ(audio->category(), capture::audio_session_category::ambient);
            EXPECT_TRUE(audio->isActive());
        }
    }
}

// Live Photo at start-up takes the microphone unless it is refused; refused, the warning follows
// one second later and the session runs without it.
TEST_F(StartupSequenceTest, LivePhotoAtStartUpTakesTheMicrophoneOrWarnsASecondLater) {
    // Counts the warnings in place of showing them, which works because the controller calls the
    // method virtually. The test can then tell one warning from none or from several.
    class WarnedCamera : public MainViewController {
    public:
        void showMicrophoneWarning() override { ++warnings; }
        int warnings = 0;
    };
    using S = capture::AuthorizationStatus;
    const struct {
        S microphone;
        bool input;
    } cases[] = {{S::authorized, true}, {S::denied, false}, {S::restricted, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.microphone));
        CameraScreenHarness harness(loadProfile("phone-notched"));
        defaults::UserDefaults::standard()->set(6, "SettingsShootingModeNumber");
        // Only the microphone's status varies; the camera's keeps its reset value, with which the
        // start succeeds.
        capture::Authorization::setAuthorizationStatus(capture::MediaType::audio, c.microphone);
        const auto camera = std::make_shared<WarnedCamera>();
        const auto window = startCamera(camera);
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        ASSERT_EQ(MainViewControllerPeer::setupResult(*camera), SessionSetupResult::success);
        const auto inputs = MainViewControllerPeer::session(*camera)->inputs();
        // Inputs are looked at through their device. The cast gives null for an input that is not
        // a device input, and such an input simply does not count as a microphone.
        const bool microphone = std::any_of(inputs.begin(), inputs.end(), [](const auto& input) {
            const auto device = std::dynamic_pointer_cast<capture::DeviceInput>(input);
            return device && device->device()->deviceType() == capture::DeviceType::builtInMicrophone();
        });
        EXPECT_EQ(microphone, c.input);
        EXPECT_EQ(camera->warnings, 0);
        // Just past the one-second delay. The count is checked as zero before this step and as one
        // after it for a refused microphone, so a warning that came at once would fail as well as
        // one that never came.
        dispatch::Clock::advance(1.05);
        EXPECT_EQ(camera->warnings, c.input ? 0 : 1);
        EXPECT_TRUE(MainViewControllerPeer::session(*camera)->isRunning());
        // The fixture resets devices after the whole test, not between rows, so the loop does it
        // here.
        capture::Device::resetAll();
    }
}

// Below the system that sets a photo output's largest photo, nothing of it is set.
TEST_F(StartupSequenceTest, OlderSystemsLeaveTheLargestPhotoUnset) {
    // The back camera takes two sizes; the output left alone allows the smaller.
    CameraScreenHarness harness(loadProfile("phone-classic", [](device::DeviceProfile& profile) {
        // Sizes run from smaller to larger. A start-up that set the limit as on the newer system
        // would take the last one, 4032 by 3024, so finding 1920 by 1080 afterwards proves that
        // the output was left alone.
        for (auto& camera : profile.cameras)
            if (camera.position == device::CameraPosition::back)
                camera.formats[camera.activeFormatIndex].supportedMaxPhotoDimensions = {{1920, 1080}, {4032, 3024}};
    }));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    MainViewControllerPeer::sessionQueue(*camera)->wait();
    ASSERT_EQ(MainViewControllerPeer::setupResult(*camera), SessionSetupResult::success);
    // An empty optional, not a size of zero: the controller has made no choice of photo size here.
    EXPECT_FALSE(MainViewControllerPeer::maxPhotoResolution(*camera));
    EXPECT_EQ(MainViewControllerPeer::photoOutput(*camera)->maxPhotoDimensions(), (capture::VideoDimensions{1920, 1080}));
    EXPECT_FALSE(MainViewControllerPeer::photoOutput(*camera)->isResponsiveCaptureEnabled());
}

// A configuration that cannot get a camera into the session fails with its line and leaves the
// session committed: no camera at all, a camera the application may not use, and a second video
// input the session refuses.
TEST_F(StartupSequenceTest, AConfigurationWithoutAUsableCameraFailsCommitted) {
    // The two flags select the first two failures. With neither set, the third comes about by
    // itself: the session still holds the input of a working start, so configuring it again offers
    // a second video input, which is refused.
    const struct {
        const char* name;
        bool noCameras;
        bool cameraRefused;
        const char* line;
    } cases[] = {
        {"no camera", true, false, "Could not find a camera.\n"},
        {"camera refused", false, true, "Could not create video device input: "},
        {"input refused", false, false, "Could not add video device input to the session.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CameraScreenHarness harness(loadProfile("phone-notched", [&](device::DeviceProfile& profile) {
            if (c.noCameras) profile.cameras.clear();
        }));
        const auto camera = std::make_shared<MainViewController>();
        // Declared outside the branch so that the window lives until the end of the row. It stays
        // null without cameras, where configureSession() is called directly on a controller that
        // was not started.
        std::shared_ptr<ui::Window> window;
        if (!c.noCameras) {
            // A working start first: the session holds the camera's input.
            window = startCamera(camera);
            ASSERT_EQ(MainViewControllerPeer::setupResult(*camera), SessionSetupResult::success);
        }
        if (c.cameraRefused) {
            capture::Authorization::setAuthorizationStatus(capture::MediaType::video, capture::AuthorizationStatus::denied);
            // The old input is taken out first, so the session has room for a new one. The failure
            // then has to come from creating the input for a refused camera and not from the
            // session turning down a second one.
            onSessionQueue(*camera, 
                [&] { MainViewControllerPeer::session(*camera)->removeInput(MainViewControllerPeer::videoDeviceInput(*camera)); });
        }
        // The count before the failing run is the yardstick. After a working start the session
        // already has outputs, so the check is that the number stays the same and not that it is
        // zero.
        const auto outputs = MainViewControllerPeer::session(*camera)->outputs().size();
        testsupport::LogCapture::begin();
        onSessionQueue(*camera, [&] { camera->configureSession(); });
        const auto lines = testsupport::LogCapture::end();
        // Searched for, not compared whole: the middle row's text stops after the colon, where the
        // reason for the failure follows.
        EXPECT_NE(lines.find(c.line), std::string::npos) << lines;
        EXPECT_EQ(MainViewControllerPeer::setupResult(*camera), SessionSetupResult::configurationFailed);
        EXPECT_FALSE(MainViewControllerPeer::session(*camera)->isConfiguring());
        EXPECT_EQ(MainViewControllerPeer::session(*camera)->outputs().size(), outputs) << "no output added after the failure";
        // Once failed, the configuration is not tried again.
        testsupport::LogCapture::begin();
        // The stored configurationFailed result now stops the method early, so this second call
        // logs nothing at all. Another attempt would repeat the line found above.
        onSessionQueue(*camera, [&] { camera->configureSession(); });
        EXPECT_EQ(testsupport::LogCapture::end(), "");
        dispatch::Clock::advance(0.1);
        // The middle row leaves the camera denied, while the last row begins with a start that
        // must succeed, so the status is put back before the loop goes on.
        capture::Authorization::reset();
    }
}

// Outputs the session refuses on the way fail softly: the frame output without a word, the depth
// output with its line; each field keeps the output it made, and the configuration succeeds.
TEST_F(StartupSequenceTest, ARefusedFrameOrDepthOutputLeavesTheConfigurationStanding) {
    {
        SCOPED_TRACE("frame output");
        CameraScreenHarness harness(loadProfile("phone-notched"));
        const auto camera = std::make_shared<MainViewController>();
        // A frame output already in the session: a second of its kind is refused.
        const auto earlier = std::make_shared<capture::VideoDataOutput>();
        // Added before the start, so the controller's own frame output comes second and is turned
        // down. The assertion makes sure the place really is taken.
        ASSERT_TRUE(MainViewControllerPeer::session(*camera)->addOutput(earlier));
        testsupport::LogCapture::begin();
        const auto window = startCamera(camera);
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        const auto lines = testsupport::LogCapture::end();
        // The refusal of a frame output is silent by design of this check: no "Could not add" line
        // may appear, unlike the depth case below.
        EXPECT_EQ(lines.find("Could not add"), std::string::npos) << lines;
        EXPECT_EQ(MainViewControllerPeer::setupResult(*camera), SessionSetupResult::success);
        const auto made = MainViewControllerPeer::videoDataOutput(*camera);
        ASSERT_TRUE(made);
        EXPECT_NE(made, earlier);
        const auto outputs = MainViewControllerPeer::session(*camera)->outputs();
        // The controller's field holds its new output although the session does not, so a field
        // that is set does not prove that the output is attached.
        EXPECT_EQ(std::count(outputs.begin(), outputs.end(), made), 0) << "kept unattached";
        EXPECT_TRUE(MainViewControllerPeer::session(*camera)->isRunning());
    }
    {
        SCOPED_TRACE("depth output");
        CameraScreenHarness harness(loadProfile("phone-notched"));
        defaults::UserDefaults::standard()->set(7, "SettingsShootingModeNumber");
        defaults::UserDefaults::standard()->set("builtInDualCamera", "CameraChoice");
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        const auto attached = MainViewControllerPeer::depthDataOutput(*camera);
        ASSERT_TRUE(attached);
        // The field let go while its output stays in the session: the next set-up's output is refused.
        testsupport::LogCapture::begin();
        onSessionQueue(*camera, [&] {
            const auto& session = MainViewControllerPeer::session(*camera);
            // The peer gives access to the field itself, so this empties the controller's pointer
            // while the session keeps the old output. The local pointer keeps that object alive
            // too, so the new output cannot reuse its address and the inequality below is
            // meaningful.
            MainViewControllerPeer::depthDataOutput(*camera).reset();
            // The depth set-up is called on its own here, outside configureSession(), so the step
            // opens and commits the configuration itself.
            session->beginConfiguration();
            camera->configureDepthDataOutput(true);
            session->commitConfiguration();
        });
        const auto lines = testsupport::LogCapture::end();
        EXPECT_NE(lines.find("Could not add depth data output to the session\n"), std::string::npos) << lines;
        const auto made = MainViewControllerPeer::depthDataOutput(*camera);
        ASSERT_TRUE(made);
        EXPECT_NE(made, attached);
        const auto outputs = MainViewControllerPeer::session(*camera)->outputs();
        EXPECT_EQ(std::count(outputs.begin(), outputs.end(), made), 0);
        // The result of the earlier start still stands: a refused depth output is logged but does
        // not turn success into failure.
        EXPECT_EQ(MainViewControllerPeer::setupResult(*camera), SessionSetupResult::success);
        defaults::UserDefaults::standard()->removeObject("SettingsShootingModeNumber");
        defaults::UserDefaults::standard()->removeObject("CameraChoice");
    }
}

// Leaves and re-enters the screen twice, checking that leaving stops the session and clears both
// observer lists, and that returning restores them at the same size. One panel mask is added per
// appearance, and the earlier ones are kept.
TEST_F(StartupSequenceTest, EachAppearanceStartsTheSessionWithOneSetOfObservers) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    ASSERT_TRUE(MainViewControllerPeer::session(*camera)->isRunning());
    // The notched phone's panel takes a further picture-less mask under its content at every
    // appearance, the size of the panel.
    const auto panel = std::static_pointer_cast<ui::VisualEffectView>(camera->controlCenterContainerView);
    // Walks the panel's sublayers from the bottom up to the content view's layer and collects
    // those without contents that fill the panel. The list is built anew at each call, so two
    // results can be compared to see what an appearance added.
    const auto masksUnderContent = [&] {
        const auto& layers = panel->layer()->sublayers();
        const auto content = std::find(layers.begin(), layers.end(), panel->contentView()->layer());
        std::vector<std::shared_ptr<layers::Layer>> masks;
        for (auto it = layers.begin(); it != content; ++it)
            if (!(*it)->contents() && (*it)->frame() == panel->bounds()) masks.push_back(*it);
        return masks;
    };
    auto masks = masksUnderContent();
    ASSERT_FALSE(masks.empty());

    // Two rounds show that the growth is steady: with n masks after the first appearance, the
    // rounds must end with n + 1 and n + 2.
    for (int round = 0; round < 2; ++round) {
        // The first argument tells whether the screen is appearing, so false is leaving and the
        // later call with true is coming back. Begin and end belong together as a pair, and the
        // queues are drained before the results are read.
        camera->beginAppearanceTransition(false, false);
        camera->endAppearanceTransition();
        testing_support::drainCameraQueues(*camera);
        EXPECT_FALSE(MainViewControllerPeer::session(*camera)->isRunning());
        EXPECT_TRUE(MainViewControllerPeer::sessionObservers(*camera).keyValueObservations.empty());
        EXPECT_TRUE(MainViewControllerPeer::sessionObservers(*camera).notificationObservers.empty());

        testsupport::LogCapture::begin();
        camera->beginAppearanceTransition(true, false);
        camera->endAppearanceTransition();
        testing_support::drainCameraQueues(*camera);
        const auto lines = testsupport::LogCapture::end();
        EXPECT_NE(lines.find("viewDidAppear\n"), std::string::npos) << lines;
        EXPECT_TRUE(MainViewControllerPeer::session(*camera)->isRunning());
        // The same 9 and 7 as after a first start. Observers added on top of old ones would show
        // as 18 and 14.
        EXPECT_EQ(MainViewControllerPeer::sessionObservers(*camera).keyValueObservations.size(), 9u);
        EXPECT_EQ(MainViewControllerPeer::sessionObservers(*camera).notificationObservers.size(), 7u);
        const auto now = masksUnderContent();
        // Asserted before the comparison below, which reads as many entries from the new list as
        // the old one holds and so needs it to be at least that long.
        ASSERT_EQ(now.size(), masks.size() + 1);
        EXPECT_TRUE(std::equal(masks.begin(), masks.end(), now.begin())) << "the earlier masks stay";
        EXPECT_EQ(now.back()->contentsGravity(), layers::ContentsGravity::resize);
        // Carried over so that the next round measures its growth from this one.
        masks = now;
    }
}

// With the camera refused, leaving the screen only ends the notification registrations; a camera
// not yet asked about leaves everything as it is.
TEST_F(StartupSequenceTest, LeavingWithoutTheCameraEndsOnlyTheNotifications) {
    using S = capture::AuthorizationStatus;
    const struct {
        S status;
        bool notificationsEnded;
    } cases[] = {{S::denied, true}, {S::notDetermined, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        CameraScreenHarness harness(loadProfile("phone-notched"));
        capture::Authorization::setAuthorizationStatus(capture::MediaType::video, c.status);
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        // A reference to the controller's live lists, not a copy: the test adds its own entries to
        // them and later sees what leaving did to them.
        auto& observers = MainViewControllerPeer::sessionObservers(*camera);
        int heard = 0;
        observers.notificationObservers.push_back(
            foundation::NotificationCenter::defaultCenter()->addObserver("LeavingTestNotice", [&](const auto&) { ++heard; }));
        // A plain shared integer serves as an observation, since the list just has to hold it. If
        // it is still there after leaving, the observations were not cleared.
        observers.keyValueObservations.push_back(std::make_shared<int>(0));

        camera->beginAppearanceTransition(false, false);
        camera->endAppearanceTransition();
        testing_support::drainCameraQueues(*camera);
        // Posting shows whether the registration itself has ended, beyond the list being emptied.
        // With the camera denied nothing is heard and the count stays 0; with the question still
        // open the observer is called once.
        foundation::NotificationCenter::defaultCenter()->post("LeavingTestNotice");
        EXPECT_EQ(heard, c.notificationsEnded ? 0 : 1);
        EXPECT_EQ(observers.notificationObservers.empty(), c.notificationsEnded);
        // Exactly the one entry the test put in: leaving removed none, and the start without a
        // camera had added none of its own.
        EXPECT_EQ(observers.keyValueObservations.size(), 1u) << "the observations are not touched";
        // The observer's lambda holds a reference to the counter of this row. Where leaving did
        // not end the registration, it has to be removed here, or a later post would write to a
        // variable that is gone.
        for (const auto& token : observers.notificationObservers) foundation::NotificationCenter::defaultCenter()->removeObserver(token);
        observers.notificationObservers.clear();
        observers.keyValueObservations.clear();
    }
}

}  // namespace
}  // namespace startup_sequence_tests
