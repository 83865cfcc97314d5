// Rebuilding the outputs from the quick settings and the settings sheet: which rebuild a shooting
// mode asks for on which camera, what the photo output, the session and the preview blur look like
// after each one, the microphone, the settings sheet's options, RAW's zoom, the file format's
// storage and notice, and the location tile. No path writes anything the camera or the photo
// output refuses.
#include "tests/support/LogCapture.h"
#include "tests/support/MainViewControllerPeer.h"
#include "support/CameraScreenHarness.h"
#include "support/CameraStartup.h"

#include "common/AlertVC.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/ShutterButton.h"
#include "capture/ActivePreviewViewController.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/DeviceType.h"
#include "platform/capture/Error.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/Session.h"
#include "platform/capture/Connection.h"
#include "platform/capture/DepthDataOutput.h"
#include "platform/capture/VideoDataOutput.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Window.h"
#include "platform/foundation/Notification.h"
#include "platform/foundation/ObserverToken.h"

#include <gmock/gmock.h>
#include "platform/ui/UserActivity.h"

#include "preview/MetalObject.h"
#include "platform/ui/View.h"
#include "platform/capture/PreviewLayer.h"
#include "preview/PreviewView.h"

#include "artwork/QuickSettingsBadgeIcons.h"
#include "platform/gfx/ImageContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include <cstring>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace output_reconfiguration_tests {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::UnorderedElementsAreArray;
using testing_support::CameraScreenHarness;
using testing_support::loadProfile;
using testing_support::startCamera;

// A camera that records the rebuilds it is asked for; with `intercepts` it records them only.
class ReconfiguringCamera : public MainViewController {
public:
    // Stops the rebuild steps and changeCamera after they are recorded. The pause and the two
    // apply steps run whatever its value, and the microphone warning is never passed on.
    bool intercepts = false;

    // Returns a copy made under the lock, so a test can compare it while the session queue may
    // still be recording.
    std::vector<std::string> calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    void clearCalls() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }

    // Recorded as name, device ID, position and zoom, for example "changeCamera back-wide 1 1".
    // The zoom is cut to a whole number, so 2.5 would read 2. The device is dereferenced for its
    // ID and must not be null.
    void changeCamera(std::shared_ptr<capture::Device> device, capture::DevicePosition position, double zoomFactor) override {
        record("changeCamera " + device->uniqueID() + " " + std::to_string(static_cast<int>(position)) + " " +
               std::to_string(static_cast<int>(zoomFactor)));
        if (!intercepts) MainViewController::changeCamera(device, position, zoomFactor);
    }
    void setCameraPaused(bool pause, bool a, bool b) override {
        record("setCameraPaused");
        MainViewController::setCameraPaused(pause, a, b);
    }
    // Recorded only, so no warning is presented over the screen under test.
    void showMicrophoneWarning() override { record("showMicrophoneWarning"); }
    void applyPhotoQualityPrioritization(capture::PhotoQualityPrioritization value) override {
        record("applyPhotoQualityPrioritization " + std::to_string(static_cast<int>(value)));
        MainViewController::applyPhotoQualityPrioritization(value);
    }
    // The record leaves out the value. Tests read the result from the photo output instead.
    void applyPortraitEffectsMatteDelivery(bool enabled) override {
        record("applyPortraitEffectsMatteDelivery");
        MainViewController::applyPortraitEffectsMatteDelivery(enabled);
    }
// Makes one override per step, with the method's own name as the recorded text. Recording comes
// before the forwarded call, so a step that calls another appears ahead of it in the list. With
// `intercepts` set the inner step is not reached from here: dual photo on the triple camera
// records reconfigureForDualPhoto alone, while a running camera also records addDualPhotoOverlay.
#define ORVELA_RECORDED_STEP(name)                  \
    void name() override {                          \
        record(#name);                              \
        if (!intercepts) MainViewController::name(); \
    }
    ORVELA_RECORDED_STEP(reconfigureForLivePhoto)
    ORVELA_RECORDED_STEP(reconfigureForShootingModeChange)
    ORVELA_RECORDED_STEP(reconfigureForBackWideCamera)
    ORVELA_RECORDED_STEP(reconfigureForDualPhoto)
    ORVELA_RECORDED_STEP(reconfigureForDepthMode)
    ORVELA_RECORDED_STEP(configureOutputsForFrontDepth)
    ORVELA_RECORDED_STEP(addDualPhotoOverlay)
    ORVELA_RECORDED_STEP(removeDualPhotoOverlay)
    ORVELA_RECORDED_STEP(removeTapFocusShape)
#undef ORVELA_RECORDED_STEP

private:
    void record(std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    // Guards calls_, which is written from the session queue as well as from the test's own
    // thread.
    std::mutex mutex_;
    std::vector<std::string> calls_;
};

// Looks for a device input whose device is the built-in microphone. Inputs of another kind fail
// the cast and are skipped.
bool hasMicrophone(const capture::Session& session) {
    for (const auto& input : session.inputs()) {
        const auto device = std::dynamic_pointer_cast<capture::DeviceInput>(input);
        if (device && device->device()->deviceType() == capture::DeviceType::builtInMicrophone()) return true;
    }
    return false;
}

// Holds one running camera for tests that call start(), along with a count of how often its
// session stopped. start() may be called again within a test and replaces the previous camera.
// Tests that build their own harness leave `camera` null, and then the teardown has nothing to do.
class OutputReconfigurationTest : public ::testing::Test {
protected:
    void TearDown() override { stop(); }

    // The camera of the profile running on `cameraChoice` (a back camera type), as at start-up.
    void start(const std::string& profile = "phone-notched", const std::string& cameraChoice = "") {
        // The previous camera goes first, so two harnesses never exist side by side and the new
        // profile begins from reset devices.
        stop();
        capture::Authorization::reset();
        harness = std::make_unique<CameraScreenHarness>(loadProfile(profile));
        // Written after the harness exists and before the camera is made, so that start-up already
        // finds the choice.
        if (!cameraChoice.empty()) settings()->set(foundation::Value(cameraChoice), "CameraChoice");
        camera = std::make_shared<ReconfiguringCamera>();
        window = startCamera(camera);
        // A few frames, and a still kept of them for the preview blur.
        dispatch::Clock::advance(0.2);
        EXPECT_NE(testing_support::runUntilAStillIsKept(*camera), nullptr) << "no frame reached the camera";
        // Start-up asks for steps of its own. From here on the lists hold only what the test sets
        // off.
        camera->clearCalls();
        stops = 0;
        // Added once the camera runs and limited to its session, so `stops` counts the rebuilds
        // that interrupt this camera.
        stopObserver = foundation::NotificationCenter::defaultCenter()->addObserver(
            capture::Session::didStopRunningNotification, MainViewControllerPeer::session(*camera),
            [this](const foundation::Notification&) { ++stops; });
    }
    void stop() {
        if (!camera) return;
        // Work still queued may use the camera, so it is finished before anything is released.
        settle();
        // The observer writes to `stops` and goes before the session it watches. The window
        // follows, then the camera, and the harness they ran in comes last.
        stopObserver = {};
        window.reset();
        camera.reset();
        harness.reset();
        capture::Device::resetAll();
        capture::Authorization::reset();
    }
    // The session queue's work and the main queue's follow-ups.
    void settle() {
        // A session step can post to the main queue, which can post back again. Three rounds cover
        // that back and forth. The clock advances by zero, so fades and delayed calls stay pending
        // until a test moves the time itself.
        for (int round = 0; round < 3; ++round) {
            MainViewControllerPeer::sessionQueue(*camera)->wait();
            dispatch::Clock::advance(0);
        }
    }
    std::shared_ptr<defaults::UserDefaults> settings() const { return defaults::UserDefaults::standard(); }
    capture::PhotoOutput& output() const { return *MainViewControllerPeer::photoOutput(*camera); }
    // Checks the device the screen holds now and its photo output for writes they turned down. The
    // streamed front() is evaluated only when the check fails, and then the list has an entry.
    void expectNothingRefused() const {
        EXPECT_TRUE(camera->videoDevice->refusedWrites().empty()) << camera->videoDevice->refusedWrites().front();
        EXPECT_TRUE(output().refusedWrites().empty()) << output().refusedWrites().front();
    }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<ReconfiguringCamera> camera;
    std::shared_ptr<ui::Window> window;
    // Atomic because the observer raises it while the test reads and clears it, possibly from
    // different threads.
    std::atomic<int> stops{0};
    foundation::ObserverToken stopObserver;
};

// Only the decision is tested here: nothing is started, and `intercepts` keeps the chosen rebuild
// from running. Each row sets a profile, a current camera and a mode, and lists the steps that
// have to be asked for.
TEST_F(OutputReconfigurationTest, AShootingModeAsksForTheRebuildOfItsCamera) {
    struct Case {
        const char* profile;
        const char* current;  // unique ID, or "" for no camera
        int mode;
        // Null leaves DepthModeCameraChoice unset.
        const char* depthChoice;
        std::vector<std::string> calls;
        ActivePreviewViewController screen = ActivePreviewViewController::defaultVC;
    };
    // The tail of a changeCamera record: position 1 is the back and 2 the front, each at zoom 1.
    const std::string back = " 1 1", front = " 2 1";
    // The current camera decides between a rebuild in place and a switch. Mode 7 on the phone's
    // dual camera is reconfigureForShootingModeChange, while on its wide camera it is changeCamera
    // to back-dual. The classic phone stays on its wide camera and rebuilds for that. Mode 8 there
    // asks for nothing.
    const Case cases[] = {
        {"phone-notched", "back-triple", 0, nullptr, {"changeCamera back-wide" + back}},
        {"phone-notched", "back-wide", 1, nullptr, {"reconfigureForDepthMode"}},
        {"phone-notched", "back-wide", 2, nullptr, {"reconfigureForDepthMode", "removeTapFocusShape"},
         ActivePreviewViewController::exposureVC},
        {"phone-notched", "back-dual", 6, nullptr, {"changeCamera back-wide" + back}},
        {"phone-notched", "back-wide", 6, nullptr, {"reconfigureForLivePhoto"}},
        {"phone-notched", "front-true-depth", 7, nullptr, {"configureOutputsForFrontDepth", "removeDualPhotoOverlay"}},
        {"phone-notched", "front-wide", 7, nullptr, {"changeCamera front-true-depth" + front, "removeDualPhotoOverlay"}},
        // No stored choice on a triple-camera phone: the dual camera.
        {"phone-notched", "back-wide", 7, nullptr, {"changeCamera back-dual" + back, "removeDualPhotoOverlay"}},
        {"phone-notched", "back-wide", 7, "builtInDualWideCamera",
         {"changeCamera back-dual-wide" + back, "removeDualPhotoOverlay"}},
        {"phone-notched", "back-dual", 7, nullptr, {"reconfigureForShootingModeChange", "removeDualPhotoOverlay"}},
        {"phone-notched", "", 7, nullptr, {"removeDualPhotoOverlay"}},
        {"phone-notched", "back-triple", 8, nullptr, {"reconfigureForDualPhoto"}},
        {"phone-notched", "back-wide", 8, nullptr, {"changeCamera back-triple" + back, "addDualPhotoOverlay"}},
        {"phone-classic", "back-wide", 7, nullptr, {"reconfigureForBackWideCamera", "removeDualPhotoOverlay"}},
        {"phone-classic", "back-wide", 8, nullptr, {}},
        {"tablet", "back-wide", 7, nullptr, {"changeCamera back-dual-wide" + back, "removeDualPhotoOverlay"}},
        {"tablet", "back-wide", 8, nullptr, {"changeCamera back-dual-wide" + back, "addDualPhotoOverlay"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " " + c.current + " mode " + std::to_string(c.mode));
        CameraScreenHarness profile(loadProfile(c.profile));
        if (c.depthChoice) settings()->set(foundation::Value(std::string(c.depthChoice)), "DepthModeCameraChoice");
        const auto recording = std::make_shared<ReconfiguringCamera>();
        recording->intercepts = true;
        // Set directly instead of through a start-up. An empty ID stands for a screen without a
        // camera.
        recording->videoDevice = *c.current ? capture::Device::deviceWithUniqueID(c.current) : nullptr;
        // The row with the exposure screen is the one where mode 2 also has to remove the tap
        // focus shape.
        recording->activePreviewVC = c.screen;

        // Clears earlier donations, so that a current activity below belongs to this mode change.
        ui::UserActivity::resetDonations();
        recording->picker3ValueChanged(*shooting_mode::fromNumber(c.mode));
        // One round is enough with the rebuilds intercepted: the session step first, then what it
        // posted to the main queue.
        MainViewControllerPeer::sessionQueue(*recording)->wait();
        dispatch::Clock::advance(0);
        // The session step and the main queue's calls may come in either order.
        EXPECT_THAT(recording->calls(), UnorderedElementsAreArray(c.calls));
        // Holds for every row, including the one without a camera and the one that asks for no
        // step: the shutter button takes the mode regardless.
        EXPECT_EQ(shooting_mode::rawValue(recording->shutterButton->shootingModeNumber()), c.mode);
        // Depth and dual photo are offered again as voice shortcuts, whatever the camera did.
        const auto donated = ui::UserActivity::current();
        if (c.mode == 7) {
            ASSERT_TRUE(donated);
            EXPECT_EQ(donated->activityType, "com.zulk.orvela.depthMode");
            EXPECT_EQ(donated->title, "Depth Mode");
            EXPECT_THAT(donated->keywords, ElementsAre("depth", "map", "portrait", "effects", "matte", "blur"));
        } else if (c.mode == 8) {
            ASSERT_TRUE(donated);
            EXPECT_EQ(donated->activityType, "com.zulk.orvela.dualPhotoMode");
            EXPECT_EQ(donated->title, "Dual Photo Mode");
            EXPECT_THAT(donated->keywords, ElementsAre("dual", "photo", "telephoto", "wide-angle", "double"));
        } else {
            EXPECT_FALSE(donated) << donated->activityType;
        }
        // Removed so that the choice of one row cannot steer the next.
        settings()->removeObject("DepthModeCameraChoice");
        capture::Device::resetAll();
    }
}

// Each permission status gets a fresh camera. An undecided status leads to the microphone like a
// granted one, since the request is answered with yes unless a test sets otherwise. Denied and
// restricted leave the input out but still turn Live Photo capture on.
TEST_F(OutputReconfigurationTest, LivePhotoTakesTheMicrophoneWhenAllowedAndWarnsOneSecondLaterWhenNot) {
    using S = capture::AuthorizationStatus;
    struct Case {
        S microphone;
        bool input;
        bool warning;
    };
    for (const Case& c : {Case{S::authorized, true, false}, Case{S::notDetermined, true, false},
                          Case{S::denied, false, true}, Case{S::restricted, false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.microphone));
        start();
        // Has to come after start(), which resets the authorizations.
        capture::Authorization::setAuthorizationStatus(capture::MediaType::audio, c.microphone);
        camera->picker3ValueChanged(ShootingMode::livePhoto);
        // The blur is up as soon as the picker call returns, before the session queue's work has
        // been waited for.
        EXPECT_NE(MainViewControllerPeer::previewBlurLayer(*camera), nullptr);
        // Waits for the session queue only. The clock stands still, so the times below count from
        // this step.
        MainViewControllerPeer::sessionQueue(*camera)->wait();

        EXPECT_EQ(hasMicrophone(*MainViewControllerPeer::session(*camera)), c.input);
        EXPECT_TRUE(output().isLivePhotoCaptureSupported());
        EXPECT_TRUE(output().isLivePhotoCaptureEnabled());
        EXPECT_TRUE(output().isLivePhotoAutoTrimmingEnabled());
        EXPECT_FALSE(output().isDepthDataDeliveryEnabled());
        EXPECT_FALSE(output().isPortraitEffectsMatteDeliveryEnabled());
        EXPECT_FALSE(output().isProRAWEnabled());
        EXPECT_EQ(MainViewControllerPeer::depthDataOutput(*camera), nullptr);
        EXPECT_TRUE(MainViewControllerPeer::session(*camera)->isRunning());
        // The whole change fits into one interruption of the session.
        EXPECT_EQ(stops.load(), 1);

        // The blur fades out over 0.3 s; the warning comes one second after the step.
        dispatch::Clock::advance(0.99);
        // At 0.99 s the fade is long over and the warning not yet due, so the list holds exactly
        // the two steps of the change.
        EXPECT_EQ(MainViewControllerPeer::previewBlurLayer(*camera), nullptr);
        EXPECT_THAT(camera->calls(), ElementsAre("reconfigureForLivePhoto", "removeDualPhotoOverlay"));
        // Brings the total to 1.01 s, just past the second after which the warning is shown.
        dispatch::Clock::advance(0.02);
        // Takes off the two steps matched above. What remains is the warning, once or not at all.
        const auto warnings = camera->calls().size() - 2;
        EXPECT_EQ(warnings, c.warning ? 1u : 0u);
        expectNothingRefused();
    }
}

// Leaves Live Photo twice over: first with the microphone still attached, which costs one stop
// under a blur, then with nothing left to take down, which must cost none.
TEST_F(OutputReconfigurationTest, LeavingLivePhotoRemovesTheMicrophoneUnderABlurAndOtherwiseLeavesTheSessionAlone) {
    start();
    camera->picker3ValueChanged(ShootingMode::livePhoto);
    settle();
    // Lets the blur of the change into Live Photo fade, so that the one found after the next
    // change is new.
    dispatch::Clock::advance(1);
    ASSERT_TRUE(hasMicrophone(*MainViewControllerPeer::session(*camera)));
    stops = 0;

    // Single shot on a camera without a preview renderer: the microphone goes, ProRAW comes back.
    camera->picker3ValueChanged(ShootingMode::singleShot);
    MainViewControllerPeer::sessionQueue(*camera)->wait();
    dispatch::Clock::advance(0);
    EXPECT_NE(MainViewControllerPeer::previewBlurLayer(*camera), nullptr);
    settle();
    EXPECT_FALSE(hasMicrophone(*MainViewControllerPeer::session(*camera)));
    EXPECT_TRUE(output().isProRAWEnabled());
    EXPECT_EQ(stops.load(), 1);
    // Live Photo capture stays on: each photo's settings choose.
    EXPECT_TRUE(output().isLivePhotoCaptureEnabled());
    // The full length of the fade, after which the layer must be gone and not merely transparent.
    dispatch::Clock::advance(0.3);
    EXPECT_EQ(MainViewControllerPeer::previewBlurLayer(*camera), nullptr);

    // Nothing left to undo: no blur, and the session runs on untouched.
    camera->picker3ValueChanged(ShootingMode::burst);
    // `stops` is not cleared in between, so a count still at 1 below shows that this second change
    // did not interrupt the session.
    settle();
    EXPECT_EQ(MainViewControllerPeer::previewBlurLayer(*camera), nullptr);
    EXPECT_EQ(stops.load(), 1);
    EXPECT_TRUE(MainViewControllerPeer::session(*camera)->isRunning());
    expectNothingRefused();
}

// One camera serves all rows, and the photo output is put back to top quality before each. Each
// row stores its settings, runs the step for closing the sheet and expects the camera to be
// resumed even when nothing was applied.
TEST_F(OutputReconfigurationTest, ClosingTheSettingsSheetAppliesOnlyWhatChangedThenResumes) {
    struct Case {
        const char* name;
        // Empty removes the key, so the row runs without a stored value.
        std::optional<foundation::Value> quality;
        // Also picks the entry point: a row with a matte value goes through
        // updatePortraitEffectsMatteDelivery, the others through updatePhotoQualityPrioritization.
        std::optional<bool> matte;
        std::vector<std::string> calls;
        capture::PhotoQualityPrioritization after;
    };
    // The stored numbers read as 1 speed, 2 balanced and 3 quality. A 3 equals what the output
    // already has and is not applied again. A 7 or a text is no prioritization and leaves the
    // output as it was.
    const Case cases[] = {
        {"same quality", foundation::Value(3), std::nullopt, {"setCameraPaused"}, capture::PhotoQualityPrioritization::quality},
        {"new quality", foundation::Value(1), std::nullopt, {"applyPhotoQualityPrioritization 1", "setCameraPaused"},
         capture::PhotoQualityPrioritization::speed},
        {"absent", std::nullopt, std::nullopt, {"setCameraPaused"}, capture::PhotoQualityPrioritization::quality},
        {"not an integer", foundation::Value(std::string("fast")), std::nullopt, {"setCameraPaused"},
         capture::PhotoQualityPrioritization::quality},
        {"no such prioritization", foundation::Value(7), std::nullopt, {"setCameraPaused"},
         capture::PhotoQualityPrioritization::quality},
        // Depth delivery off: the matte is not looked at, only the quality.
        {"matte without depth", foundation::Value(2), true, {"applyPhotoQualityPrioritization 2", "setCameraPaused"},
         capture::PhotoQualityPrioritization::balanced},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Finishes the previous row's work first, so that none of it lands after the reset of the
        // quality.
        settle();
        output().setMaxPhotoQualityPrioritization(capture::PhotoQualityPrioritization::quality);
        if (c.quality)
            settings()->set(*c.quality, "PhotoQualityPriority");
        else
            settings()->removeObject("PhotoQualityPriority");
        if (c.matte) settings()->set(foundation::Value(*c.matte), "settingPEM");
        // Cleared after the setup, just before the step under test.
        camera->clearCalls();
        stops = 0;

        if (c.matte)
            camera->updatePortraitEffectsMatteDelivery();
        else
            camera->updatePhotoQualityPrioritization();
        settle();
        EXPECT_THAT(camera->calls(), ElementsAreArray(c.calls));
        EXPECT_EQ(output().maxPhotoQualityPrioritization(), c.after);
        // The settings sheet's steps never stop the session.
        EXPECT_EQ(stops.load(), 0);
        EXPECT_TRUE(MainViewControllerPeer::session(*camera)->isRunning());
        // Only the matte row stores this key, and no later row should find it.
        settings()->removeObject("settingPEM");
    }
    expectNothingRefused();
}

// Formats 4 and 5 bring a zoom of 3 back to 1. Formats 0 and 6 leave the zoom where it was. The
// row that starts at 1 has nothing to ramp and must manage without locking the device.
TEST_F(OutputReconfigurationTest, RAWRampsTheZoomBackToOne) {
    struct Case {
        int format;
        double zoom;
        double after;
    };
    start();
    const auto device = camera->videoDevice;
    for (const Case& c : {Case{4, 3.0, 1.0}, Case{5, 3.0, 1.0}, Case{4, 1.0, 1.0}, Case{0, 3.0, 3.0}, Case{6, 2.0, 2.0}}) {
        SCOPED_TRACE(std::to_string(c.format) + " at " + std::to_string(c.zoom));
        // The zoom is written under the configuration lock, taken and released here before any
        // lock failure is injected.
        ASSERT_TRUE(device->lockForConfiguration());
        ASSERT_TRUE(device->setVideoZoomFactor(c.zoom));
        device->unlockForConfiguration();
        // At 1 the device is not even locked: an injected lock failure goes unnoticed.
        if (c.zoom == 1.0) device->setLockFailure(capture::Error(capture::ErrorCode::unknown));
        testsupport::LogCapture::begin();
        camera->picker2ValueChanged(file_format::fromNumber(c.format));
        settle();
        // Gives the ramp time to arrive, since it runs on the clock and settle() does not move it.
        dispatch::Clock::advance(1);
        const std::string printed = testsupport::LogCapture::end();
        // Lifted here because the next row has to lock the device again.
        device->setLockFailure(std::nullopt);
        EXPECT_DOUBLE_EQ(device->videoZoomFactor(), c.after);
        EXPECT_EQ(printed.find("Could not lock"), std::string::npos);
        EXPECT_EQ(file_format::rawValue(camera->fileFormatNumber()), c.format);
        // The format is stored under the back camera's key whether or not the zoom moved.
        EXPECT_EQ(settings()->intValue("FileFormatNumberBackCamera"), c.format);
    }
    expectNothingRefused();
}

TEST_F(OutputReconfigurationTest, TheFileFormatIsStoredForTheCameraAndTheBadgeFollows) {
    // The ultra-wide camera keeps a format of its own while the back camera's is RAW.
    struct Case {
        int backBefore;
        int backAfter;
        int ultraWideAfter;
    };
    start("phone-notched", "builtInUltraWideCamera");
    ASSERT_EQ(camera->videoDevice->deviceType(), capture::DeviceType::builtInUltraWideCamera());
    // Png is 3. With RAW (4) stored for the back camera, the ultra-wide camera's choice goes to
    // its own key only: 4 stays and 3 is written beside it. With 0 stored, both keys become 3.
    for (const Case& c : {Case{4, 4, 3}, Case{0, 3, 3}}) {
        settings()->set(foundation::Value(c.backBefore), "FileFormatNumberBackCamera");
        camera->picker2ValueChanged(FileFormat::png);
        EXPECT_EQ(settings()->intValue("FileFormatNumberBackCamera"), c.backAfter);
        EXPECT_EQ(settings()->intValue("FileFormatNumberUltraWideCamera"), c.ultraWideAfter);
    }

    // The second telephoto (the wide camera chosen at zoom 2) keeps its format as the ultra-wide
    // camera does; with no back format stored yet, only the back camera's key is written.
    start("phone-notched", "builtInWideAngleCamera");
    ASSERT_EQ(camera->videoDevice->deviceType(), capture::DeviceType::builtInWideAngleCamera());
    // The peer hands out a reference, so this writes the camera's own factor. It stands in for
    // choosing the second telephoto.
    MainViewControllerPeer::nativeZoomFactor(*camera) = 2.0;
    // Tiff is 2. A stored 5 counts as RAW too and is kept, while a stored 1 is overwritten, so
    // both keys end at 2.
    for (const Case& c : {Case{5, 5, 2}, Case{1, 2, 2}}) {
        settings()->set(foundation::Value(c.backBefore), "FileFormatNumberBackCamera");
        // Without this the second row would find the 2 of the first and pass even if nothing were
        // written.
        settings()->removeObject("FileFormatNumberUltraWideCamera");
        camera->picker2ValueChanged(FileFormat::tiff);
        EXPECT_EQ(settings()->intValue("FileFormatNumberBackCamera"), c.backAfter);
        EXPECT_EQ(settings()->intValue("FileFormatNumberUltraWideCamera"), c.ultraWideAfter);
    }
    // With both keys gone there is no RAW to protect, so the png goes to the back camera's key and
    // the other one stays absent.
    settings()->removeObject("FileFormatNumberBackCamera");
    settings()->removeObject("FileFormatNumberUltraWideCamera");
    camera->picker2ValueChanged(FileFormat::png);
    EXPECT_EQ(settings()->intValue("FileFormatNumberBackCamera"), 3);
    EXPECT_FALSE(settings()->object("FileFormatNumberUltraWideCamera"));
    // The front camera's format goes under its own key.
    MainViewControllerPeer::nativeZoomFactor(*camera) = 1.0;
    // Swaps the device under the screen without a rebuild. Storing the format depends on the
    // current device, and that is all this part needs.
    camera->videoDevice = capture::Device::deviceWithUniqueID("front-wide");
    ASSERT_TRUE(camera->videoDevice);
    camera->picker2ValueChanged(FileFormat::heif);
    EXPECT_EQ(settings()->intValue("FileFormatNumberFrontCamera"), 6);
    // Still the 3 stored by the back camera, so the front camera's choice did not spill over.
    EXPECT_EQ(settings()->intValue("FileFormatNumberBackCamera"), 3);

    // Without a notch the quick-settings button shows the format; HEIF the plain kind.
    start("phone-classic");
    ASSERT_FALSE(camera->isNotchedPhone);
    camera->picker2ValueChanged(FileFormat::tiff);
    EXPECT_EQ(MainViewControllerPeer::quickSettingsButton(*camera)->buttonType(), ControlCenterButtonType::quickSettingsTIFF);
    camera->picker2ValueChanged(FileFormat::heif);
    EXPECT_EQ(MainViewControllerPeer::quickSettingsButton(*camera)->buttonType(), ControlCenterButtonType::quickSettings);
}

// A notice stores its key when it appears, and that key keeps it from appearing again. The test
// goes through first showing, silence, and showing again once the key is removed.
TEST_F(OutputReconfigurationTest, TheHighQualityNoticeShowsOnceUntilItsKeyGoes) {
    start();
    // Null both when nothing is presented and when what is presented is not an alert.
    const auto presentedAlert = [&] { return std::dynamic_pointer_cast<app::AlertVC>(camera->presentedViewController()); };
    camera->picker2ValueChanged(FileFormat::jpgHigh);
    const auto first = presentedAlert();
    ASSERT_NE(first, nullptr);
    // Checked while the notice is still up: the key does not wait for the button.
    EXPECT_TRUE(settings()->boolValue("JpegHiWarning").value_or(false));
    // Time for the presentation to finish before the button is pressed. The same wait after the
    // press lets the dismissal finish.
    dispatch::Clock::advance(1);
    first->button1Pressed(*first->button1());
    dispatch::Clock::advance(1);
    ASSERT_EQ(presentedAlert(), nullptr);

    camera->picker2ValueChanged(FileFormat::jpgHigh);
    EXPECT_EQ(presentedAlert(), nullptr);
    settings()->removeObject("JpegHiWarning");
    camera->picker2ValueChanged(FileFormat::jpgHigh);
    const auto again = presentedAlert();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->body()->text(), "Save JPEG photos with minimized compression levels for highest quality. Image file "
                                     "sizes may increase significantly.");
    EXPECT_EQ(again->button1()->titleLabel()->text(), "CONTINUE");
    EXPECT_TRUE(!again->button2() || again->button2()->isHidden()) << "one button only";
    again->button1Pressed(*again->button1());
    dispatch::Clock::advance(1);
    ASSERT_EQ(presentedAlert(), nullptr);

    // HEIF HI has a notice of its own, once as well; other formats have none.
    camera->picker2ValueChanged(FileFormat::tiff);
    EXPECT_EQ(presentedAlert(), nullptr);
    // The JPEG key is set by now, so this notice can only depend on a key of its own.
    camera->picker2ValueChanged(FileFormat::heifHigh);
    const auto heif = presentedAlert();
    ASSERT_NE(heif, nullptr);
    EXPECT_EQ(heif->body()->text(), "Save HEIF photos with minimized compression levels for highest quality. Image file "
                                    "sizes may increase significantly.");
    EXPECT_TRUE(settings()->boolValue("HeifHiWarning").value_or(false));
    heif->button1Pressed(*heif->button1());
    dispatch::Clock::advance(1);
    camera->picker2ValueChanged(FileFormat::heifHigh);
    EXPECT_EQ(presentedAlert(), nullptr);
}

// Without a stored value the matte counts as wanted. A stored false does not switch a running
// matte off in this step: it keeps whatever the output had, so the last two rows differ only in
// where they start.
TEST_F(OutputReconfigurationTest, DepthModeSetsUpDepthAndTheMatteFollowsSettingPEM) {
    struct Case {
        const char* name;
        std::optional<bool> stored;
        bool matteBefore;
        bool matteAfter;
    };
    const Case cases[] = {
        {"absent", std::nullopt, false, true},
        {"true", true, false, true},
        {"false keeps off", false, false, false},
        {"false keeps on", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start("phone-notched", "builtInDualCamera");
        ASSERT_EQ(camera->videoDevice->deviceType(), capture::DeviceType::builtInDualCamera());
        // Prepared on the session queue, and sync returns only when the output is ready for the
        // step.
        MainViewControllerPeer::sessionQueue(*camera)->sync([&] {
            output().setDepthDataDeliveryEnabled(true);
            output().setPortraitEffectsMatteDeliveryEnabled(c.matteBefore);
            // The segmentation mattes go along with the portrait matte, so the starting state is
            // consistent before the rebuild.
            if (c.matteBefore)
                output().setEnabledSemanticSegmentationMatteTypes(output().availableSemanticSegmentationMatteTypes());
            output().setDualCameraDualPhotoDeliveryEnabled(true);
        });
        if (c.stored)
            settings()->set(foundation::Value(*c.stored), "settingPEM");
        else
            settings()->removeObject("settingPEM");

        // Called directly instead of through the picker, so that this one rebuild meets the
        // prepared output.
        camera->reconfigureForShootingModeChange();
        settle();
        EXPECT_TRUE(output().isDepthDataDeliveryEnabled());
        EXPECT_EQ(output().isPortraitEffectsMatteDeliveryEnabled(), c.matteAfter);
        // The segmentation types must be filled exactly when the matte is on and empty when it is
        // off.
        EXPECT_EQ(output().enabledSemanticSegmentationMatteTypes().empty(), !c.matteAfter);
        // The mode change on the depth camera leaves dual-photo delivery alone.
        EXPECT_TRUE(output().isDualCameraDualPhotoDeliveryEnabled());
        EXPECT_FALSE(output().isLivePhotoCaptureEnabled());
        EXPECT_FALSE(output().isProRAWEnabled());
        EXPECT_NE(MainViewControllerPeer::depthDataOutput(*camera), nullptr);
        EXPECT_TRUE(MainViewControllerPeer::session(*camera)->isRunning());
        expectNothingRefused();
    }
}

// Depth mode reached by a mode change makes its depth output at the commit: its maps, like the
// video frames, come upright from the first one.
TEST_F(OutputReconfigurationTest, TheDepthOutputOfAModeChangeDeliversUprightFromTheStart) {
    start("phone-notched", "builtInDualCamera");
    // No depth output yet, so the one examined below was made by the mode change.
    ASSERT_EQ(MainViewControllerPeer::depthDataOutput(*camera), nullptr);
    camera->reconfigureForShootingModeChange();
    settle();
    const auto depth = MainViewControllerPeer::depthDataOutput(*camera);
    ASSERT_NE(depth, nullptr);
    const auto connection = depth->connection(capture::MediaType::depthData);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->videoOrientation(), capture::VideoOrientation::portrait);
    // The video output is held to the same orientation, so a turned picture would show up as well
    // as a turned depth map.
    const auto video = MainViewControllerPeer::videoDataOutput(*camera)->connection(capture::MediaType::video);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->videoOrientation(), capture::VideoOrientation::portrait);
}

// In depth mode the settings sheet's steps keep the session running: a new matte choice is applied
// with the quality, and switching the depth preview on or off sets up or takes down the depth
// output (and the preview renderer) with the quality and the matte of the settings.
TEST_F(OutputReconfigurationTest, InDepthModeTheSettingsSheetRebuildsTheMatteAndTheDepthPreviewWithoutStopping) {
    using Q = capture::PhotoQualityPrioritization;
    start("phone-notched", "builtInDualCamera");
    // Enters depth mode the way a user does. The three checks that follow make sure there is a
    // depth output and a matte to take away.
    camera->picker3ValueChanged(ShootingMode::depth);
    settle();
    ASSERT_TRUE(output().isDepthDataDeliveryEnabled());
    ASSERT_TRUE(output().isPortraitEffectsMatteDeliveryEnabled());
    ASSERT_NE(MainViewControllerPeer::depthDataOutput(*camera), nullptr);
    // Drops what the change into depth mode counted. From here to the end of the test the count
    // must stay at zero.
    stops = 0;

    // The matte switched off in the settings, with a new quality.
    settings()->set(foundation::Value(false), "settingPEM");
    settings()->set(foundation::Value(2), "PhotoQualityPriority");
    camera->clearCalls();
    camera->updatePortraitEffectsMatteDelivery();
    settle();
    // No separate quality step is recorded although the quality becomes balanced below: the matte
    // step brings the new quality along.
    EXPECT_THAT(camera->calls(), ElementsAre("applyPortraitEffectsMatteDelivery", "setCameraPaused"));
    EXPECT_FALSE(output().isPortraitEffectsMatteDeliveryEnabled());
    EXPECT_TRUE(output().enabledSemanticSegmentationMatteTypes().empty());
    EXPECT_EQ(output().maxPhotoQualityPrioritization(), Q::balanced);

    // The depth preview switched off: the depth output goes; the matte, back on, comes with it.
    settings()->set(foundation::Value(true), "settingPEM");
    settings()->set(foundation::Value(1), "PhotoQualityPriority");
    camera->clearCalls();
    // Run on the session queue, where the outputs are changed. The lambda borrows the test's
    // locals, and settle() finishes it before they go.
    MainViewControllerPeer::sessionQueue(*camera)->async([&] { camera->disableDepthPreviewOutputs(); });
    settle();
    EXPECT_EQ(MainViewControllerPeer::depthDataOutput(*camera), nullptr);
    EXPECT_FALSE(MainViewControllerPeer::metalObject(*camera));
    EXPECT_TRUE(output().isPortraitEffectsMatteDeliveryEnabled());
    EXPECT_EQ(output().maxPhotoQualityPrioritization(), Q::speed);
    // Neither apply step appears, although both the matte and the quality changed: this rebuild
    // sets them as part of its own work.
    EXPECT_THAT(camera->calls(), ElementsAre("setCameraPaused"));

    // And on again: the depth output and the shown renderer come back, with the quality and the
    // matte the settings now hold.
    settings()->set(foundation::Value(false), "settingPEM");
    settings()->set(foundation::Value(2), "PhotoQualityPriority");
    camera->clearCalls();
    // The depth preview is set up on the main queue while the session queue waits for it.
    MainViewControllerPeer::sessionQueue(*camera)->async([&] { camera->enableDepthPreviewOutputs(); });
    settle();
    EXPECT_NE(MainViewControllerPeer::depthDataOutput(*camera), nullptr);
    ASSERT_TRUE(MainViewControllerPeer::metalObject(*camera));
    // Shown at once, the plain preview stopped under it; the depth maps flow, upright.
    EXPECT_FALSE(MainViewControllerPeer::metalObject(*camera)->metalView->isHidden());
    ASSERT_NE(camera->previewView->videoPreviewLayer()->connection(), nullptr);
    // The preview layer keeps its connection and only has it switched off, so the plain preview
    // can be turned on again.
    EXPECT_FALSE(camera->previewView->videoPreviewLayer()->connection()->isEnabled());
    {
        const auto depthConnection =
            MainViewControllerPeer::depthDataOutput(*camera)->connection(capture::MediaType::depthData);
        ASSERT_NE(depthConnection, nullptr);
        EXPECT_TRUE(depthConnection->isEnabled());
        EXPECT_EQ(depthConnection->videoOrientation(), capture::VideoOrientation::portrait);
    }
    EXPECT_FALSE(output().isPortraitEffectsMatteDeliveryEnabled());
    EXPECT_TRUE(output().enabledSemanticSegmentationMatteTypes().empty());
    EXPECT_EQ(output().maxPhotoQualityPrioritization(), Q::balanced);
    // The configuration was committed and not left open, which would hold back the changes made in
    // it.
    EXPECT_FALSE(MainViewControllerPeer::session(*camera)->isConfiguring());
    EXPECT_THAT(camera->calls(), ElementsAre("setCameraPaused"));
    EXPECT_EQ(stops.load(), 0) << "the settings sheet's steps never stop the session";
    EXPECT_TRUE(MainViewControllerPeer::session(*camera)->isRunning());
    expectNothingRefused();
}

// Leaving depth mode with its preview renderer up takes the depth output down, gives ProRAW back
// and fades the blur out over 0.2 s; depth delivery itself stays for the photos to choose.
TEST_F(OutputReconfigurationTest, LeavingDepthWithItsPreviewUpTakesTheDepthOutputDown) {
    start("phone-notched", "builtInDualCamera");
    camera->picker3ValueChanged(ShootingMode::depth);
    settle();
    // Lets the blur of entering depth mode fade, so that the one seen after the next call belongs
    // to leaving it.
    dispatch::Clock::advance(1);
    ASSERT_NE(MainViewControllerPeer::depthDataOutput(*camera), nullptr);
    // The case tested is the one with the renderer up, so its absence would make the rest
    // meaningless.
    ASSERT_TRUE(MainViewControllerPeer::metalObject(*camera));
    stops = 0;

    camera->reconfigureForDepthMode();
    EXPECT_NE(MainViewControllerPeer::previewBlurLayer(*camera), nullptr);
    settle();
    EXPECT_EQ(stops.load(), 1);
    EXPECT_EQ(MainViewControllerPeer::depthDataOutput(*camera), nullptr);
    EXPECT_FALSE(hasMicrophone(*MainViewControllerPeer::session(*camera)));
    // Compared with what the output supports rather than with true, so the check also fits a
    // camera without ProRAW.
    EXPECT_EQ(output().isProRAWEnabled(), output().isProRAWSupported());
    EXPECT_TRUE(output().isDepthDataDeliveryEnabled());
    EXPECT_TRUE(MainViewControllerPeer::session(*camera)->isRunning());
    // The camera runs at the depth format's fastest rate again, not the depth preview's 20 fps.
    {
        const auto device = camera->videoDevice;
        const auto depthFormat = device->activeDepthDataFormat();
        ASSERT_TRUE(depthFormat);
        ASSERT_FALSE(depthFormat->videoSupportedFrameRateRanges().empty());
        // The shortest frame duration is the highest rate, so the minimum of the range is the
        // fastest the format allows.
        const auto fastest = depthFormat->videoSupportedFrameRateRanges().front().minFrameDuration();
        // If the format's fastest rate were 20 fps itself, the next check could not tell the
        // restored rate from the preview's.
        EXPECT_NE(fastest, capture::MediaTime(1, 20));
        EXPECT_EQ(device->activeVideoMinFrameDuration(), fastest);
    }
    // Half of the 0.2 s fade. The further 0.2 s take the clock to 0.3 s, past its end.
    dispatch::Clock::advance(0.1);
    EXPECT_NE(MainViewControllerPeer::previewBlurLayer(*camera), nullptr) << "still fading";
    dispatch::Clock::advance(0.2);
    EXPECT_EQ(MainViewControllerPeer::previewBlurLayer(*camera), nullptr);
    expectNothingRefused();
}

// Starts from a zoom of 2.5. A successful lock brings it to 1, a failed one leaves it. Either way
// the outputs must be set up for dual photo and the session must run, so the zoom is the only
// thing the lock decides.
TEST_F(OutputReconfigurationTest, DualPhotoEndsAtZoomOneWheneverTheCameraCanBeLocked) {
    for (const bool lockFails : {false, true}) {
        SCOPED_TRACE(lockFails ? "lock fails" : "lock succeeds");
        start("phone-notched", "builtInTripleCamera");
        const auto device = camera->videoDevice;
        ASSERT_EQ(device->deviceType(), capture::DeviceType::builtInTripleCamera());
        ASSERT_TRUE(device->lockForConfiguration());
        ASSERT_TRUE(device->setVideoZoomFactor(2.5));
        device->unlockForConfiguration();
        // Injected only after the test has used the lock itself to set the zoom.
        if (lockFails) device->setLockFailure(capture::Error(capture::ErrorCode::unknown));

        camera->picker3ValueChanged(ShootingMode::dualPhoto);
        settle();
        device->setLockFailure(std::nullopt);
        EXPECT_DOUBLE_EQ(device->videoZoomFactor(), lockFails ? 2.5 : 1.0);
        EXPECT_TRUE(output().isVirtualDeviceConstituentPhotoDeliveryEnabled());
        EXPECT_FALSE(output().isDepthDataDeliveryEnabled());
        EXPECT_FALSE(output().isLivePhotoCaptureEnabled());
        EXPECT_FALSE(hasMicrophone(*MainViewControllerPeer::session(*camera)));
        EXPECT_EQ(MainViewControllerPeer::depthDataOutput(*camera), nullptr);
        // The overlay is added after the rebuild in both runs, so a failed lock does not cut the
        // step short.
        EXPECT_THAT(camera->calls(), ElementsAre("reconfigureForDualPhoto", "addDualPhotoOverlay"));
        EXPECT_TRUE(MainViewControllerPeer::session(*camera)->isRunning());
        expectNothingRefused();
    }
}

// A failure on the way is told in its own words and the rest of the step goes on: an audio input
// that cannot be made (the user says no when asked), and a camera that cannot be locked for the
// dual photo's zoom or RAW's ramp.
TEST_F(OutputReconfigurationTest, FailuresOnTheWayAreToldAndTheStepGoesOn) {
    start();
    // Undecided rather than denied: the step goes on to ask, gets the no set on the next line and
    // fails while making the input. A denial known beforehand takes the other way, to the warning.
    capture::Authorization::setAuthorizationStatus(capture::MediaType::audio, capture::AuthorizationStatus::notDetermined);
    capture::Authorization::setRequestAccessAnswer(capture::MediaType::audio, false);
    testsupport::LogCapture::begin();
    camera->picker3ValueChanged(ShootingMode::livePhoto);
    settle();
    std::string printed = testsupport::LogCapture::end();
    EXPECT_NE(printed.find("Could not create audio device input: "), std::string::npos) << printed;
    EXPECT_FALSE(hasMicrophone(*MainViewControllerPeer::session(*camera)));
    EXPECT_TRUE(output().isLivePhotoCaptureEnabled());
    EXPECT_TRUE(MainViewControllerPeer::session(*camera)->isRunning());
    // Past the second after which a warning would have come.
    dispatch::Clock::advance(1.1);
    EXPECT_THAT(camera->calls(), testing::Not(testing::Contains("showMicrophoneWarning")))
        << "the warning is for a refusal known beforehand";

    const auto device = camera->videoDevice;
    // Its description is part of the expected message, so the log has to name this error and not
    // just any failure.
    const capture::Error error(capture::ErrorCode::deviceLockedForConfigurationByAnotherProcess);
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    // The two steps that move the zoom. Both need the lock and must report its failure in the same
    // words.
    const Case cases[] = {
        {"dual photo", [&] { camera->reconfigureForDualPhoto(); }},
        {"RAW", [&] { camera->picker2ValueChanged(FileFormat::raw); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(device->lockForConfiguration());
        ASSERT_TRUE(device->setVideoZoomFactor(3.0));
        device->unlockForConfiguration();
        // Set once the zoom is at 3, because the setup above needs a working lock.
        device->setLockFailure(error);
        testsupport::LogCapture::begin();
        c.run();
        settle();
        dispatch::Clock::advance(1);
        printed = testsupport::LogCapture::end();
        device->setLockFailure(std::nullopt);
        EXPECT_NE(printed.find("Could not lock device for configuration: " + error.description() + "."), std::string::npos)
            << printed;
        // Without the lock the zoom can be neither reset nor ramped, so it stays at 3 while the
        // session keeps running.
        EXPECT_DOUBLE_EQ(device->videoZoomFactor(), 3.0);
        EXPECT_TRUE(MainViewControllerPeer::session(*camera)->isRunning());
    }
}

// Only the value 1 switches geotagging on. Coming back to 1 at the end shows that it can be
// switched on again after the other values turned it off.
TEST_F(OutputReconfigurationTest, TheLocationTileTurnsGeotaggingOnOnlyForOne) {
    CameraScreenHarness profile(loadProfile("phone-notched"));
    const auto geotagging = std::make_shared<MainViewController>();
    // Naming the type in the first pair lets the remaining braces be read as pairs of the same
    // kind.
    for (const auto& [value, on] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}, {1, true}}) {
        geotagging->setGeoLocationOn(value);
        EXPECT_EQ(geotagging->geoLocationOn, on) << value;
    }
}

}  // namespace
// The high-quality notices show the format's own badge, drawn into a clear 64-point square.
TEST_F(OutputReconfigurationTest, TheHighQualityNoticesShowTheirFormatsBadge) {
    start();
    const struct {
        FileFormat format;
        const char* key;
        // The drawing function the notice is expected to use, called with the rectangle to fill.
        void (*badge)(const gfx::Rect&);
    } cases[] = {{FileFormat::jpgHigh, "JpegHiWarning", drawControlCenterQuickSettingsJPEGHIIcon},
                 {FileFormat::heifHigh, "HeifHiWarning", drawControlCenterQuickSettingsHEIFHIIcon}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A key left in place would keep the notice from showing, and there would be no alert to
        // examine.
        settings()->removeObject(c.key);
        camera->picker2ValueChanged(c.format);
        const auto alert = std::dynamic_pointer_cast<app::AlertVC>(camera->presentedViewController());
        ASSERT_NE(alert, nullptr);
        const auto icon = alert->iconView()->image();
        ASSERT_TRUE(icon);
        // Drawn at the screen's own scale so that it has as many pixels as the notice's icon.
        const gfx::Bitmap want = gfx::renderImage({64, 64}, ui::Screen::main()->scale(), false, [&] { c.badge({0, 0, 64, 64}); });
        const gfx::Bitmap& got = icon->bitmap();
        // The sizes are compared first and fatally, because the byte comparison takes its length
        // from the expected image alone.
        ASSERT_EQ(got.pixelWidth(), want.pixelWidth());
        ASSERT_EQ(got.pixelHeight(), want.pixelHeight());
        EXPECT_EQ(std::memcmp(got.data(), want.data(), std::size_t(want.stride()) * want.pixelHeight()), 0);
        dispatch::Clock::advance(1);
        // Closes the notice so that the next format's alert is not presented on top of it.
        alert->button1Pressed(*alert->button1());
        dispatch::Clock::advance(1);
        settings()->removeObject(c.key);
    }
}

}  // namespace output_reconfiguration_tests
