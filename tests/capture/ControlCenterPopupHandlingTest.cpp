// The camera controller's side of the flash popup and the control-centre buttons: the rows it
// offers, what a chosen row stores, the torch and its level, the closing rules, and the control
// centre left usable when there is nothing to swap.
#include "support/CameraScreenHarness.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/Session.h"
#include "tests/support/MainViewControllerPeer.h"
#include "support/CameraStartup.h"

#include "camera_screen/CameraPicker.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/ControlCenterPopup.h"
#include "camera_screen/MaxResIndicator.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/PhotoSettings.h"
#include "settings/CameraProfilePC.h"
#include "settings/CameraProfileVC.h"
#include "platform/ui/Button.h"
#include "manual_screens/ControlStripButton.h"
#include "manual_screens/ControlStripView.h"
#include "manual_screens/ExposureScreenVC.h"
#include "manual_screens/FocusScreenVC.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/UserActivity.h"
#include "platform/layers/Animation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/TextLayer.h"
#include "platform/dispatch/Queue.h"
#include "preview/PreviewView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include <memory>
#include <utility>

namespace control_center_popup_handling_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::layoutProfile;
using testing_support::loadProfile;
using testing_support::startCamera;
using Type = ControlCenterButtonType;

class ControlCenterPopupHandlingTest : public ::testing::Test {
protected:
    void SetUp() override {
        capture::Authorization::reset();
        harness = std::make_unique<CameraScreenHarness>(loadProfile("phone-notched"));
        camera = std::make_shared<MainViewController>();
        window = startCamera(camera);
    }
    // The camera and its screen go before the cameras are reset, as a test's locals would.
    void TearDown() override {
        window.reset();
        camera.reset();
        harness.reset();
        capture::Device::resetAll();
    }

    void openFlashPopup() {
        camera->controlCenterButtonPressed(MainViewControllerPeer::flashModeButton(*camera));
        ASSERT_TRUE(MainViewControllerPeer::controlCenterPopup(*camera));
        dispatch::Clock::advance(0.6);
    }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<MainViewController> camera;
    std::shared_ptr<ui::Window> window;
};

TEST_F(ControlCenterPopupHandlingTest, TheFlashRowsStoreTheModeAndCloseThePopup) {
    struct Case {
        Type row;
        capture::FlashMode mode;
        std::optional<std::int64_t> stored;
        Type button;
    };
    for (const auto& c : {Case{Type::flashModeButtonOff, capture::FlashMode::off, 0, Type::flashModeButtonOff},
                          Case{Type::flashModeButtonOn, capture::FlashMode::on, 1, Type::flashModeButtonOn},
                          Case{Type::flashModeButtonAutoOff, capture::FlashMode::automatic, std::nullopt,
                               Type::flashModeButtonAutoOff}}) {
        SCOPED_TRACE(control_center_button_type::rawValue(c.row));
        openFlashPopup();
        EXPECT_EQ(MainViewControllerPeer::controlCenterPopup(*camera)->buttonTypeArray().size(), 4u) << "the camera has a torch";
        EXPECT_FALSE(MainViewControllerPeer::volumeSnapPossible(*camera)) << "no volume capture while the popup is up";
        camera->controlCenterPopupDidSelect(c.row, 1);
        EXPECT_EQ(MainViewControllerPeer::flashMode(*camera), c.mode);
        EXPECT_EQ(camera->settings->intValue("FlashMode"), c.stored);
        EXPECT_EQ(MainViewControllerPeer::flashModeButton(*camera)->buttonType(), c.button);
        // The photo output meters the scene with the same flash mode, set on the session queue.
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        ASSERT_TRUE(MainViewControllerPeer::photoOutput(*camera)->photoSettingsForSceneMonitoring());
        EXPECT_EQ(MainViewControllerPeer::photoOutput(*camera)->photoSettingsForSceneMonitoring()->flashMode(), c.mode);
        dispatch::Clock::advance(0.5);
        EXPECT_FALSE(MainViewControllerPeer::controlCenterPopup(*camera)) << "collapsed and gone";
        EXPECT_TRUE(MainViewControllerPeer::volumeSnapPossible(*camera));
    }
}

// The popup's rows are as tall as the quick-settings button is wide. A row of the flash popup that
// is no flash mode only refreshes the maximum-resolution badge; a row of another popup does not
// even that.
TEST_F(ControlCenterPopupHandlingTest, OtherRowsOnlyRefreshTheMaximumResolutionBadge) {
    openFlashPopup();
    const auto popup = MainViewControllerPeer::controlCenterPopup(*camera);
    const double buttonWidth = MainViewControllerPeer::quickSettingsButton(*camera)->bounds().size.width;
    ASSERT_GT(buttonWidth, 0);
    EXPECT_DOUBLE_EQ(popup->widthForComponent(*popup->mainPicker(), 0), buttonWidth);

    auto& badge = MainViewControllerPeer::maxResIndicator(*camera);
    if (!badge) badge = std::make_shared<MaxResIndicator>();
    MainViewControllerPeer::isUltraResolutionCapable(*camera) = true;
    camera->settings->set(foundation::Value(false), "maxResolutionEnabled");  // the badge reads hidden
    const auto mode = MainViewControllerPeer::flashMode(*camera);
    const auto stored = camera->settings->intValue("FlashMode");
    const auto buttonType = MainViewControllerPeer::flashModeButton(*camera)->buttonType();
    struct Case {
        Type row;
        int buttonID;
        double opacity;
    };
    for (const Case& c : {Case{Type::flashModeButtonAutoOn, 1, 0}, Case{Type::focusButtonAuto, 1, 0}, Case{Type::flashModeButtonOn, 3, 0.42},
                          Case{Type::flashModeButtonOn, 4, 0.42}}) {
        SCOPED_TRACE(c.buttonID);
        badge->layers::Layer::setOpacity(0.42);
        camera->controlCenterPopupDidSelect(c.row, c.buttonID);
        dispatch::Clock::advance(0.5);
        EXPECT_DOUBLE_EQ(badge->opacity(), c.opacity);
        EXPECT_EQ(MainViewControllerPeer::flashMode(*camera), mode);
        EXPECT_EQ(camera->settings->intValue("FlashMode"), stored);
        EXPECT_EQ(MainViewControllerPeer::flashModeButton(*camera)->buttonType(), buttonType);
        EXPECT_EQ(MainViewControllerPeer::controlCenterPopup(*camera), popup) << "left open";
    }
    camera->removeControlCenterPopup(false);
}

TEST_F(ControlCenterPopupHandlingTest, TheTorchBurnsAtTheChosenLevelWithTheFlashOff) {
    MainViewControllerPeer::flashMode(*camera) = capture::FlashMode::on;
    openFlashPopup();
    camera->controlCenterPopupDidSelect(Type::flashModeButtonTorch, 1);
    EXPECT_TRUE(MainViewControllerPeer::controlCenterPopup(*camera)) << "the torch row leaves the popup open";
    // The torch is written on the session queue, as every device write is.
    MainViewControllerPeer::sessionQueue(*camera)->wait();
    EXPECT_FLOAT_EQ(camera->videoDevice->torchLevel(), 1.0f);
    EXPECT_EQ(MainViewControllerPeer::flashModeButton(*camera)->buttonType(), Type::flashModeButtonTorch);

    MainViewControllerPeer::flashMode(*camera) = capture::FlashMode::on;
    camera->controlCenterPopupSetTorchLevel(0.3f);
    MainViewControllerPeer::sessionQueue(*camera)->wait();
    EXPECT_EQ(MainViewControllerPeer::flashMode(*camera), capture::FlashMode::off);
    EXPECT_EQ(MainViewControllerPeer::flashModeButton(*camera)->buttonType(), Type::flashModeButtonTorch);
    EXPECT_FLOAT_EQ(camera->videoDevice->torchLevel(), 0.3f);
    EXPECT_FLOAT_EQ(camera->controlCenterPopupGetTorchLevel(), 0.3f);

    // Any flash change puts the torch out and forgets its level.
    camera->updateFlashModeButton();
    MainViewControllerPeer::sessionQueue(*camera)->wait();
    EXPECT_FALSE(camera->videoDevice->isTorchActive());
    EXPECT_FLOAT_EQ(MainViewControllerPeer::controlCenterTorch(*camera).torchLevel, 1.0f);
    MainViewControllerPeer::controlCenterTorch(*camera).torchLevel = 0.7f;
    EXPECT_EQ(camera->controlCenterPopupGetTorchLevel(), 0) << "an inactive torch reads 0 whatever was kept";
}

// The flash popup opens on the row of the flash mode, or on the torch's row while the torch burns
// or the button shows it; a camera without a torch offers no torch row. A popup of another
// identifier changes nothing.
TEST_F(ControlCenterPopupHandlingTest, TheFlashPopupOpensOnTheRowOfTheFlashOrTheTorch) {
    struct Case {
        capture::FlashMode mode;
        bool torchShown;
        int row;
    };
    const std::vector<Type> rows{Type::flashModeButtonOff, Type::flashModeButtonAutoOff, Type::flashModeButtonOn,
                                 Type::flashModeButtonTorch};
    for (const auto& c : {Case{capture::FlashMode::off, false, 0}, Case{capture::FlashMode::automatic, false, 1},
                          Case{capture::FlashMode::on, false, 2}, Case{capture::FlashMode::off, true, 3}}) {
        SCOPED_TRACE(c.row);
        MainViewControllerPeer::flashMode(*camera) = c.mode;
        camera->updateFlashModeButton();
        if (c.torchShown) MainViewControllerPeer::flashModeButton(*camera)->setButtonType(Type::flashModeButtonTorch);
        openFlashPopup();
        const auto popup = MainViewControllerPeer::controlCenterPopup(*camera);
        EXPECT_EQ(popup->buttonTypeArray(), rows);
        EXPECT_EQ(popup->mainPicker()->selectedRowInComponent(0), c.row);
        camera->controlCenterPopupDidSelect(Type::flashModeButtonOn, 3);
        EXPECT_EQ(MainViewControllerPeer::flashMode(*camera), c.mode) << "not the flash popup's identifier";
        camera->removeControlCenterPopup(false);
    }
    camera->videoDevice = capture::Device::deviceWithUniqueID("front-wide");
    openFlashPopup();
    EXPECT_EQ(MainViewControllerPeer::controlCenterPopup(*camera)->buttonTypeArray(),
              std::vector<Type>(rows.begin(), rows.begin() + 3));
    camera->removeControlCenterPopup(false);

    // Without a camera there is no flash to choose: the button opens nothing and the control
    // centre stays usable.
    const auto device = std::exchange(camera->videoDevice, nullptr);
    camera->controlCenterButtonPressed(MainViewControllerPeer::flashModeButton(*camera));
    EXPECT_FALSE(MainViewControllerPeer::controlCenterPopup(*camera));
    EXPECT_TRUE(camera->controlCenterContainerView->isUserInteractionEnabled());
    EXPECT_TRUE(camera->controlCenterView->isUserInteractionEnabled());
    camera->videoDevice = device;
}

// What the popup asks of the camera: Bayer RAW only off the second telephoto's zoom, and the
// largest or smallest photo size of the active format.
TEST_F(ControlCenterPopupHandlingTest, TheCapabilitiesFollowTheZoomAndTheActiveFormat) {
    EXPECT_TRUE(camera->rawCapabilities().first);
    MainViewControllerPeer::nativeZoomFactor(*camera) = 2.0;
    EXPECT_FALSE(camera->rawCapabilities().first) << "the second telephoto takes no Bayer RAW";
    MainViewControllerPeer::nativeZoomFactor(*camera) = 1.0;

    const auto sizes = camera->videoDevice->activeFormat()->supportedMaxPhotoDimensions();
    ASSERT_GE(sizes.size(), 2u);
    camera->controlCenterPopupSetMaxResolution(true);
    ASSERT_TRUE(MainViewControllerPeer::maxPhotoResolution(*camera));
    EXPECT_EQ(*MainViewControllerPeer::maxPhotoResolution(*camera), sizes.back());
    camera->controlCenterPopupSetMaxResolution(false);
    ASSERT_TRUE(MainViewControllerPeer::maxPhotoResolution(*camera));
    EXPECT_EQ(*MainViewControllerPeer::maxPhotoResolution(*camera), sizes.front());
}

// A long press on a control-centre button (with its own screen open, where it opens no menu):
// the success tick, the camera's control back to automatic, a white pulse on the button, and for
// the manual controls the reset offered again as a voice shortcut.
TEST_F(ControlCenterPopupHandlingTest, ALongPressResetsWhatTheButtonControlsWithAPulse) {
    using State = std::function<void(capture::Device&)>;
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ControlCenterButton>()> button;
        ActivePreviewViewController screen;
        State manual;
        std::function<bool(const capture::Device&)> isReset;
        const char* action;
        const char* title;
    };
    const Case cases[] = {
        {"focus", [&] { return MainViewControllerPeer::focusButton(*camera); }, ActivePreviewViewController::focusVC,
         [](capture::Device& d) { d.setFocusModeLocked(0.2f); d.setVideoZoomFactor(3.0); },
         [](const capture::Device& d) {
             return d.focusMode() == capture::FocusMode::continuousAutoFocus && d.focusPointOfInterest() == gfx::Point{0.5, 0.5};
         },
         "resetFocus", "Reset Focus"},
        {"exposure", [&] { return camera->exposureButton; }, ActivePreviewViewController::exposureVC,
         [](capture::Device& d) { d.setExposureMode(capture::ExposureMode::locked); d.setExposureTargetBias(1.0f); },
         [](const capture::Device& d) {
             return d.exposureMode() == capture::ExposureMode::continuousAutoExposure && d.exposureTargetBias() == 0;
         },
         "resetExposure", "Reset Exposure"},
        {"white balance", [&] { return MainViewControllerPeer::whiteBalanceButton(*camera); }, ActivePreviewViewController::whiteBalanceVC,
         [](capture::Device& d) { d.setWhiteBalanceMode(capture::WhiteBalanceMode::locked); },
         [](const capture::Device& d) { return d.whiteBalanceMode() == capture::WhiteBalanceMode::continuousAutoWhiteBalance; },
         "resetWhiteBalance", "Reset White Balance"},
    };
    const auto pulses = [&] {
        int count = 0;
        for (const auto& layer : camera->view()->layer()->sublayers())
            if (layer->animationForKey("PulseAnimation")) ++count;
        return count;
    };
    auto& device = *camera->videoDevice;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camera->activePreviewVC = c.screen;
        ASSERT_TRUE(device.lockForConfiguration());
        c.manual(device);
        device.unlockForConfiguration();
        ui::FeedbackLog::shared().clear();
        ui::UserActivity::resetDonations();
        const int before = pulses();
        camera->controlCenterButtonLongPressed(c.button());
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        dispatch::Clock::advance(0.05);
        EXPECT_TRUE(c.isReset(device));
        EXPECT_THAT(ui::FeedbackLog::shared().descriptions(), ::testing::Contains("notification success"));
        EXPECT_EQ(pulses(), before + 1);
        for (const auto& layer : camera->view()->layer()->sublayers()) {
            if (const auto pulse = layer->animationForKey("PulseAnimation")) {
                EXPECT_EQ(pulse->preferredFrameRateRange, (layers::FrameRateRange{80, 120, 120})) << "a quick spread asks for high rates";
            }
        }
        const auto donated = ui::UserActivity::current();
        ASSERT_TRUE(donated);
        EXPECT_EQ(donated->activityType, std::string("com.zulk.orvela.") + c.action);
        EXPECT_EQ(donated->title, c.title);
        dispatch::Clock::advance(1.0);
        EXPECT_EQ(pulses(), 0) << "the pulse's layer goes when it ends";
    }
    EXPECT_DOUBLE_EQ(device.videoZoomFactor(), 1.0) << "the focus reset ramps the zoom back";

    // The flash: automatic again, its setting gone; nothing is donated.
    MainViewControllerPeer::flashMode(*camera) = capture::FlashMode::on;
    camera->settings->set(foundation::Value(1), "FlashMode");
    ui::UserActivity::resetDonations();
    camera->controlCenterButtonLongPressed(MainViewControllerPeer::flashModeButton(*camera));
    EXPECT_EQ(MainViewControllerPeer::flashMode(*camera), capture::FlashMode::automatic);
    EXPECT_EQ(MainViewControllerPeer::flashModeButton(*camera)->buttonType(), Type::flashModeButtonAutoOff);
    EXPECT_FALSE(camera->settings->object("FlashMode").has_value());
    EXPECT_EQ(pulses(), 1);
    EXPECT_FALSE(ui::UserActivity::current());
}

// The camera-profile sheet turns the lens picker to the camera of the page it shows; the camera
// itself stays as it was until the user picks.
TEST_F(ControlCenterPopupHandlingTest, TheProfileSheetTurnsTheLensPickerWithoutSwitchingTheCamera) {
    const auto picker = camera->cameraPicker;
    ASSERT_NE(picker, nullptr);
    const auto device = camera->videoDevice;
    const auto rows = picker->buttonTypeArray();
    const auto selectedType = [&] { return rows.at(picker->cameraPicker()->selectedRowInComponent(0)); };
    const struct {
        const capture::DeviceType& type;
        capture::DevicePosition position;
        Type row;
    } pages[] = {
        {capture::DeviceType::builtInUltraWideCamera(), capture::DevicePosition::back, Type::cameraChangeButtonUltraWideSmall},
        {capture::DeviceType::builtInTrueDepthCamera(), capture::DevicePosition::front, Type::cameraChangeButtonFront},
        {capture::DeviceType::builtInTelephotoCamera(), capture::DevicePosition::back, Type::cameraChangeButtonTeleSmall},
        {capture::DeviceType::builtInWideAngleCamera(), capture::DevicePosition::back, Type::cameraChangeButtonWideSmall},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.type.rawValue());
        ASSERT_NE(std::find(rows.begin(), rows.end(), page.row), rows.end());
        camera->selectCameraInPicker(page.type.rawValue(), page.position);
        dispatch::Clock::advance(0.5);
        EXPECT_EQ(picker->buttonTypeArray(), rows);
        EXPECT_EQ(selectedType(), page.row);
        EXPECT_EQ(camera->videoDevice, device);
    }
}

TEST_F(ControlCenterPopupHandlingTest, ARefusedTorchLevelStillUnlocksTheCamera) {
    camera->setTorch(0);  // a level the camera refuses
    MainViewControllerPeer::sessionQueue(*camera)->wait();
    EXPECT_FALSE(camera->videoDevice->isLockedForConfiguration());
    EXPECT_FALSE(camera->videoDevice->isTorchActive());
}

TEST_F(ControlCenterPopupHandlingTest, TheCameraInformationPanelKeepsThePopupUntilItClosesItself) {
    openFlashPopup();
    MainViewControllerPeer::controlCenterPopup(*camera)->showCameraInfo();
    camera->removeControlCenterPopup(true);
    camera->removeControlCenterPopup(false);
    dispatch::Clock::advance(0.5);
    ASSERT_TRUE(MainViewControllerPeer::controlCenterPopup(*camera)) << "removal requests are ignored meanwhile";

    // The panel's own closing removes the popup at once; the volume buttons capture again.
    MainViewControllerPeer::controlCenterPopup(*camera)->markCameraInfoClosed();
    camera->removeControlCenterPopup(false);
    EXPECT_FALSE(MainViewControllerPeer::controlCenterPopup(*camera));
    EXPECT_TRUE(MainViewControllerPeer::volumeSnapPossible(*camera));
    EXPECT_TRUE(camera->controlCenterView->isUserInteractionEnabled());
}

// Once the camera-information panel has arrived, showing the camera profiles is offered as a
// voice shortcut, found by its title and by its keywords.
TEST_F(ControlCenterPopupHandlingTest, TheArrivedCameraInformationPanelOffersTheCameraProfilesShortcut) {
    ui::UserActivity::resetDonations();
    openFlashPopup();
    MainViewControllerPeer::controlCenterPopup(*camera)->showCameraInfo();
    EXPECT_FALSE(ui::UserActivity::current()) << "nothing before the panel has arrived";
    dispatch::Clock::advance(1.0);
    const auto donated = ui::UserActivity::current();
    ASSERT_TRUE(donated);
    EXPECT_EQ(donated->activityType, "com.zulk.orvela.showCameraProfiles");
    EXPECT_EQ(donated->title, "Camera Profiles");
    EXPECT_EQ(donated->keywords,
              (std::vector<std::string>{"cameras", "camera profiles", "aperture", "focal", "macro"}));
    EXPECT_TRUE(donated->isEligibleForSearch);
    EXPECT_TRUE(donated->isEligibleForPrediction);
    // It is the popup's activity; the camera view keeps its own.
    const auto popup = MainViewControllerPeer::controlCenterPopup(*camera);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->view()->userActivity(), donated);
    const auto& cameraActivity = camera->view()->userActivity();
    EXPECT_TRUE(!cameraActivity || cameraActivity->activityType != donated->activityType);
}

// Going to the background takes the popup away at once, even with the camera-information panel
// up, which otherwise keeps it until the panel closes itself.
TEST_F(ControlCenterPopupHandlingTest, TheBackgroundRemovesThePopupEvenWithTheCameraInformationUp) {
    openFlashPopup();
    const auto popup = MainViewControllerPeer::controlCenterPopup(*camera);
    popup->showCameraInfo();
    ASSERT_TRUE(popup->isCameraInfoVisible());
    camera->applicationDidEnterBackground();
    EXPECT_FALSE(popup->isCameraInfoVisible());
    EXPECT_FALSE(MainViewControllerPeer::controlCenterPopup(*camera));
    EXPECT_TRUE(camera->controlCenterView->isUserInteractionEnabled());
}

// The camera-information panel lifts the preview and its overlays by the top inset and two
// points and hides them with the control centre; lowered, all comes back as it was.
TEST_F(ControlCenterPopupHandlingTest, TheCameraInformationLiftsThePreviewByTheTopInsetAndTwo) {
    const double top = MainViewControllerPeer::topSafeArea(*camera);
    ASSERT_GT(top, 0);
    camera->setPreviewRaisedForCameraInformation(true);
    const auto lifted = gfx::AffineTransform::translation(0, -(top + 2));
    EXPECT_EQ(camera->previewView->transform(), lifted);
    EXPECT_EQ(camera->previewContainerView->transform(), lifted);
    EXPECT_DOUBLE_EQ(camera->previewContainerView->alpha(), 0);
    EXPECT_DOUBLE_EQ(camera->controlCenterView->alpha(), 0);
    camera->setPreviewRaisedForCameraInformation(false);
    EXPECT_EQ(camera->previewView->transform(), gfx::AffineTransform::identity());
    EXPECT_EQ(camera->previewContainerView->transform(), gfx::AffineTransform::identity());
    EXPECT_DOUBLE_EQ(camera->previewContainerView->alpha(), 1);
    EXPECT_DOUBLE_EQ(camera->controlCenterView->alpha(), 1);
}

// A long press on the quick-settings button leaves a multi-lens camera for the back wide-angle one
// at no zoom; on a single camera it takes a microphone still in the session out under a blur.
TEST_F(ControlCenterPopupHandlingTest, TheQuickSettingsResetLeavesAMultiLensCameraAndDropsALeftMicrophone) {
    const auto settle = [&] {
        for (int i = 0; i < 4; ++i) {
            MainViewControllerPeer::sessionQueue(*camera)->wait();
            dispatch::Clock::advance(0.5);
        }
    };
    camera->changeCamera(capture::Device::deviceWithUniqueID("back-triple"), capture::DevicePosition::back, 2.0);
    settle();
    ASSERT_TRUE(camera->videoDevice->isVirtualDevice());
    camera->controlCenterButtonLongPressed(MainViewControllerPeer::quickSettingsButton(*camera));
    settle();
    EXPECT_EQ(camera->videoDevice->uniqueID(), "back-wide");
    EXPECT_DOUBLE_EQ(camera->videoDevice->videoZoomFactor(), 1.0);
    EXPECT_TRUE(camera->view()->isUserInteractionEnabled());

    const auto session = MainViewControllerPeer::session(*camera);
    const auto hasMicrophone = [&] {
        for (const auto& input : session->inputs()) {
            const auto device = std::dynamic_pointer_cast<capture::DeviceInput>(input);
            if (device && device->device()->deviceType() == capture::DeviceType::builtInMicrophone()) return true;
        }
        return false;
    };
    const auto microphone = capture::DeviceInput::make(capture::Device::defaultDevice(capture::MediaType::audio));
    ASSERT_TRUE(microphone);
    session->beginConfiguration();
    ASSERT_TRUE(session->addInput(microphone));
    session->commitConfiguration();
    ASSERT_TRUE(hasMicrophone());
    camera->controlCenterButtonLongPressed(MainViewControllerPeer::quickSettingsButton(*camera));
    MainViewControllerPeer::sessionQueue(*camera)->wait();
    dispatch::Clock::advance(0);
    EXPECT_NE(MainViewControllerPeer::previewBlurLayer(*camera), nullptr) << "the reconfiguration happens under a blur";
    settle();
    EXPECT_FALSE(hasMicrophone());
    EXPECT_TRUE(session->isRunning());
    EXPECT_EQ(MainViewControllerPeer::previewBlurLayer(*camera), nullptr);
    EXPECT_EQ(camera->videoDevice->uniqueID(), "back-wide");
}

TEST_F(ControlCenterPopupHandlingTest, AManualButtonWithNoScreenUpLeavesTheControlCentreUsable) {
    for (const auto screen : {ActivePreviewViewController::none, ActivePreviewViewController::cameraPermissionsDenied}) {
        camera->activePreviewVC = screen;
        camera->controlCenterButtonPressed(MainViewControllerPeer::focusButton(*camera));
        dispatch::Clock::advance(0.5);
        EXPECT_TRUE(camera->controlCenterContainerView->isUserInteractionEnabled());
        EXPECT_EQ(camera->activePreviewVC, screen);
    }
}

TEST_F(ControlCenterPopupHandlingTest, TheManualButtonsSwapTheScreenAfterAFifthOfASecond) {
    ASSERT_EQ(camera->activePreviewVC, ActivePreviewViewController::defaultVC);
    camera->controlCenterButtonPressed(camera->exposureButton);
    EXPECT_FALSE(camera->controlCenterContainerView->isUserInteractionEnabled());
    dispatch::Clock::advance(0.25);
    EXPECT_EQ(camera->activePreviewVC, ActivePreviewViewController::exposureVC) << "the ISO-and-duration screen";
    // Made for the camera's own notch, with the camera as its delegate and its parent.
    ASSERT_TRUE(camera->isoDurationScreenVC);
    EXPECT_EQ(camera->isoDurationScreenVC->isNotchPhone(), camera->isNotchedPhone);
    EXPECT_TRUE(camera->isoDurationScreenVC->isNotchPhone());
    EXPECT_EQ(camera->isoDurationScreenVC->delegate().lock().get(), static_cast<IsoDurationScreenVCDelegate*>(camera.get()));
    EXPECT_EQ(camera->isoDurationScreenVC->parent(), camera);
    EXPECT_TRUE(camera->controlCenterContainerView->isUserInteractionEnabled());
    EXPECT_TRUE(camera->controlStripView) << "notched phone: the strip comes with the screen";
    camera->controlCenterButtonPressed(camera->exposureButton);
    dispatch::Clock::advance(0.25);
    EXPECT_EQ(camera->activePreviewVC, ActivePreviewViewController::defaultVC) << "its own button goes back";
    EXPECT_FALSE(camera->exposureButton->isSelected());
}

// Each manual-control button opens its screen, and pressed again goes back to the exposure-bias
// screen: the old screen stays while it animates out and is taken away 0.2 s after the press,
// the new one fills the preview's container with the controller as its delegate, the notched
// phone's strip serves it, and only the open screen's button is marked.
// On a notched phone the strip carries the focus screen's mode button: the camera's focus mode,
// locked or automatic, re-types it while the focus screen is open.
TEST_F(ControlCenterPopupHandlingTest, OnANotchedPhoneTheCamerasFocusModeRetypesTheStripsModeButton) {
    camera->controlCenterButtonPressed(MainViewControllerPeer::focusButton(*camera));
    dispatch::Clock::advance(1);
    ASSERT_TRUE(camera->focusScreenVC);
    ASSERT_TRUE(camera->controlStripView);
    ASSERT_EQ(camera->controlStripView->activePreviewView, ActivePreviewViewController::focusVC);
    const auto setFocus = [&](capture::FocusMode mode) {
        const auto device = camera->videoDevice;
        ASSERT_TRUE(device->lockForConfiguration());
        device->setFocusMode(mode);
        device->unlockForConfiguration();
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        dispatch::Clock::advance(0.5);
    };
    setFocus(capture::FocusMode::locked);
    EXPECT_EQ(camera->controlStripView->buttons().front()->buttonType, PreviewButtonType::expososureLockButton);
    setFocus(capture::FocusMode::continuousAutoFocus);
    EXPECT_EQ(camera->controlStripView->buttons().front()->buttonType, PreviewButtonType::exposureAutoButton);
}

TEST_F(ControlCenterPopupHandlingTest, EachManualButtonOpensItsScreenAndAgainGoesBackToTheExposureBiasScreen) {
    using Screen = ActivePreviewViewController;
    const auto focus = MainViewControllerPeer::focusButton(*camera);
    const auto whiteBalance = MainViewControllerPeer::whiteBalanceButton(*camera);
    const auto exposure = camera->exposureButton;
    const struct {
        const char* name;
        std::shared_ptr<ControlCenterButton> pressed;
        Screen opens;
    } steps[] = {
        {"focus", focus, Screen::focusVC},
        {"focus again", focus, Screen::defaultVC},
        {"white balance", whiteBalance, Screen::whiteBalanceVC},
        {"exposure over white balance", exposure, Screen::exposureVC},
        {"exposure again", exposure, Screen::defaultVC},
        {"white balance", whiteBalance, Screen::whiteBalanceVC},
        {"white balance again", whiteBalance, Screen::defaultVC},
    };
    ASSERT_EQ(camera->activePreviewVC, Screen::defaultVC);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const auto old = camera->activePreviewScreenView();
        ASSERT_TRUE(old);
        camera->controlCenterButtonPressed(step.pressed);
        dispatch::Clock::advance(0.1);
        EXPECT_EQ(old->superview(), camera->previewContainerView) << "still there while it animates out";
        dispatch::Clock::advance(0.15);
        EXPECT_EQ(old->superview(), nullptr);
        EXPECT_EQ(camera->activePreviewVC, step.opens);
        const auto shown = camera->activePreviewScreenView();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->superview(), camera->previewContainerView);
        EXPECT_EQ(shown->frame(), camera->previewContainerView->bounds());
        EXPECT_EQ(static_cast<bool>(camera->focusScreenVC), step.opens == Screen::focusVC);
        EXPECT_EQ(static_cast<bool>(camera->isoDurationScreenVC), step.opens == Screen::exposureVC);
        EXPECT_EQ(static_cast<bool>(MainViewControllerPeer::whiteBalanceScreenVC(*camera)), step.opens == Screen::whiteBalanceVC);
        EXPECT_EQ(static_cast<bool>(MainViewControllerPeer::exposureScreenVC(*camera)), step.opens == Screen::defaultVC);
        ASSERT_TRUE(camera->controlStripView);
        EXPECT_EQ(camera->controlStripView->activePreviewView, step.opens);
        // A full-width strip 56 points high, just above the control centre and just under it in
        // the view tree.
        const auto stripView = camera->controlStripView->view();
        const auto container = camera->controlCenterContainerView;
        EXPECT_EQ(stripView->frame(),
                  (gfx::Rect{0, container->frame().minY() - 56, camera->view()->bounds().width(), 56}));
        const auto& views = camera->view()->subviews();
        const auto at = std::find(views.begin(), views.end(), stripView);
        ASSERT_NE(at, views.end());
        ASSERT_NE(at + 1, views.end());
        EXPECT_EQ(*(at + 1), container);
        // Over the exposure-bias screen the strip reads the camera's ISO from the start.
        if (step.opens == Screen::defaultVC) {
            const auto values = camera->controlStripView->buttons().back();
            ASSERT_TRUE(values->label1 && values->label1->attributedString());
            EXPECT_EQ(values->label1->attributedString()->string(),
                      std::to_string(static_cast<int>(std::lround(camera->videoDevice->ISO()))));
        }
        EXPECT_EQ(focus->isSelected(), step.opens == Screen::focusVC);
        EXPECT_EQ(exposure->isSelected(), step.opens == Screen::exposureVC);
        EXPECT_EQ(whiteBalance->isSelected(), step.opens == Screen::whiteBalanceVC);
        EXPECT_TRUE(camera->controlCenterContainerView->isUserInteractionEnabled());
        dispatch::Clock::advance(1.0);
    }
}

}  // namespace

namespace {

TEST(CameraInfoOnATablet, ADragDownThatDismissesThePanelBringsTheControlCentreAndTheManualScreenBack) {
    capture::Authorization::reset();
    CameraScreenHarness harness(layoutProfile("tablet"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    camera->showControlCenterPopup(camera->cameraPicker->buttonTypeArray(), camera->cameraPicker->cameraPicker()->selectedRowInComponent(0), false, 6, {0, 0});
    dispatch::Clock::advance(1);
    const auto popup = MainViewControllerPeer::controlCenterPopup(*camera);
    ASSERT_TRUE(popup && popup->isCameraInfoVisible());
    const auto screen = camera->activePreviewScreenView();
    ASSERT_TRUE(screen);
    EXPECT_LT(camera->controlCenterView->alpha(), 0.01) << "the panel hides the control centre on a tablet";

    // A flick down dismisses the panel.
    const double resting = popup->cameraInfoBlurView()->center().y;
    popup->dismissCameraInfo(resting, 1500);
    dispatch::Clock::advance(1);
    EXPECT_FALSE(MainViewControllerPeer::controlCenterPopup(*camera));
    EXPECT_EQ(camera->controlCenterView->alpha(), 1);
    EXPECT_EQ(screen->alpha(), 1);
    EXPECT_TRUE(MainViewControllerPeer::volumeSnapPossible(*camera));
    capture::Device::resetAll();
}

// Leaving for the background takes the popup away at once; on a tablet the camera-information
// panel first gives back the control centre and the manual screen it hid.
TEST(CameraInfoOnATablet, LeavingForTheBackgroundClosesThePanelAndGivesTheControlCentreBack) {
    capture::Authorization::reset();
    CameraScreenHarness harness(layoutProfile("tablet"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    camera->showControlCenterPopup(camera->cameraPicker->buttonTypeArray(), camera->cameraPicker->cameraPicker()->selectedRowInComponent(0), false, 6, {0, 0});
    dispatch::Clock::advance(1);
    const auto popup = MainViewControllerPeer::controlCenterPopup(*camera);
    ASSERT_TRUE(popup && popup->isCameraInfoVisible());
    const auto screen = camera->activePreviewScreenView();
    ASSERT_TRUE(screen);
    ASSERT_LT(camera->controlCenterView->alpha(), 0.01);
    const auto pager = popup->cameraInfoPC();
    const auto blur = popup->cameraInfoBlurView();
    ASSERT_TRUE(pager && blur && blur->superview());

    camera->applicationDidEnterBackground();
    EXPECT_FALSE(MainViewControllerPeer::controlCenterPopup(*camera)) << "removed without animation";
    EXPECT_FALSE(popup->isCameraInfoVisible());
    // The information pager and its blur are detached from the popup.
    EXPECT_FALSE(popup->cameraInfoPC());
    EXPECT_FALSE(pager->parent());
    EXPECT_FALSE(blur->superview());
    EXPECT_EQ(camera->controlCenterView->alpha(), 1);
    EXPECT_EQ(screen->alpha(), 1);
    capture::Device::resetAll();
}

}  // namespace
// Opening the camera information makes the profile pager: a child of the popup, its view the
// panel's size at the panel's origin, its first page sized to the panel and told the camera's
// RAW badges; the pager's close button closes the camera information.
TEST_F(ControlCenterPopupHandlingTest, TheCameraInformationMakesItsPagerWithTheFirstPagesBadges) {
    openFlashPopup();
    const auto popup = MainViewControllerPeer::controlCenterPopup(*camera);
    popup->showCameraInfo();
    const auto pager = std::dynamic_pointer_cast<CameraProfilePC>(popup->cameraInfoPC());
    ASSERT_TRUE(pager);
    EXPECT_EQ(pager->parent(), popup);
    const auto frame = ControlCenterPopup::cameraInfoFrame(popup->view()->bounds(), true);
    EXPECT_EQ(pager->view()->frame(), (gfx::Rect{0, 0, frame.size.width, frame.size.height}));
    const auto page = pager->currentPage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->selfBounds());
    EXPECT_EQ(page->selfBounds()->size, frame.size) << "fitted to the pager as it appears";
    const auto [raw, proRAW] = camera->rawCapabilities();
    EXPECT_EQ(page->isRAWAvailable(), raw);
    EXPECT_EQ(page->isProRAWAvailable(), proRAW);
    dispatch::Clock::advance(1);
    pager->closeButton()->sendActions(ui::ControlEvent::touchUpInside);
    dispatch::Clock::advance(1);
    EXPECT_FALSE(popup->isCameraInfoVisible());
}

}  // namespace control_center_popup_handling_tests
