// The camera screen completed from the stored settings and the chosen camera: the first screen over
// the preview, the file-format badge, the shooting mode and the flash.
#include "support/CameraScreenHarness.h"
#include "tests/support/MainViewControllerPeer.h"
#include "support/CameraStartup.h"
#include "support/CaptureRequestFixture.h"

#include "camera_screen/CameraPicker.h"
#include "camera_screen/FileFormatModel.h"
#include "camera_screen/CameraRollButton.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/NotchButton.h"
#include "camera_screen/ShutterButton.h"
#include "manual_screens/ControlStripButton.h"
#include "manual_screens/ControlStripView.h"
#include "manual_screens/DurationText.h"
#include "manual_screens/ExposureScreenVC.h"
#include "platform/layers/TextLayer.h"
#include "preview/PreviewView.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/PhotoSettings.h"
#include "platform/dispatch/Queue.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/watch/Session.h"
#include "camera_screen/MaxResIndicator.h"
#include "camera_screen/QuickSettingsDrawer.h"
#include "capture/VolumeCapture.h"
#include "platform/capture/VolumeView.h"
#include "capture/FrameDelivery.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/imaging/ColorSpace.h"
#include "platform/imaging/Context.h"
#include "platform/foundation/Value.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

namespace view_setup_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;
using testing_support::startCamera;

// Starts the whole camera screen on a simulated phone and checks what the set-up made of the
// stored settings and the phone's cameras. The tests share one order: a CameraScreenHarness is
// built from a named profile, settings are written to the standard user defaults, then a
// MainViewController is created and handed to startCamera, which runs the set-up. Settings
// therefore have to be in place before startCamera. Results are read from the controller's own
// members or, where those are not reachable, through MainViewControllerPeer. The fixture clears
// the static authorization and device state around each test.
class ViewSetupTest : public ::testing::Test {
protected:
    void SetUp() override { capture::Authorization::reset(); }
    void TearDown() override { capture::Device::resetAll(); }
};

// Stores nothing itself, so the expectations describe the set-up's defaults on a notched profile:
// the exposure screen over the preview, the single-shot badge at the right of the notch and a
// working quick-settings drag.
TEST_F(ViewSetupTest, ANotchedPhoneWithNoSettingsOpensOnTheExposureScreen) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);

    EXPECT_EQ(camera->activePreviewVC, ActivePreviewViewController::defaultVC);
    ASSERT_NE(MainViewControllerPeer::exposureScreenVC(*camera), nullptr);
    EXPECT_TRUE(MainViewControllerPeer::exposureScreenVC(*camera)->isNotchPhone());
    // The screen has to sit in the preview container, and activePreviewScreenView has to lead to
    // that same view; a screen that was created but never attached would fail here.
    EXPECT_EQ(MainViewControllerPeer::exposureScreenVC(*camera)->view()->superview(), camera->previewContainerView);
    EXPECT_EQ(camera->activePreviewScreenView(), MainViewControllerPeer::exposureScreenVC(*camera)->view());
    ASSERT_NE(MainViewControllerPeer::rightNotchedIcon(*camera), nullptr);
    EXPECT_EQ(MainViewControllerPeer::rightNotchedIcon(*camera)->icon(), NotchButton::Icon(ShootingMode::singleShot));
    EXPECT_NE(MainViewControllerPeer::quickSettingsDrawer(*camera).quickSettingsPanGesture, nullptr);

    // The strip over the control centre belongs to the exposure screen and reads the camera's ISO
    // and duration from the start.
    const auto strip = camera->controlStripView;
    // The strip is dereferenced from here on, so a missing one ends the test instead of crashing
    // it.
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->activePreviewView, ActivePreviewViewController::defaultVC);
    // The last button of the strip carries the two live values: ISO in label1 and exposure
    // duration in label2.
    const auto values = strip->buttons().back();
    // Both the label and its text may be null, and each is dereferenced below, so the two are
    // checked together.
    ASSERT_TRUE(values->label1 && values->label1->attributedString());
    ASSERT_TRUE(values->label2 && values->label2->attributedString());
    const auto device = camera->videoDevice;
    // The strip shows the ISO rounded to the nearest whole number: a device at 49.6 would read
    // "50".
    EXPECT_EQ(values->label1->attributedString()->string(), std::to_string(std::lround(device->ISO())));
    // The expected text comes from the strip's own formatter and the locale's separator, so the
    // check holds in any locale. It proves that the device's duration is the one shown, not how a
    // duration is written.
    EXPECT_EQ(values->label2->attributedString()->string(),
              ControlStripView::formattedDuration(device->exposureDuration().seconds(), DurationText::localeSeparator()));
}

TEST_F(ViewSetupTest, TheQuickSettingsBadgeShowsTheStoredFileFormat) {
    // The simulated output encodes HEVC, so JPG shows as the JPEG badge (8000) beside HEIF (800).
    // A stored number that names no format is JPG, and shows as JPG.
    const struct {
        // The raw number as it lies in the user defaults, before it is turned into a FileFormat.
        int stored;
        FileFormat format;
        // The raw value of the button type. It is no simple sum of the stored number: 3 gives 803
        // and 5 gives 805, but 6 gives 800 and 0 gives 8000, so each row spells it out.
        int badge;
    } cases[] = {{6, FileFormat::heif, 800},
                 {3, FileFormat::png, 803},
                 {0, FileFormat::jpg, 8000},
                 {5, FileFormat::rawPlus, 805},
                 {42, FileFormat::jpg, 8000}};
    // The format is taken up during the start, so each row needs a new phone and a new controller;
    // changing the setting under a running camera would test something else.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        CameraScreenHarness harness(loadProfile("phone-classic"));
        defaults::UserDefaults::standard()->set(c.stored, "FileFormatNumberBackCamera");
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        EXPECT_EQ(camera->fileFormatNumber(), c.format);
        // For the row with 42 the format falls back to JPG, and the button must then show 8000,
        // just as it does for a stored 0.
        EXPECT_EQ(control_center_button_type::rawValue(MainViewControllerPeer::quickSettingsButton(*camera)->buttonType()), c.badge);
    }
}

// Without a stored format a phone without a notch keeps its quick-settings button as it was built.
TEST_F(ViewSetupTest, WithoutAStoredFormatTheQuickSettingsButtonStaysAsBuilt) {
    CameraScreenHarness harness(loadProfile("phone-classic"));
    // Removing the key is different from storing 0: a stored 0 is a JPG choice and would turn the
    // button into the 8000 badge.
    defaults::UserDefaults::standard()->removeObject("FileFormatNumberBackCamera");
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    EXPECT_EQ(MainViewControllerPeer::quickSettingsButton(*camera)->buttonType(), ControlCenterButtonType::quickSettings);
}

// The set-up's console lines: its own name, then on systems that list them what the chosen
// camera's format offers: its further zoom factors and its largest photo sizes.
TEST_F(ViewSetupTest, TheSetUpWritesItsConsoleLines) {
    // formatLines tells whether the profile's system is expected to list the zoom factors and
    // photo sizes; the second row makes sure that the lines are absent where it does not.
    const struct {
        const char* profile;
        bool formatLines;
    } cases[] = {{"phone-notched", true}, {"phone-classic", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        CameraScreenHarness harness(loadProfile(c.profile));
        const auto camera = std::make_shared<MainViewController>();
        // Capturing begins after the controller is constructed, so the text holds only what is
        // written from startCamera on.
        testsupport::LogCapture::begin();
        const auto window = startCamera(camera);
        const auto lines = testsupport::LogCapture::end();
        EXPECT_NE(lines.find("setupViews\n"), std::string::npos) << lines;
        // The leading line break ties the match to the start of a line. Comparing with formatLines
        // checks presence and absence with one expectation.
        EXPECT_EQ(lines.find("\nZoom [") != std::string::npos, c.formatLines) << lines;
        EXPECT_EQ(lines.find("\nRes [") != std::string::npos, c.formatLines) << lines;
        if (!c.formatLines) continue;
        const auto format = camera->videoDevice->activeFormat();
        ASSERT_TRUE(format);
        std::string sizes;
        // Joins the sizes the way the console line does: two sizes of 4032 by 3024 and 8064 by
        // 6048 would give "4032x3024, 8064x6048", with no separator before the first.
        for (const auto& size : format->supportedMaxPhotoDimensions())
            sizes += (sizes.empty() ? "" : ", ") + std::to_string(size.width) + "x" + std::to_string(size.height);
        // The closing bracket and line break are part of the search, so a line listing further
        // sizes, or the same ones in another order, does not match.
        EXPECT_NE(lines.find("\nRes [" + sizes + "]\n"), std::string::npos) << lines;
        // Pins the simulated format's factors first, because the line searched for next is a
        // literal. The factor 2.0 is written as "2", without decimals.
        ASSERT_EQ(format->secondaryNativeResolutionZoomFactors(), std::vector<double>{2.0});
        EXPECT_NE(lines.find("\nZoom [2]\n"), std::string::npos) << lines;
    }
}

// The picture context works and writes in the colour space the set-up chose, which follows the
// simulated cameras' sRGB.
TEST_F(ViewSetupTest, ThePictureContextTakesTheChosenColourSpace) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    const auto space = MainViewControllerPeer::colorspace(*camera);
    ASSERT_TRUE(space);
    EXPECT_EQ(space->name(), imaging::ColorSpace::Name::sRGB);
    const auto context = MainViewControllerPeer::frameDelivery(*camera).context;
    ASSERT_TRUE(context);
    // Compared with the space the controller holds rather than with sRGB again, so the context is
    // tied to the set-up's choice for both working and output.
    EXPECT_EQ(context->workingColorSpace(), space);
    EXPECT_EQ(context->outputColorSpace(), space);
}

// A level or flash mode stored as something other than a number is left aside.
TEST_F(ViewSetupTest, ALevelOrFlashModeOfTheWrongTypeIsLeftAside) {
    CameraScreenHarness harness(loadProfile("phone-classic"));
    const auto settings = defaults::UserDefaults::standard();
    // A string, not a number. Read as the number 1 it would switch the level guide on, so a level
    // of 0 and a missing overlay show that it was not converted.
    settings->set("1", "QuickSettingsLevelNumber");
    // Read as a number this would mean flash off; the automatic mode expected below shows that the
    // default was kept.
    settings->set("0", "FlashMode");
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    EXPECT_EQ(MainViewControllerPeer::levelNumber(*camera), 0);
    EXPECT_EQ(MainViewControllerPeer::levelOverlay(*camera), nullptr);
    EXPECT_EQ(MainViewControllerPeer::flashMode(*camera), capture::FlashMode::automatic);
    // The wrongly typed values are taken out of the shared defaults again. The checks above do not
    // end the test when they fail, so this still runs.
    settings->removeObject("QuickSettingsLevelNumber");
    settings->removeObject("FlashMode");
}

// Both cameras have a stored format, PNG (3) for the back camera and RAW plus (5) for the
// ultra-wide one. With the ultra-wide camera chosen, 5 has to win, both in the format in use and
// on the left badge.
TEST_F(ViewSetupTest, TheUltraWideCamerasOwnFileFormatWins) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto settings = defaults::UserDefaults::standard();
    settings->set("builtInUltraWideCamera", "CameraChoice");
    settings->set(3, "FileFormatNumberBackCamera");
    settings->set(5, "FileFormatNumberUltraWideCamera");
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    EXPECT_EQ(camera->fileFormatNumber(), FileFormat::rawPlus);
    ASSERT_NE(MainViewControllerPeer::leftNotchedIcon(*camera), nullptr);
    EXPECT_EQ(MainViewControllerPeer::leftNotchedIcon(*camera)->icon(), NotchButton::Icon(FileFormat::rawPlus));
}

// What the start adds beside the controls: the file-format badge for an unset format, the
// dual-photo frame and the level guide a stored mode asks for, the maximum-resolution badge beside
// the file-format badge, the thumbnail size, the quick-settings drag and the watch link.
TEST_F(ViewSetupTest, TheStartAddsTheOverlaysBadgesAndLinksTheSettingsAndCameraAskFor) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto settings = defaults::UserDefaults::standard();
    // Mode 8 is dual photo, which calls for the frame overlay checked below; level 1 in the next
    // setting calls for the level guide.
    settings->set(8, "SettingsShootingModeNumber");
    settings->set(1, "QuickSettingsLevelNumber");
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);

    // No stored format: HEIF where the output writes HEVC, on the left badge.
    EXPECT_EQ(camera->fileFormatNumber(), FileFormat::heif);
    const auto left = MainViewControllerPeer::leftNotchedIcon(*camera);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->icon(), NotchButton::Icon(FileFormat::heif));

    EXPECT_EQ(camera->shutterButton->shootingModeNumber(), ShootingMode::dualPhoto);
    EXPECT_NE(MainViewControllerPeer::dualPhotoOverlayShapeLayer(*camera), nullptr);
    EXPECT_EQ(MainViewControllerPeer::levelNumber(*camera), 1);
    EXPECT_NE(MainViewControllerPeer::levelOverlay(*camera), nullptr);

    // The badge sits right of the file-format badge's centre, half-way down the top safe area,
    // drawn at the screen's scale and just below the file-format badge.
    const auto indicator = MainViewControllerPeer::maxResIndicator(*camera);
    ASSERT_NE(indicator, nullptr);
    EXPECT_DOUBLE_EQ(indicator->contentsScale(), 3.0);
    const double top = MainViewControllerPeer::topSafeArea(*camera);
    // The badge is 24 points high, so taking 12 from half the safe area centres it there: a top
    // area of 47 puts its upper edge at 11.5 and its middle at 23.5. Horizontally its left edge,
    // not its centre, lies 20 points right of the file-format badge's centre.
    EXPECT_EQ(indicator->frame(), (gfx::Rect{left->center().x + 20, top * 0.5 - 12, 24, 24}));
    // Sublayers are ordered from back to front, so "just below" means that the file-format badge's
    // layer is the very next entry after the indicator.
    const auto& layers = camera->view()->layer()->sublayers();
    const auto at = std::find(layers.begin(), layers.end(), indicator);
    ASSERT_NE(at, layers.end());
    // The indicator must not be the last layer, or the next line would read past the end of the
    // list.
    ASSERT_NE(at + 1, layers.end());
    EXPECT_EQ(*(at + 1), left->layer());

    // The thumbnail is asked for in pixels: the button's width in points times the screen scale of
    // 3, so a width of 50 gives a square of 150.
    const double side = camera->cameraRollButton->bounds().size.width * 3.0;
    EXPECT_EQ(MainViewControllerPeer::previewThumbnailSize(*camera), (gfx::Size{side, side}));

    const auto pan = MainViewControllerPeer::quickSettingsDrawer(*camera).quickSettingsPanGesture;
    ASSERT_NE(pan, nullptr);
    // The drag shares the button with ordinary taps. It takes one finger and neither cancels nor
    // delays touches, so the button still receives its touches while the gesture is being
    // recognised.
    EXPECT_EQ(pan->view(), MainViewControllerPeer::quickSettingsButton(*camera));
    EXPECT_EQ(pan->maximumNumberOfTouches(), 1);
    EXPECT_FALSE(pan->cancelsTouchesInView());
    EXPECT_FALSE(pan->delaysTouchesBegan());
    EXPECT_FALSE(pan->delaysTouchesEnded());

    const auto session = MainViewControllerPeer::watchSession(*camera);
    ASSERT_NE(session, nullptr);
    // The controller is its own session delegate; the cast brings it to the delegate's type so
    // that the two pointers can be compared.
    EXPECT_EQ(session->delegate(), std::dynamic_pointer_cast<watch::SessionDelegate>(camera));

    // A system with the capture-event interaction takes the buttons through it: no volume view.
    EXPECT_EQ(MainViewControllerPeer::volumeCapture(*camera).volumeView, nullptr);
    // Zero stands for no registered handler, so another value shows that the capture buttons are
    // being listened to.
    EXPECT_NE(MainViewControllerPeer::volumeCapture(*camera).captureButtonsHandlerID, 0);
}

// Mode 6 is live photo and flash 1 is on. The shutter button, the flash mode and the look of the
// flash button must all agree with the stored numbers.
TEST_F(ViewSetupTest, TheStoredShootingModeAndFlashModeAreTaken) {
    CameraScreenHarness harness(loadProfile("phone-classic"));
    const auto settings = defaults::UserDefaults::standard();
    settings->set(6, "SettingsShootingModeNumber");
    settings->set(1, "FlashMode");
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    EXPECT_EQ(camera->shutterButton->shootingModeNumber(), ShootingMode::livePhoto);
    EXPECT_EQ(MainViewControllerPeer::flashMode(*camera), capture::FlashMode::on);
    EXPECT_DOUBLE_EQ(MainViewControllerPeer::flashModeButton(*camera)->alpha(), 1.0);
    EXPECT_EQ(MainViewControllerPeer::flashModeButton(*camera)->buttonType(), ControlCenterButtonType::flashModeButtonOn);
}

// The flash-scene report follows the flash mode the camera opens with: a stored "off" must not
// leave the photo output watching for scenes that want the automatic flash.
TEST_F(ViewSetupTest, TheFlashSceneIsWatchedForTheFlashModeTheCameraOpensWith) {
    const struct {
        std::optional<int> stored;
        capture::FlashMode watched;
        ControlCenterButtonType button;
    } cases[] = {
        {0, capture::FlashMode::off, ControlCenterButtonType::flashModeButtonOff},
        {1, capture::FlashMode::on, ControlCenterButtonType::flashModeButtonOn},
        {2, capture::FlashMode::automatic, ControlCenterButtonType::flashModeButtonAutoOff},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? *c.stored : -1);
        CameraScreenHarness harness(loadProfile("phone-classic"));
        if (c.stored) defaults::UserDefaults::standard()->set(*c.stored, "FlashMode");
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        // The monitoring settings are put on the photo output by work on the session queue;
        // reading them before that queue is idle could find none or an earlier flash mode.
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        const auto monitoring = MainViewControllerPeer::photoOutput(*camera)->photoSettingsForSceneMonitoring();
        ASSERT_TRUE(monitoring);
        // The output's settings and the button are checked separately, since the screen could show
        // the right mode while the output watches for another.
        EXPECT_EQ(monitoring->flashMode(), c.watched);
        EXPECT_EQ(MainViewControllerPeer::flashModeButton(*camera)->buttonType(), c.button);
    }
}

TEST_F(ViewSetupTest, ACameraWithoutFlashHidesTheFlashButton) {
    // A phone with only its front camera.
    CameraScreenHarness harness(loadProfile("phone-classic", [](device::DeviceProfile& profile) {
        // Drops every camera that does not face the front, leaving the profile otherwise
        // unchanged.
        std::erase_if(profile.cameras,
                      [](const device::CameraProfile& camera) { return camera.position != device::CameraPosition::front; });
    }));
    // Flash is stored as on, so the off mode expected below can only come from the camera's lack
    // of a flash.
    defaults::UserDefaults::standard()->set(1, "FlashMode");
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);

    ASSERT_NE(camera->videoDevice, nullptr);
    EXPECT_EQ(camera->videoDevice->position(), capture::DevicePosition::front);
    EXPECT_FALSE(MainViewControllerPeer::isDualCameraDevice(*camera));
    EXPECT_EQ(MainViewControllerPeer::flashMode(*camera), capture::FlashMode::off);
    // The button still exists; it is made invisible and also deaf to touches, because the test
    // asks for both.
    EXPECT_DOUBLE_EQ(MainViewControllerPeer::flashModeButton(*camera)->alpha(), 0.0);
    EXPECT_FALSE(MainViewControllerPeer::flashModeButton(*camera)->isUserInteractionEnabled());
}

// A flash choice left from another camera (or set from outside) on a camera without one: the
// photo is taken without flash rather than refused by the output.
TEST_F(ViewSetupTest, APhotoOnACameraWithoutFlashIsTakenWithoutIt) {
    CameraScreenHarness harness(loadProfile("phone-classic", [](device::DeviceProfile& profile) {
        std::erase_if(profile.cameras,
                      [](const device::CameraProfile& camera) { return camera.position != device::CameraPosition::front; });
    }));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    ASSERT_NE(camera->videoDevice, nullptr);
    // The rest of the test means nothing on a camera with a flash, so this condition ends it
    // early.
    ASSERT_FALSE(camera->videoDevice->hasFlash());
    camera->fileFormatModel().set(file_format::fromNumber(0));
    for (const auto chosen : {capture::FlashMode::on, capture::FlashMode::automatic}) {
        // The peer hands out a reference, so the mode is written straight into the controller
        // after the set-up has finished, past the step that would have turned it off.
        MainViewControllerPeer::flashMode(*camera) = chosen;
        std::shared_ptr<capture::PhotoSettings> settings;
        // The settings are made on the session queue, and sync returns only when the block is
        // done, so the captured pointer is filled before it is checked.
        MainViewControllerPeer::sessionQueue(*camera)->sync([&] { settings = camera->makePhotoSettings(); });
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->flashMode(), capture::FlashMode::off);
        MainViewControllerPeer::sessionQueue(*camera)->sync([&] {
            if (const auto& largest = MainViewControllerPeer::maxPhotoResolution(*camera)) settings->setMaxPhotoDimensions(*largest);
            // capturePhoto reports whether the output accepted the request, which confirms the
            // flash correction against the output itself and not only in the settings.
            EXPECT_TRUE(MainViewControllerPeer::photoOutput(*camera)->capturePhoto(settings, testing_support::makeIgnoringDelegate()));
        });
    }
}

// Builds a table of views and expected labels for each phone after the start, then compares them
// one by one. A new control belongs in this table along with its label.
TEST_F(ViewSetupTest, EveryControlOfTheCameraScreenCarriesItsAccessibilityLabel) {
    // The notch badges exist only on the notched phone; every other control is on both phones.
    for (const char* device : {"phone-notched", "phone-classic"}) {
        SCOPED_TRACE(device);
        CameraScreenHarness harness(loadProfile(device));
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        // Compared as a std::string because device is a plain character pointer, and comparing two
        // of those would compare addresses.
        const bool notched = std::string(device) == "phone-notched";

        const struct {
            const char* control;
            std::shared_ptr<ui::View> view;
            const char* label;
        } cases[] = {
            {"focus", MainViewControllerPeer::focusButton(*camera), "Focus Button"},
            {"quick settings", MainViewControllerPeer::quickSettingsButton(*camera), "Quick Settings Button"},
            {"exposure", camera->exposureButton, "Exposure Button"},
            {"flash", MainViewControllerPeer::flashModeButton(*camera), "Flash Button"},
            {"white balance", MainViewControllerPeer::whiteBalanceButton(*camera), "White Balance Button"},
            {"camera roll", camera->cameraRollButton, "Camera Roll Button"},
            {"lens picker", camera->cameraPicker, "Camera Choice Button"},
            {"shutter", camera->shutterButton, "Shutter Button"},
            {"preview", camera->previewView, "Camera Preview"},
            {"exposure screen", MainViewControllerPeer::exposureScreenVC(*camera)->view(), "Default Screen"},
            {"left notch badge", notched ? MainViewControllerPeer::leftNotchedIcon(*camera) : nullptr, "File Format Button"},
            {"right notch badge", notched ? MainViewControllerPeer::rightNotchedIcon(*camera) : nullptr, "Shooting Mode Button"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.control);
            // On the phone without a notch the two badge rows hold null and are passed over; on
            // the notched phone a null view reaches the assertion and fails.
            if (!notched && c.view == nullptr) continue;
            ASSERT_NE(c.view, nullptr);
            EXPECT_EQ(c.view->accessibilityLabel(), c.label);
        }
    }
}

}  // namespace
}  // namespace view_setup_tests
