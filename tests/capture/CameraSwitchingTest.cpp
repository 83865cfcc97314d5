// Switching the running camera: every camera of a phone with all lenses and back, the state each
// side of the phone keeps (shooting mode, file format, zoom, flash), the modes that need certain
// cameras, lenses the device lacks, and a session that runs again after every switch without a
// single refused write.
#include "camera_screen/FileFormatModel.h"
#include "camera_screen/ShootingModeModel.h"
#include "support/CameraScreenHarness.h"
#include "tests/support/MainViewControllerPeer.h"
#include "support/CameraStartup.h"
#include "support/HeadingRestart.h"

#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/NotchButton.h"
#include "camera_screen/ShootingModeVC.h"
#include "camera_screen/ShutterButton.h"
#include "manual_screens/ControlStripButton.h"
#include "manual_screens/ControlStripView.h"
#include "manual_screens/ExposureScreenVC.h"
#include "manual_screens/FocusScreenVC.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/ManualWBScreenVC.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/PhotoSettings.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/capture/Session.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/UserActivity.h"
#include "platform/capture/DeviceType.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "preview/MetalObject.h"
#include "preview/PreviewView.h"
#include "platform/foundation/Notification.h"
#include "platform/foundation/ObserverToken.h"
#include "capture/ObjectTracker.h"
#include "platform/foundation/Log.h"
#include "platform/vision/DetectedObjectObservation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace camera_switching_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::expectHeadingsStartAgainAfter;
using testing_support::loadProfile;
using testing_support::startCamera;
using Type = ControlCenterButtonType;

// Throws instead of returning null, so a mistyped ID ends the test with its name in the message.
// Passing null on would matter here, because changeCamera takes a null camera as an input of its
// own and leaves the running camera in place.
std::shared_ptr<capture::Device> camera(const char* uniqueID) {
    auto device = capture::Device::deviceWithUniqueID(uniqueID);
    if (!device) throw std::invalid_argument(std::string("no camera ") + uniqueID);
    return device;
}

// Every write that a camera or the photo output refused.
std::vector<std::string> refusedWrites(const MainViewController& controller) {
    std::vector<std::string> all;
    // Goes through allDevices() rather than just the camera in use, since a switch also touches
    // the camera being left, for instance to put its torch out. The ID in front of the line tells
    // which camera refused.
    for (const auto& device : capture::Device::allDevices())
        for (const auto& line : device->refusedWrites()) all.push_back(device->uniqueID() + " " + line);
    for (const auto& line : MainViewControllerPeer::photoOutput(controller)->refusedWrites()) all.push_back("photo output " + line);
    return all;
}

// The camera the session takes frames from.
std::shared_ptr<capture::Device> sessionCamera(const capture::Session& session) {
    // The microphone can be an input too, as in Live Photo, so taking the first input would not
    // do: the cast and the media type pick out the video one. With no video input the result is
    // null, which compares unequal to any expected camera.
    for (const auto& input : session.inputs())
        if (const auto deviceInput = std::dynamic_pointer_cast<capture::DeviceInput>(input);
            deviceInput && deviceInput->mediaType() == capture::MediaType::video)
            return deviceInput->device();
    return nullptr;
}

// Holds one controller with its window and the counts of session starts and stops. The pointers
// are null until start() has run, so a test calls start() first, then switchTo(), then
// expectRunningOn(), whose exact counts rely on switchTo() having zeroed them. Tests that run a
// second profile or case call TearDown() and SetUp() themselves, so the pair has to work more than
// once in one test.
class CameraSwitchingTest : public ::testing::Test {
protected:
    void SetUp() override {
        capture::Authorization::reset();
        // Both permissions are granted before the camera starts. A test that needs a refusal
        // changes the status after start(), as the Live Photo test does for the microphone.
        capture::Authorization::setAuthorizationStatus(capture::MediaType::video, capture::AuthorizationStatus::authorized);
        capture::Authorization::setAuthorizationStatus(capture::MediaType::audio, capture::AuthorizationStatus::authorized);
        ui::FeedbackLog::shared().clear();
    }
    void TearDown() override {
        // Undoes start() in reverse. The observers go first because their closures write to this
        // fixture and they watch the controller's session; then the window goes, then the
        // controller, and the harness they ran in goes last. After a hand-made TearDown() and
        // SetUp() with no new start(), the token list is empty and the pointers are null, so the
        // framework's own call passes through without effect.
        const auto center = foundation::NotificationCenter::defaultCenter();
        for (const auto& token : tokens) center->removeObserver(token);
        tokens.clear();
        window.reset();
        controller.reset();
        harness.reset();
        capture::Authorization::reset();
        // Cameras are looked up through static functions and so outlive the controller. Resetting
        // them here keeps a torch, a zoom or a lock failure set by one test from reaching the
        // next.
        capture::Device::resetAll();
    }

    // The profile names the simulated phone. The default has the triple, dual and TrueDepth
    // cameras that most cases here ask for; "phone-classic" has one back and one front camera and
    // no notch.
    void start(const char* profile = "phone-notched") {
        harness = std::make_unique<CameraScreenHarness>(loadProfile(profile));
        controller = std::make_shared<MainViewController>();
        window = startCamera(controller);
        // The observers are added once startCamera() has returned, so they count what the session
        // reports from then on. Passing the session as the object limits them to this controller's
        // session.
        const auto center = foundation::NotificationCenter::defaultCenter();
        tokens.push_back(center->addObserver(capture::Session::didStartRunningNotification, MainViewControllerPeer::session(*controller),
                                             [this](const foundation::Notification&) { ++starts; }));
        tokens.push_back(center->addObserver(capture::Session::didStopRunningNotification, MainViewControllerPeer::session(*controller),
                                             [this](const foundation::Notification&) { ++stops; }));
    }

    // Starts the camera with the torch of the camera named `uniqueID` (put in `device`) on and the
    // flash button showing the torch.
    void startWithTorchOn(const char* uniqueID, std::shared_ptr<capture::Device>& device) {
        // The assertions below return from this helper only, not from the test that called it.
        // Callers therefore wrap the call in ASSERT_NO_FATAL_FAILURE, and the camera comes back
        // through a parameter because a function using ASSERT must return void.
        start();
        device = camera(uniqueID);
        ASSERT_TRUE(device->lockForConfiguration());
        ASSERT_TRUE(device->setTorchModeOn(1.0));
        device->unlockForConfiguration();
        // The torch was lit on the device directly, behind the controller's back, so the button
        // has to be set by hand to match. The torch tests then look for it to change to
        // flashModeButtonAutoOff.
        MainViewControllerPeer::flashModeButton(*controller)->setButtonType(Type::flashModeButtonTorch);
    }

    // The three hops of a switch and what they queue.
    void settle() {
        // Each round first drains the session queue and then lets the main queue run what is due
        // now; work that the main queue sends back to the session queue is caught by the next
        // round. Advancing by 0 moves no time, so delayed work such as fades or the microphone
        // warning is still pending afterwards, and a test that wants it advances the clock itself.
        for (int round = 0; round < 3; ++round) {
            MainViewControllerPeer::sessionQueue(*controller)->wait();
            dispatch::Clock::advance(0);
        }
    }

    void switchTo(const std::shared_ptr<capture::Device>& device, double zoomFactor = 1.0) {
        // Zeroed before the switch so that "exactly one" in expectRunningOn() means this switch
        // alone. Tests that call changeCamera() or switchCamera() directly and then check the
        // starts have to zero the counts themselves. The device must not be null here, as its
        // position is read for the call.
        starts = 0;
        stops = 0;
        controller->changeCamera(device, device->position(), zoomFactor);
        settle();
    }

    // The session runs the camera again, with its observers, after exactly one stop and one start.
    void expectRunningOn(const std::shared_ptr<capture::Device>& device) {
        // The controller's own record and the input in the session are compared separately,
        // because one could be updated without the other. The check fits right after a single
        // switch: after two switches without zeroing, the counts would be 2 and fail.
        EXPECT_EQ(controller->videoDevice, device);
        EXPECT_EQ(sessionCamera(*MainViewControllerPeer::session(*controller)), device);
        EXPECT_TRUE(MainViewControllerPeer::session(*controller)->isRunning());
        EXPECT_FALSE(MainViewControllerPeer::session(*controller)->isConfiguring());
        EXPECT_EQ(starts.load(), 1);
        EXPECT_EQ(stops.load(), 1);
        // The observations belong to a camera and a session run, so an empty list here would mean
        // that the switch took them down and did not put them up again, leaving the controls
        // without reports of the new camera.
        EXPECT_FALSE(MainViewControllerPeer::sessionObservers(*controller).keyValueObservations.empty());
        // The interface is given back.
        EXPECT_TRUE(controller->view()->isUserInteractionEnabled());
        EXPECT_TRUE(controller->previewContainerView->isUserInteractionEnabled());
        EXPECT_TRUE(MainViewControllerPeer::volumeSnapPossible(*controller));
        EXPECT_THAT(refusedWrites(*controller), ::testing::IsEmpty());
    }

    // JPG or HEIF, as the photo output writes HEVC or not.
    FileFormat heifOrJPG() const {
        // Read from the running photo output instead of being fixed, so the same expectation holds
        // for a phone with HEVC and for one without.
        const auto codecs = MainViewControllerPeer::photoOutput(*controller)->availablePhotoCodecTypes();
        return std::find(codecs.begin(), codecs.end(), capture::codec_type::hevc) != codecs.end() ? FileFormat::heif
                                                                                                  : FileFormat::jpg;
    }

    std::shared_ptr<defaults::UserDefaults> settings() const { return controller->settings; }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<MainViewController> controller;
    std::shared_ptr<ui::Window> window;
    std::vector<foundation::ObserverToken> tokens;
    // Atomic, so the counts hold whichever thread posts the session's notifications while the test
    // thread reads them.
    std::atomic<int> starts{0};
    std::atomic<int> stops{0};
};

// Each round goes from the wide camera to another one and back, checking both ends. For a front
// camera a third leg shows that its own choices return, and the round ends on the wide camera
// again.
TEST_F(CameraSwitchingTest, EveryCameraAndBackKeepsTheStateOfEachSide) {
    start();
    const auto wide = camera("back-wide");
    ASSERT_EQ(controller->videoDevice, wide);
    // The stored 1 reads back as FlashMode::on, as the checks for the back cameras show. It stays
    // stored for the whole test, which makes the "off" seen at the front a result of the side and
    // not of the setting.
    settings()->set(foundation::Value(1), "FlashMode");

    struct Case {
        const char* camera;
        bool front;
    };
    const Case cases[] = {
        {"back-ultra-wide", false}, {"back-telephoto", false}, {"back-triple", false}, {"back-dual-wide", false},
        {"back-dual", false},       {"front-wide", true},      {"front-true-depth", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.camera);
        // The back camera's state: ten-second timer, PNG.
        controller->shootingModeModel().set(ShootingMode::timer10, false);
        // The model is set while the wide camera is in use, so PNG and the ten-second timer count
        // as choices of the back side and have to follow to any other back camera.
        controller->fileFormatModel().set(FileFormat::png);
        // The two front keys are cleared in each round so that the front starts from its defaults.
        // Without this the second front case, front-true-depth, would find the burst mode and JPEG
        // HI that the front-wide round left behind, and the check for single shot would fail.
        settings()->removeObject("FileFormatNumberFrontCamera");
        settings()->removeObject("SettingsFrontShootingModeNumber");

        const auto other = camera(c.camera);
        switchTo(other);
        expectRunningOn(other);
        if (c.front) {
            // The front camera starts from its own (absent) state; the back camera's choice stays.
            EXPECT_EQ(controller->shutterButton->shootingModeNumber(), ShootingMode::singleShot);
            EXPECT_EQ(controller->fileFormatNumber(), heifOrJPG());
            // CameraChoice records back cameras only. After a move to the front it still names the
            // wide camera, whereas a move to the telephoto, for example, stores the telephoto's
            // type.
            EXPECT_EQ(settings()->stringValue("CameraChoice"), wide->deviceType().rawValue());
            // No flash at the front, whatever is stored.
            EXPECT_EQ(MainViewControllerPeer::flashMode(*controller), capture::FlashMode::off);
            // A button with zero alpha is out of sight, but the touch setting is a separate
            // property, so both are checked, and both have to be restored on the way back.
            EXPECT_EQ(MainViewControllerPeer::flashModeButton(*controller)->alpha(), 0);
            EXPECT_FALSE(MainViewControllerPeer::flashModeButton(*controller)->isUserInteractionEnabled());
            EXPECT_EQ(MainViewControllerPeer::leftNotchedIcon(*controller)->icon(), NotchButton::Icon(controller->fileFormatNumber()));
        } else {
            EXPECT_EQ(controller->shutterButton->shootingModeNumber(), ShootingMode::timer10);
            EXPECT_EQ(controller->fileFormatNumber(), FileFormat::png);
            EXPECT_EQ(settings()->stringValue("CameraChoice"), other->deviceType().rawValue());
            EXPECT_EQ(MainViewControllerPeer::flashMode(*controller), capture::FlashMode::on);
            EXPECT_EQ(MainViewControllerPeer::flashModeButton(*controller)->alpha(), 1);
            EXPECT_EQ(MainViewControllerPeer::flashModeButton(*controller)->buttonType(), Type::flashModeButtonOn);
            EXPECT_EQ(MainViewControllerPeer::leftNotchedIcon(*controller)->icon(), NotchButton::Icon(FileFormat::png));
        }
        // The two threes come from separate numberings: 3 is PNG among the file formats and also
        // the ten-second timer among the shooting modes. They must hold on both sides, since a
        // switch to the front may not overwrite the back camera's keys.
        EXPECT_EQ(settings()->intValue("FileFormatNumberBackCamera"), 3);
        EXPECT_EQ(settings()->intValue("SettingsShootingModeNumber"), 3);
        // The control centre's manual buttons are back to automatic.
        EXPECT_EQ(MainViewControllerPeer::focusButton(*controller)->buttonType(), Type::focusButtonAuto);
        EXPECT_EQ(controller->exposureButton->buttonType(), Type::exposureButtonAuto);
        EXPECT_EQ(MainViewControllerPeer::whiteBalanceButton(*controller)->buttonType(), Type::whiteBalanceButtonAuto);

        // The front camera's own state: burst, JPEG HI.
        if (c.front) {
            controller->shootingModeModel().set(ShootingMode::burst, false);
            controller->fileFormatModel().set(FileFormat::jpgHigh);
        }
        // For a front camera this is the moment its choices must be put away under its own keys
        // while the back camera's timer and PNG come back. For another back camera nothing should
        // change but the camera itself.
        switchTo(wide);
        expectRunningOn(wide);
        EXPECT_EQ(controller->shutterButton->shootingModeNumber(), ShootingMode::timer10);
        EXPECT_EQ(controller->fileFormatNumber(), FileFormat::png);
        EXPECT_EQ(MainViewControllerPeer::flashMode(*controller), capture::FlashMode::on);
        EXPECT_EQ(MainViewControllerPeer::flashModeButton(*controller)->alpha(), 1);
        EXPECT_TRUE(MainViewControllerPeer::flashModeButton(*controller)->isUserInteractionEnabled());
        EXPECT_EQ(settings()->stringValue("CameraChoice"), wide->deviceType().rawValue());
        if (c.front) {
            // 0 is burst and 1 is JPEG HI, the two values set at the front before leaving it.
            // Together with the back keys still at 3 this shows that each side is saved apart.
            EXPECT_EQ(settings()->intValue("SettingsFrontShootingModeNumber"), 0);
            EXPECT_EQ(settings()->intValue("FileFormatNumberFrontCamera"), 1);
            // And the front camera takes them again.
            switchTo(other);
            expectRunningOn(other);
            EXPECT_EQ(controller->shutterButton->shootingModeNumber(), ShootingMode::burst);
            EXPECT_EQ(controller->fileFormatNumber(), FileFormat::jpgHigh);
            // Back to the wide camera before the next round. That round sets the timer and PNG
            // first, and if a front camera were still in use they would be taken for the front's
            // choices.
            switchTo(wide);
        }
    }
}

TEST_F(CameraSwitchingTest, WithoutANotchTheQuickSettingsButtonShowsTheFormat) {
    start("phone-classic");
    ASSERT_FALSE(controller->isNotchedPhone);
    // Chosen while the back camera is in use, so TIFF must be absent at the front and present
    // again after the return, with its own badge on the quick settings button.
    controller->fileFormatModel().set(FileFormat::tiff);
    switchTo(camera("front-wide"));
    expectRunningOn(camera("front-wide"));
    // Decides which badge JPG gets at the end. On a phone that writes HEVC, JPG differs from the
    // default HEIF and shows quickSettingsJPEG; without HEVC, JPG is the default itself and the
    // button stays plain.
    const bool hevc = heifOrJPG() == FileFormat::heif;
    // Nothing kept for the front camera: HEIF, or JPG without HEVC; both show the plain badge.
    EXPECT_EQ(controller->fileFormatNumber(), heifOrJPG());
    EXPECT_EQ(MainViewControllerPeer::quickSettingsButton(*controller)->buttonType(), Type::quickSettings);
    controller->fileFormatModel().set(FileFormat::jpg);
    switchTo(camera("back-wide"));
    EXPECT_EQ(controller->fileFormatNumber(), FileFormat::tiff);
    EXPECT_EQ(MainViewControllerPeer::quickSettingsButton(*controller)->buttonType(), Type::quickSettingsTIFF);
    switchTo(camera("front-wide"));
    EXPECT_EQ(controller->fileFormatNumber(), FileFormat::jpg);
    EXPECT_EQ(MainViewControllerPeer::quickSettingsButton(*controller)->buttonType(), hevc ? Type::quickSettingsJPEG : Type::quickSettings);
}

TEST_F(CameraSwitchingTest, TheSecondTelephotoIsTheWideCameraAtTwiceTheZoom) {
    start();
    const auto wide = camera("back-wide");
    // keyStored says whether NativeZoomFactor may exist in the settings after the step. The key is
    // there just for the second telephoto; for a plain lens it has to be removed, not stored as
    // 1.0.
    struct Step {
        Type lens;
        double zoom;
        bool keyStored;
    };
    // Through the lens choices: second telephoto, the wide camera again, the second telephoto,
    // another camera, and from there the wide camera, which leaves its second-telephoto zoom.
    const Step steps[] = {{Type::cameraChangeButtonSecondTeleSmall, 2.0, true},
                          {Type::cameraChangeButtonWideSmall, 1.0, false},
                          {Type::cameraChangeButtonSecondTele, 2.0, true},
                          {Type::cameraChangeButtonTele, 1.0, false},
                          {Type::cameraChangeButtonWide, 1.0, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.lens));
        // switchCamera() does not go through switchTo(), so the counts are zeroed here; otherwise
        // the single start expected below would add up from step to step.
        starts = 0;
        stops = 0;
        controller->switchCamera(step.lens);
        settle();
        // The first two steps stay on the same device: the wide camera goes to zoom 2.0 with the
        // key stored, then to 1.0 with the key gone. Comparing devices alone would take the second
        // step for no switch at all; the one start counted per step shows that the session does
        // restart.
        EXPECT_EQ(controller->videoDevice->videoZoomFactor(), step.zoom);
        EXPECT_EQ(MainViewControllerPeer::nativeZoomFactor(*controller), step.zoom);
        EXPECT_EQ(settings()->doubleValue("NativeZoomFactor").has_value(), step.keyStored);
        if (step.keyStored) {
            EXPECT_EQ(settings()->doubleValue("NativeZoomFactor"), 2.0);
        }
        EXPECT_THAT(refusedWrites(*controller), ::testing::IsEmpty());
        EXPECT_EQ(starts.load(), 1);
    }
    EXPECT_EQ(controller->videoDevice, wide);
}

TEST_F(CameraSwitchingTest, ALensInUseIsNotSwitchedAgain) {
    start();
    // As a lens control leaves it while asking.
    controller->view()->setUserInteractionEnabled(false);
    // The wide camera is already in use at zoom 1.0, so the session must not stop, but the touches
    // that the lens control had blocked have to be given back even on this early way out. The
    // empty feedback log shows that this is not treated as a missing lens.
    controller->switchCamera(Type::cameraChangeButtonWide);
    settle();
    EXPECT_EQ(stops.load(), 0);
    EXPECT_TRUE(controller->view()->isUserInteractionEnabled());
    EXPECT_THAT(ui::FeedbackLog::shared().descriptions(), ::testing::IsEmpty());
    // The dual camera is chosen for depth mode even when it is in use already.
    switchTo(camera("back-dual"));
    // The count of stops stays at 1, which is the one from the switchTo() above: asking for the
    // dual camera again does not restart the session, yet the choice for depth mode is stored.
    controller->switchCamera(Type::cameraChangeButtonDualSmall);
    settle();
    EXPECT_EQ(stops.load(), 1);
    EXPECT_EQ(settings()->stringValue("DepthModeCameraChoice"), capture::DeviceType::builtInDualCamera().rawValue());
}

// Each lens choice: the camera it names, the voice shortcut the standard lenses donate (also when
// the camera is in use already), and the dual cameras remembered for depth mode instead.
TEST_F(CameraSwitchingTest, EachLensChoiceNamesItsCameraAndDonatesOrRemembersIt) {
    struct Case {
        Type lens;
        const char* camera;
        double zoom;
        const char* action;  // donated, or none
        const char* title;
        std::string depthChoice;  // remembered, or empty
    };
    // The order matters, as each case starts on the camera the one before it left. The first
    // expects the starting camera unchanged. The two ultra-wide cases in a row, and WideSmall
    // followed by Wide, cover the donation when the camera is already in use. WideSmall after
    // SecondTele is a real switch on one device, from zoom 2.0 to 1.0.
    const Case cases[] = {
        // The triple camera is no choice here: nothing switches, nothing is donated.
        {Type::cameraChangeButtonTriple, "back-wide", 1.0, nullptr, nullptr, ""},
        {Type::cameraChangeButtonTeleSmall, "back-telephoto", 1.0, "switchToTelephotoCamera", "Switch to Telephoto Camera", ""},
        {Type::cameraChangeButtonUltraWide, "back-ultra-wide", 1.0, "switchToUltraWideCamera", "Switch to Ultra Wide Camera", ""},
        {Type::cameraChangeButtonUltraWideSmall, "back-ultra-wide", 1.0, "switchToUltraWideCamera", "Switch to Ultra Wide Camera", ""},
        {Type::cameraChangeButtonDualWideSmall, "back-dual-wide", 1.0, nullptr, nullptr,
         capture::DeviceType::builtInDualWideCamera().rawValue()},
        {Type::cameraChangeButtonDual, "back-dual", 1.0, nullptr, nullptr, capture::DeviceType::builtInDualCamera().rawValue()},
        {Type::cameraChangeButtonSecondTele, "back-wide", 2.0, nullptr, nullptr, ""},
        {Type::cameraChangeButtonWideSmall, "back-wide", 1.0, "switchToBackCamera", "Switch to Back Camera", ""},
        {Type::cameraChangeButtonWide, "back-wide", 1.0, "switchToBackCamera", "Switch to Back Camera", ""},
        {Type::cameraChangeButtonFront, "front-true-depth", 1.0, "switchToSelfieCamera", "Switch to Selfie Camera", ""},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(control_center_button_type::rawValue(c.lens));
        // Cleared in each round because the current activity would otherwise outlive the case that
        // donated it: the dual-wide case, which donates nothing, would still see the ultra-wide
        // activity. The depth choice is removed for the same reason.
        ui::UserActivity::resetDonations();
        settings()->removeObject("DepthModeCameraChoice");
        controller->switchCamera(c.lens);
        settle();
        EXPECT_EQ(controller->videoDevice, camera(c.camera));
        EXPECT_EQ(controller->videoDevice->videoZoomFactor(), c.zoom);
        const auto current = ui::UserActivity::current();
        if (c.action) {
            ASSERT_TRUE(current);
            EXPECT_EQ(current->activityType, std::string("com.zulk.orvela.") + c.action);
            EXPECT_EQ(current->title, c.title);
            EXPECT_TRUE(current->isEligibleForSearch && current->isEligibleForPrediction);
        } else {
            // The streamed text is evaluated only when the check fails, that is when there is an
            // activity, so reading through the pointer is fine.
            EXPECT_FALSE(current) << current->activityType;
        }
        if (c.depthChoice.empty()) {
            EXPECT_FALSE(settings()->object("DepthModeCameraChoice").has_value());
        } else {
            EXPECT_EQ(settings()->stringValue("DepthModeCameraChoice"), c.depthChoice);
        }
    }

    // Without a TrueDepth camera the front lens is the front wide-angle camera.
    TearDown();
    // A fresh fixture in the same test for the second phone. The framework's own TearDown() later
    // cleans up this second run.
    SetUp();
    start("phone-classic");
    controller->switchCamera(Type::cameraChangeButtonFront);
    settle();
    EXPECT_EQ(controller->videoDevice, camera("front-wide"));
}

TEST_F(CameraSwitchingTest, ALensTheDeviceLacksWarnsAndGivesTouchesBack) {
    // A phone with one back and one front camera.
    start("phone-classic");
    const auto wide = controller->videoDevice;
    // The list includes the two dual lenses on purpose: choosing them normally stores
    // DepthModeCameraChoice, and a lens that does not exist must not leave that key behind.
    for (const auto lens : {Type::cameraChangeButtonTele, Type::cameraChangeButtonUltraWideSmall, Type::cameraChangeButtonDual,
                            Type::cameraChangeButtonDualWideSmall}) {
        SCOPED_TRACE(static_cast<int>(lens));
        // Emptied for each lens so that the warning found below was given for this lens and not
        // for an earlier one.
        ui::FeedbackLog::shared().clear();
        // As a lens control leaves it while asking.
        controller->view()->setUserInteractionEnabled(false);
        // The root view is blocked as well as the controller's own view, and both must be
        // released. If either stayed off, the interface would be dead after a choice that did
        // nothing.
        window->rootViewController()->view()->setUserInteractionEnabled(false);
        controller->switchCamera(lens);
        settle();
        EXPECT_THAT(ui::FeedbackLog::shared().descriptions(), ::testing::Contains("notification warning"));
        EXPECT_TRUE(controller->view()->isUserInteractionEnabled());
        EXPECT_TRUE(window->rootViewController()->view()->isUserInteractionEnabled());
        EXPECT_EQ(controller->videoDevice, wide);
        EXPECT_EQ(stops.load(), 0);
        EXPECT_FALSE(settings()->object("DepthModeCameraChoice").has_value());
    }
    // A switch to no camera at all changes nothing either.
    window->rootViewController()->view()->setUserInteractionEnabled(false);
    // Called directly, since switchTo() would read the position of a null device. The call must
    // release the root view's touches although there is no switch whose last step could do it.
    controller->changeCamera(nullptr, capture::DevicePosition::back, 1.0);
    settle();
    EXPECT_EQ(controller->videoDevice, wide);
    EXPECT_TRUE(window->rootViewController()->view()->isUserInteractionEnabled());
    EXPECT_EQ(stops.load(), 0);
}

TEST_F(CameraSwitchingTest, ModesThatNeedCertainCamerasFallBackToSingleShot) {
    start();
    struct Case {
        const char* camera;
        bool keepsDualPhoto;
        bool keepsDepth;
    };
    const Case cases[] = {
        {"back-triple", true, false},     {"back-dual-wide", true, true},  {"back-dual", true, true},
        {"back-telephoto", false, false}, {"back-ultra-wide", false, false},
    };
    // Mode 8 is dual photo and mode 7 is depth. The triple camera tells them apart: it keeps 8 but
    // falls from 7 to 1, single shot. The telephoto and the ultra-wide keep neither.
    for (const int mode : {8, 7}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.camera) + " mode " + std::to_string(mode));
            // Every round starts over on the wide camera and sets the mode there, because the
            // round before may have fallen back to single shot. The mode is set after this switch,
            // which could itself drop it.
            switchTo(camera("back-wide"));
            controller->shootingModeModel().set(*shooting_mode::fromNumber(mode), false);
            switchTo(camera(c.camera));
            // Past the frame's fade-out.
            dispatch::Clock::advance(0.5);
            const bool keeps = mode == 8 ? c.keepsDualPhoto : c.keepsDepth;
            EXPECT_EQ(shooting_mode::rawValue(controller->shutterButton->shootingModeNumber()), keeps ? mode : 1);
            // The fallback is also written to the settings. After mode 8 on the telephoto the key
            // holds 1, so coming back to a camera with dual photo does not bring the mode back.
            EXPECT_EQ(settings()->intValue("SettingsShootingModeNumber"), keeps ? mode : 1);
            // The dual-photo frame is up exactly in dual-photo mode.
            EXPECT_EQ(MainViewControllerPeer::dualPhotoOverlayShapeLayer(*controller) != nullptr, keeps && mode == 8);
            EXPECT_THAT(refusedWrites(*controller), ::testing::IsEmpty());
        }
    }
    // Depth on the single wide-angle camera follows the photo output's depth support there.
    controller->shootingModeModel().set(ShootingMode::depth, false);
    // The loop ended on the ultra-wide camera in single shot, so depth is set anew before this
    // switch. The expected mode is read from the photo output after the switch, when its support
    // already describes the wide camera.
    switchTo(camera("back-wide"));
    EXPECT_EQ(controller->shutterButton->shootingModeNumber(),
              MainViewControllerPeer::photoOutput(*controller)->isDepthDataDeliverySupported() ? ShootingMode::depth : ShootingMode::singleShot);
}

TEST_F(CameraSwitchingTest, ThePhotoOutputIsSetForTheShootingModeOfTheNewCamera) {
    start();
    // portraitMatteSetting has three states: stored true, stored false and absent. An absent
    // setting counts as true, which is why the depth case on back-dual-wide expects the matte
    // wherever it is supported and the one on back-dual with false expects none.
    struct Case {
        int mode;
        const char* camera;
        std::optional<bool> portraitMatteSetting;
    };
    const Case cases[] = {
        {6, "back-telephoto", std::nullopt}, {8, "back-triple", std::nullopt}, {7, "back-dual-wide", std::nullopt},
        {7, "back-dual", false},             {1, "back-ultra-wide", std::nullopt}, {0, "front-true-depth", std::nullopt},
        {6, "back-dual", std::nullopt},      {3, "back-wide", std::nullopt},
    };
    const auto& output = *MainViewControllerPeer::photoOutput(*controller);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.camera) + " mode " + std::to_string(c.mode));
        if (c.portraitMatteSetting)
            settings()->set(foundation::Value(*c.portraitMatteSetting), "settingPEM");
        else
            settings()->removeObject("settingPEM");
        // The mode the new camera takes, from the key of its side (the side being left writes its own).
        settings()->set(foundation::Value(c.mode), "SettingsFrontShootingModeNumber");
        settings()->set(foundation::Value(c.mode), "SettingsShootingModeNumber");
        controller->shootingModeModel().set(*shooting_mode::fromNumber(c.mode), false);
        switchTo(camera(c.camera));
        // Fatal, because a fallback to single shot would make the rest of the round check the
        // output against the wrong mode.
        ASSERT_EQ(shooting_mode::rawValue(controller->shutterButton->shootingModeNumber()), c.mode);
        // Modes 0 to 5 need nothing special from the output; of these the cases use 0, 1 and 3.
        // They are the ones in which ProRAW is switched on where it is supported.
        const bool plain = c.mode <= 5;
        // This and the expectations that follow are tied to what the output supports on the new
        // camera, so an unsupported feature is expected to be off instead of failing the test.
        EXPECT_EQ(output.isLivePhotoCaptureEnabled(), c.mode == 6 && output.isLivePhotoCaptureSupported());
        EXPECT_EQ(output.isLivePhotoAutoTrimmingEnabled(), output.isLivePhotoCaptureEnabled());
        EXPECT_EQ(output.isDepthDataDeliveryEnabled(), c.mode == 7 && output.isDepthDataDeliverySupported());
        const bool matte = c.mode == 7 && c.portraitMatteSetting.value_or(true);
        EXPECT_EQ(output.isPortraitEffectsMatteDeliveryEnabled(), matte && output.isPortraitEffectsMatteDeliverySupported());
        if (c.mode == 7) {
            EXPECT_EQ(output.enabledSemanticSegmentationMatteTypes(),
                      matte ? output.availableSemanticSegmentationMatteTypes() : std::vector<std::string>{});
        }
        // Checked for dual photo, where constituent delivery goes on if supported, and for the
        // plain modes, where it must be off. Live Photo and depth are left out, so this test fixes
        // nothing about them here.
        if (c.mode == 8 || plain) {
            EXPECT_EQ(output.isVirtualDeviceConstituentPhotoDeliveryEnabled(),
                      c.mode == 8 && output.isVirtualDeviceConstituentPhotoDeliverySupported());
        }
        EXPECT_EQ(output.isProRAWEnabled(), plain && output.isProRAWSupported());
        const auto inputs = MainViewControllerPeer::session(*controller)->inputs();
        EXPECT_EQ(std::any_of(inputs.begin(), inputs.end(),
                              [](const auto& input) { return input->mediaType() == capture::MediaType::audio; }),
                  c.mode == 6);
        // The largest photos of the new camera's format.
        const auto& sizes = controller->videoDevice->activeFormat()->supportedMaxPhotoDimensions();
        EXPECT_EQ(output.maxPhotoDimensions(), sizes.back());
        // The sizes run from smallest to largest. The output is allowed the largest, back(), while
        // the resolution used for photos stays at the smallest, front(), as long as
        // maxResolutionEnabled is not set.
        EXPECT_EQ(MainViewControllerPeer::maxPhotoResolution(*controller), sizes.front());
        EXPECT_EQ(output.maxPhotoQualityPrioritization(), capture::PhotoQualityPrioritization::quality);
        EXPECT_THAT(refusedWrites(*controller), ::testing::IsEmpty());
    }
    // A stored prioritisation and the largest resolution asked for.
    settings()->set(foundation::Value(1), "PhotoQualityPriority");
    settings()->set(foundation::Value(true), "maxResolutionEnabled");
    // The two settings are written first because the switch is what applies them. The stored 1
    // becomes speed where an absent key gave quality, and the resolution for photos moves from the
    // first size to the last.
    switchTo(camera("back-telephoto"));
    EXPECT_EQ(output.maxPhotoQualityPrioritization(), capture::PhotoQualityPrioritization::speed);
    EXPECT_EQ(MainViewControllerPeer::maxPhotoResolution(*controller), controller->videoDevice->activeFormat()->supportedMaxPhotoDimensions().back());
}

TEST_F(CameraSwitchingTest, TheDepthPreviewSurvivesOnlyBetweenVirtualCamerasInDepthMode) {
    start();
    settings()->set(foundation::Value(7), "SettingsShootingModeNumber");
    controller->shootingModeModel().set(ShootingMode::depth, false);
    switchTo(camera("back-dual-wide"));
    ASSERT_EQ(controller->shutterButton->shootingModeNumber(), ShootingMode::depth);
    // The test keeps its own reference to the renderer, so it can compare it after the next switch
    // and still look at its view once the controller has let go of it.
    const auto renderer = MainViewControllerPeer::metalObject(*controller);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->filterType, MetalObject::depthBlurFilter);
    // Set up hidden under the switch's blur (the plain preview keeps drawing until the blur goes);
    // with no blur laid (no frame to blur yet) nothing would show it later, so it shows at once.
    EXPECT_EQ(renderer->metalView->isHidden(), MainViewControllerPeer::previewBlurLayer(*controller) != nullptr);
    EXPECT_NE(MainViewControllerPeer::depthDataOutput(*controller), nullptr);

    switchTo(camera("back-dual"));
    // The same object is expected, not just a renderer of the same kind: between two cameras that
    // both give depth it is reused, and its view stays in the hierarchy.
    EXPECT_EQ(MainViewControllerPeer::metalObject(*controller), renderer);
    EXPECT_NE(renderer->metalView->superview(), nullptr);

    // A camera without depth: the renderer and the depth output go.
    switchTo(camera("back-telephoto"));
    EXPECT_EQ(MainViewControllerPeer::metalObject(*controller), nullptr);
    EXPECT_EQ(renderer->metalView->superview(), nullptr);
    EXPECT_EQ(MainViewControllerPeer::depthDataOutput(*controller), nullptr);
    ASSERT_NE(controller->previewView->videoPreviewLayer()->connection(), nullptr);
    // With the renderer's view gone, the plain preview layer is what shows the picture, so its
    // connection has to be enabled or the screen would have no live image.
    EXPECT_TRUE(controller->previewView->videoPreviewLayer()->connection()->isEnabled());
    EXPECT_THAT(refusedWrites(*controller), ::testing::IsEmpty());
}

TEST_F(CameraSwitchingTest, TheUltraWideKeepsItsOwnFormatWhileTheBackCameraTakesRAW) {
    start();
    settings()->set(foundation::Value(4), "FileFormatNumberBackCamera");
    controller->fileFormatModel().set(FileFormat::raw);
    switchTo(camera("back-ultra-wide"));
    controller->fileFormatModel().set(FileFormat::jpg);
    // Leaving the ultra-wide: its JPG is kept apart, the back camera's RAW stays.
    controller->changeCamera(camera("back-wide"), capture::DevicePosition::back, 1.0);
    // Read before settle(), so the formats must be saved within changeCamera() itself, before any
    // queue has to be waited for. Saving them later could store the new camera's format under the
    // old camera's key. The back key keeps 4, RAW, and the ultra-wide key gets 0, JPG.
    EXPECT_EQ(settings()->intValue("FileFormatNumberBackCamera"), 4);
    EXPECT_EQ(settings()->intValue("FileFormatNumberUltraWideCamera"), 0);
    settle();
    // The second telephoto cannot take RAW either: with RAW as the current format it takes the
    // ultra-wide's format.
    controller->fileFormatModel().set(FileFormat::raw);
    // The wide camera at zoom 2.0 is the second telephoto. RAW is the format in use, the
    // ultra-wide's key holds 0, and so the result is JPG, although the same device at zoom 1.0
    // could keep RAW.
    switchTo(camera("back-wide"), 2.0);
    EXPECT_EQ(controller->fileFormatNumber(), FileFormat::jpg);
    EXPECT_THAT(refusedWrites(*controller), ::testing::IsEmpty());
}

TEST_F(CameraSwitchingTest, ARAWFormatWithoutAKeptUltraWideFormatBecomesHEIFOnlyWhereHEVCIsWritten) {
    struct Case {
        std::vector<std::string> codecs;
        FileFormat format;
    };
    // No ultra-wide format is stored in either case, so the replacement depends on the codecs
    // alone: with HEVC in the list it is HEIF, with JPEG alone it is JPG.
    for (const auto& c : {Case{{capture::codec_type::hevc, capture::codec_type::jpeg}, FileFormat::heif},
                          Case{{capture::codec_type::jpeg}, FileFormat::jpg}}) {
        SCOPED_TRACE(file_format::rawValue(c.format));
        start();
        // Has to come after start(), since the photo output belongs to the controller, and before
        // the switch, which is when the list is consulted. The format set next is RAW plus, number
        // 5, to cover the second RAW format besides the plain one.
        MainViewControllerPeer::photoOutput(*controller)->setSimulatedPhotoCodecTypes(c.codecs);
        settings()->set(foundation::Value(5), "FileFormatNumberBackCamera");
        controller->fileFormatModel().set(FileFormat::rawPlus);
        switchTo(camera("back-wide"), 2.0);
        EXPECT_EQ(controller->fileFormatNumber(), c.format);
        // Each case gets a new controller and harness, so the simulated codecs and the replaced
        // format do not carry over into the next one.
        TearDown();
        SetUp();
    }
}

TEST_F(CameraSwitchingTest, TheNewCamerasFormatIsSetOnTheMainQueueAndItsBadgeFollows) {
    start();
    settings()->set(foundation::Value(3), "FileFormatNumberFrontCamera");
    // The format's observers are views: each write must reach them on the main queue.
    std::vector<bool> toldOnMain;
    // Kept in a local so that it lasts through the switch. The vector it writes to is declared
    // before it and so is destroyed after it.
    const auto observation = controller->fileFormatModel().observe(
        [&](FileFormat, bool) { toldOnMain.push_back(dispatch::Queue::main()->isCurrent()); });
    switchTo(camera("front-wide"));
    EXPECT_EQ(controller->fileFormatNumber(), FileFormat::png);
    // Each(true) also passes for an empty list, so without this check the test would succeed if
    // the format had never been written.
    ASSERT_FALSE(toldOnMain.empty());
    EXPECT_THAT(toldOnMain, ::testing::Each(true));
    EXPECT_EQ(MainViewControllerPeer::leftNotchedIcon(*controller)->icon(), NotchButton::Icon(FileFormat::png));
    expectRunningOn(camera("front-wide"));
}

TEST_F(CameraSwitchingTest, ATorchLeftOnGoesOffWithItsCamera) {
    std::shared_ptr<capture::Device> wide;
    ASSERT_NO_FATAL_FAILURE(startWithTorchOn("back-wide", wide));
    // The torch belongs to the wide camera, which the session no longer uses after this. It has to
    // be turned off on the device being left, and the button must stop showing a torch that the
    // new camera has not lit.
    switchTo(camera("back-telephoto"));
    EXPECT_FALSE(wide->isTorchActive());
    EXPECT_EQ(MainViewControllerPeer::flashModeButton(*controller)->buttonType(), Type::flashModeButtonAutoOff);
    EXPECT_THAT(refusedWrites(*controller), ::testing::IsEmpty());
}

// A camera that will not be locked keeps its torch and its zoom; the switch goes on all the same,
// saying why, and the flash button is reset.
TEST_F(CameraSwitchingTest, ACameraThatWillNotLockKeepsItsTorchAndZoomButTheSwitchGoesOn) {
    std::shared_ptr<capture::Device> wide;
    ASSERT_NO_FATAL_FAILURE(startWithTorchOn("back-wide", wide));
    const auto telephoto = camera("back-telephoto");
    // Both cameras refuse the lock because the switch wants each for a different reason: the wide
    // one to put the torch out, the telephoto to set its zoom.
    wide->setLockFailure(capture::Error(capture::ErrorCode::unknown, "held elsewhere"));
    telephoto->setLockFailure(capture::Error(capture::ErrorCode::unknown, "held elsewhere"));
    std::vector<std::string> lines;
    const auto previous = foundation::setLogSink([&lines](foundation::LogLevel, const std::string& text) { lines.push_back(text); });
    // Zoom 2.0 is asked for so that a skipped write can be seen: the telephoto is still at 1.0
    // afterwards, where a request for 1.0 would have proved nothing.
    switchTo(telephoto, 2.0);
    // The former sink goes back right after the switch, since the temporary one writes to a local
    // vector. The lock failures are lifted here too, before the checks, so that the torch can be
    // turned off at the end.
    foundation::setLogSink(previous);
    wide->setLockFailure(std::nullopt);
    telephoto->setLockFailure(std::nullopt);

    EXPECT_TRUE(wide->isTorchActive());
    EXPECT_DOUBLE_EQ(telephoto->videoZoomFactor(), 1.0);
    const std::string refused = "Could not lock device for configuration: " +
                                capture::Error(capture::ErrorCode::unknown, "held elsewhere").description() + ".";
    // Two lines are expected, one for each camera that would not lock. Counting equal lines lets
    // other messages of the switch pass.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), refused), 2) << ::testing::PrintToString(lines);
    EXPECT_EQ(MainViewControllerPeer::flashModeButton(*controller)->buttonType(), Type::flashModeButtonAutoOff);
    // This also demands an empty list of refused writes: after a failed lock the write must be
    // left out, not tried anyway.
    expectRunningOn(telephoto);
    ASSERT_TRUE(wide->lockForConfiguration());
    wide->setTorchMode(capture::TorchMode::off);
    wide->unlockForConfiguration();
}

// After a switch the compass headings start again, so that the first heading comes through even
// within the heading filter of the last one.
TEST_F(CameraSwitchingTest, ASwitchStartsTheHeadingsAgain) {
    start();
    expectHeadingsStartAgainAfter(*controller, [&] { switchTo(camera("back-telephoto")); });
}

TEST_F(CameraSwitchingTest, LivePhotoTakesTheMicrophoneUnlessItIsRefused) {
    struct Case {
        capture::AuthorizationStatus microphone;
        bool input;
    };
    for (const auto& c : {Case{capture::AuthorizationStatus::authorized, true}, Case{capture::AuthorizationStatus::denied, false}}) {
        SCOPED_TRACE(static_cast<int>(c.microphone));
        start();
        // Set after start(), over the permission that SetUp() granted, so the status applies to
        // the switch and not to the first start of the camera.
        capture::Authorization::setAuthorizationStatus(capture::MediaType::audio, c.microphone);
        controller->shootingModeModel().set(ShootingMode::livePhoto, false);
        switchTo(camera("back-telephoto"));
        // The mode stays Live Photo even when the microphone is refused; what is missing is the
        // audio input, and the user is told by the warning.
        EXPECT_EQ(controller->shutterButton->shootingModeNumber(), ShootingMode::livePhoto);
        const auto inputs = MainViewControllerPeer::session(*controller)->inputs();
        const bool hasMicrophone = std::any_of(inputs.begin(), inputs.end(), [](const auto& input) {
            return input->mediaType() == capture::MediaType::audio;
        });
        EXPECT_EQ(hasMicrophone, c.input);
        // Refused: the warning a second later.
        EXPECT_EQ(controller->presentedViewController(), nullptr);
        dispatch::Clock::advance(1.0);
        EXPECT_EQ(controller->presentedViewController() != nullptr, !c.input);
        // Lets the presentation finish before the warning is dismissed; the advance after that
        // does the same for the dismissal. With access granted nothing is presented and both just
        // pass time.
        dispatch::Clock::advance(1.0);
        if (const auto warning = controller->presentedViewController()) warning->dismiss(false);
        dispatch::Clock::advance(1.0);
        EXPECT_EQ(controller->presentedViewController(), nullptr);
        // Leaving Live Photo takes the microphone away.
        controller->shootingModeModel().set(ShootingMode::singleShot, false);
        switchTo(camera("back-wide"));
        const auto after = MainViewControllerPeer::session(*controller)->inputs();
        EXPECT_TRUE(std::none_of(after.begin(), after.end(),
                                 [](const auto& input) { return input->mediaType() == capture::MediaType::audio; }));
        TearDown();
        SetUp();
    }
}

TEST_F(CameraSwitchingTest, TheInterfaceIsFrozenUntilTheSwitchIsDone) {
    start();
    // Put in place by hand so that there is a mode picker to watch: it is dimmed to 0.5 while the
    // switch runs and back at 1.0 afterwards.
    MainViewControllerPeer::shootingModeVC(*controller) = std::make_shared<ShootingModeVC>();
    // changeCamera() is called without settling, which holds the switch after its first step. That
    // step runs within the call, so the frozen state can be read right away.
    controller->changeCamera(camera("back-telephoto"), capture::DevicePosition::back, 1.0);
    // Between the preparation and the interface step.
    EXPECT_FALSE(controller->view()->isUserInteractionEnabled());
    EXPECT_FALSE(controller->previewContainerView->isUserInteractionEnabled());
    EXPECT_FALSE(MainViewControllerPeer::volumeSnapPossible(*controller));
    EXPECT_EQ(MainViewControllerPeer::shootingModeVC(*controller)->picker3()->alpha(), 0.5);
    settle();
    EXPECT_TRUE(controller->view()->isUserInteractionEnabled());
    EXPECT_EQ(MainViewControllerPeer::shootingModeVC(*controller)->picker3()->alpha(), 1.0);
}

// The open manual screen takes no report of the camera while the switch runs; afterwards it takes
// them again, and the strip's mode button shows the new camera's mode, whatever the strip showed.
// The keys of the aids and of the preset go at the start.
TEST_F(CameraSwitchingTest, TheOpenManualScreenWaitsOutTheSwitchAndTheStripShowsTheNewCamerasMode) {
    start();
    // Presses a control centre button and gives the manual screen 0.6 seconds of simulated time to
    // open. Without the wait the screen might not yet take reports and the check before the switch
    // would fail.
    const auto press = [this](const std::shared_ptr<ControlCenterButton>& button) {
        controller->controlCenterButtonPressed(button);
        dispatch::Clock::advance(0.6);
    };
    // The screen is fetched by a function and not stored as a pointer, because it is to be looked
    // up after open() has run. The exposure case opens nothing, as its screen is expected to be
    // there after start().
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<std::shared_ptr<ManualScreenVC>()> screen;
    };
    const Case cases[] = {
        {"exposure", [] {}, [this] { return std::static_pointer_cast<ManualScreenVC>(MainViewControllerPeer::exposureScreenVC(*controller)); }},
        {"ISO and duration", [&] { press(controller->exposureButton); },
         [this] { return std::static_pointer_cast<ManualScreenVC>(controller->isoDurationScreenVC); }},
        {"focus", [&] { press(MainViewControllerPeer::focusButton(*controller)); },
         [this] { return std::static_pointer_cast<ManualScreenVC>(controller->focusScreenVC); }},
        {"white balance", [&] { press(MainViewControllerPeer::whiteBalanceButton(*controller)); },
         [this] { return std::static_pointer_cast<ManualScreenVC>(MainViewControllerPeer::whiteBalanceScreenVC(*controller)); }},
    };
    // Taken in turn, starting with the telephoto because the session starts on the wide camera.
    // The four cases therefore go telephoto, wide, telephoto, wide, and each one is a real change
    // of camera.
    const char* cameras[] = {"back-telephoto", "back-wide"};
    int next = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        const auto screen = c.screen();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->canTakeStatusUpdates());
        const auto strip = controller->controlStripView;
        ASSERT_NE(strip, nullptr);
        const auto modeButton = strip->buttons().front();
        // A value the new camera will not have, so exposureAutoButton at the end can only come
        // from the button being updated. Without it a button that already showed automatic would
        // pass untouched.
        modeButton->buttonType = PreviewButtonType::expososureLockButton;
        for (const char* key : {"HighlightShadowAlertVisible", "FocusPeakingViewVisible", "WhiteBalancePresetNumber"})
            settings()->set(foundation::Value(1), key);

        const auto other = camera(cameras[next++ % 2]);
        // The two checks after this call come before settle(): the screen stops taking reports and
        // the three keys are gone as soon as changeCamera() returns, while the old camera may
        // still be sending values.
        controller->changeCamera(other, other->position(), 1.0);
        EXPECT_FALSE(screen->canTakeStatusUpdates());
        for (const char* key : {"HighlightShadowAlertVisible", "FocusPeakingViewVisible", "WhiteBalancePresetNumber"})
            EXPECT_FALSE(settings()->object(key)) << key;
        settle();
        dispatch::Clock::advance(0.6);
        EXPECT_EQ(controller->videoDevice, other);
        EXPECT_TRUE(screen->canTakeStatusUpdates());
        EXPECT_EQ(modeButton->buttonType, PreviewButtonType::exposureAutoButton) << "the new camera runs automatically";
    }
}

// An open gray card closes with the switch: it stops taking touches at once, its controls go out
// and the card closes with its overlay.
TEST_F(CameraSwitchingTest, AnOpenGrayCardClosesWithTheSwitch) {
    start();
    controller->controlCenterButtonPressed(MainViewControllerPeer::whiteBalanceButton(*controller));
    dispatch::Clock::advance(0.6);
    const auto screen = MainViewControllerPeer::whiteBalanceScreenVC(*controller);
    ASSERT_NE(screen, nullptr);
    screen->previewScreenButtonPressed(PreviewButtonType::whiteBalanceManualButton);
    dispatch::Clock::advance(1.0);
    // Held by the test so that its view can still be examined after the screen has dropped it.
    const auto grayCard = screen->manualWBVC();
    ASSERT_NE(grayCard, nullptr);
    ASSERT_NE(MainViewControllerPeer::mwbOverlayShapeLayer(*controller), nullptr);
    controller->changeCamera(camera("back-telephoto"), capture::DevicePosition::back, 1.0);
    // Checked before settling: touches are off and the closing has begun within the call itself,
    // so the user cannot work the card for a camera that is being replaced. The card and its
    // overlay disappear only after the clock has moved on.
    EXPECT_FALSE(grayCard->view()->isUserInteractionEnabled());
    EXPECT_TRUE(grayCard->isClosing());
    settle();
    dispatch::Clock::advance(1.0);
    EXPECT_EQ(screen->manualWBVC(), nullptr);
    EXPECT_EQ(grayCard->view()->superview(), nullptr);
    EXPECT_EQ(MainViewControllerPeer::mwbOverlayShapeLayer(*controller), nullptr);
}

// The new camera watches its scene for the flash mode in force, and a tap mark of the camera left
// is put away.
TEST_F(CameraSwitchingTest, TheNewCameraWatchesTheSceneForTheFlashModeAndTheTapMarkIsPutAway) {
    start();
    settings()->set(foundation::Value(1), "FlashMode");
    switchTo(camera("back-telephoto"));
    const auto monitoring = MainViewControllerPeer::photoOutput(*controller)->photoSettingsForSceneMonitoring();
    ASSERT_NE(monitoring, nullptr);
    // Compares with the flash mode in force on the controller, so the two cannot drift apart; the
    // last check of the test then pins the value itself to on after a second switch.
    EXPECT_EQ(monitoring->flashMode(), MainViewControllerPeer::flashMode(*controller));
    const auto mark = MainViewControllerPeer::tapFocusExposeShapeLayer(*controller);
    ASSERT_NE(mark, nullptr);
    // The mark is shown by hand, with no tap, so that hiding it can be seen as the work of the
    // switch. The tracking flag and the tracker below are set up the same way.
    mark->setHidden(false);
    // A subject followed on the camera left is let go.
    controller->isSubjectTracking = true;
    MainViewControllerPeer::subjectTracker(*controller) = std::make_shared<ObjectTracker>(
        vision::DetectedObjectObservation::withBoundingBox({0.4, 0.4, 0.2, 0.2}), nullptr, nullptr);
    switchTo(camera("back-wide"));
    EXPECT_TRUE(mark->isHidden());
    EXPECT_FALSE(controller->isSubjectTracking);
    EXPECT_EQ(MainViewControllerPeer::subjectTracker(*controller), nullptr);
    EXPECT_EQ(MainViewControllerPeer::photoOutput(*controller)->photoSettingsForSceneMonitoring()->flashMode(), capture::FlashMode::on);
}

// A switch stops the session, and its stop report blurs the preview on the main queue while the
// session queue is still replacing the camera: the blur reads the camera the switch sets.
TEST_F(CameraSwitchingTest, ThePreviewBlurMadeDuringASwitchReadsTheCameraSafely) {
    start();
    // A blur needs a camera frame to work from. Up to ten steps of 0.1 seconds, one second in all,
    // are given for the first frame, and the loop ends as soon as there is one.
    for (int frame = 0; frame < 10 && !controller->latestCameraBufferImage(); ++frame) {
        dispatch::Clock::advance(0.1);
        // The frame is turned into the kept image on its own queue, so the loop waits for that
        // queue before it looks again.
        MainViewControllerPeer::bufferFrameQueue(*controller)->wait();
    }
    ASSERT_NE(controller->latestCameraBufferImage(), nullptr);
    for (const char* name : {"front-wide", "back-wide"}) {
        SCOPED_TRACE(name);
        starts = 0;
        stops = 0;
        // Not followed by settle() at once, so the session queue can be replacing the camera while
        // this thread makes the blurs. Making several gives more chances for the two to overlap,
        // and each must yield a layer.
        controller->changeCamera(camera(name), camera(name)->position(), 1.0);
        // Blurs made while the switch runs.
        for (int blur = 0; blur < 4; ++blur) EXPECT_NE(controller->makePreviewBlurLayer(), nullptr);
        settle();
        expectRunningOn(camera(name));
    }
}

}  // namespace
}  // namespace camera_switching_tests
