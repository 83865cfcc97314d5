// The shutter entry and its requests: which request each shooting mode queues and with what, a
// burst that goes on while the shutter is held, the self-timer countdown on the virtual clock,
// Live Photo with its indicator, depth and dual photo, the capture steps, the hardware capture
// buttons, a refused capture, and a shooting mode without a request.
#include "camera_screen/FileFormatModel.h"
#include "camera_screen/ShootingModeModel.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MainViewControllerPeer.h"
#include "tests/support/ShootingModeModelPeer.h"
#include "support/CaptureRequestFixture.h"

#include "camera_screen/CameraRollButton.h"
#include "camera_screen/ShutterButton.h"
#include "capture/BracketCaptureDelegate.h"
#include "capture/PhotoCaptureDelegate.h"
#include "manual_screens/ControlStripView.h"
#include "platform/capture/Connection.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceType.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/Session.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/HardwareButtons.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Bundle.h"
#include "platform/gfx/Color.h"
#include "platform/layers/Animation.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/foundation/FileSystem.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/motion/SimulatedMotionSource.h"
#include "platform/photos/AssetResource.h"
#include "platform/ui/Label.h"
#include "platform/ui/VisualEffectView.h"
#include "preview/MetalObject.h"
#include "preview/PreviewView.h"

#include "platform/ui/FeedbackLog.h"

#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

namespace capture_request_tests {
namespace {

using testing_support::CaptureRig;
using testing_support::smallStillProfile;

// Holds the device upright again as a test that turned it ends, however it ends.
struct UprightAgainAfter {
    // Deleting the copy constructor below takes away the implicit default one, so it has to be
    // spelled out for the tests to declare a plain const guard.
    UprightAgainAfter() = default;
    // A copy would put the simulated motion source back a second time, possibly in the middle of a
    // test, so a guard belongs to the one scope that declares it.
    UprightAgainAfter(const UprightAgainAfter&) = delete;
    UprightAgainAfter& operator=(const UprightAgainAfter&) = delete;
    // A failed ASSERT returns from the test early, and the destructor still runs then. The motion
    // source is shared by the whole process, so a gravity left behind would turn the photos of
    // later tests.
    ~UprightAgainAfter() { motion::SimulatedMotionSource::shared().reset(); }
};

// Stores the shooting mode (and, for depth and dual photo, a camera that has them) before start.
std::function<void()> storeMode(int mode) {
    // The returned function runs inside the rig, before the camera starts, so it takes the mode by
    // value: the parameter is gone by then. Storing the mode after the start would not test how a
    // launch reads it.
    return [mode] {
        const auto settings = defaults::UserDefaults::standard();
        settings->set(mode, "SettingsShootingModeNumber");
        // Depth and dual photo need a camera with several lenses, so the camera choice is stored
        // along with the mode. The triple camera chosen for mode 8 is also why that mode expects
        // three photos from one request.
        if (mode == 7) settings->set(capture::DeviceType::builtInDualWideCamera().rawValue(), "CameraChoice");
        if (mode == 8) settings->set(capture::DeviceType::builtInTripleCamera().rawValue(), "CameraChoice");
    };
}

// Reads the opacity set on the preview's layer: 0 while blacked out by the shutter, 1 once the
// preview is back.
double previewOpacity(MainViewController& camera) { return camera.previewView->layer()->opacity(); }

// One row of expectations for a single press in one mode: what is locked at the press, what the
// queued request holds, and what ends up saved once it has settled.
struct ModeCase {
    int mode;
    bool controlCentreLocked;
    bool bracket;
    // The number of photos one request delivers, compared only for a PhotoCaptureDelegate. The
    // bracket row carries a value too, but that branch is skipped for it.
    int photoCount;
    // Counts saved assets, not requests. Mode 5 makes one request and saves 3, mode 8 makes one
    // and saves 3, and a Live Photo is 1 asset although it holds two resources.
    std::size_t assets;
    // The request's own settings.
    capture::PhotoQualityPrioritization quality;
    // True where the request's size equals the largest resolution the controller holds for its
    // output. The burst row expects a different size.
    bool maxDimensions;
    bool movie;
    bool depth;
};

// Follows one press through its three stages: what changes during the call itself, what the
// request holds once the session queue has run, and what is restored after the capture has
// settled. A fresh rig for each row keeps stored settings, assets and the shot count of one mode
// out of the next.
TEST(CaptureRequestTest, EachShootingModeQueuesItsRequest) {
    using Q = capture::PhotoQualityPrioritization;
    // The timer modes 2 to 4 are left out here; their countdown and their request have tests of
    // their own below. Read a row in the order of the struct's fields: mode 5 locks the control
    // centre, is a bracket, saves 3 assets and asks for quality at the largest size.
    const ModeCase cases[] = {
        {0, false, false, 1, 1, Q::speed, false, false, false},
        {1, true, false, 1, 1, Q::quality, true, false, false},
        {5, true, true, 1, 3, Q::quality, true, false, false},
        {6, true, false, 1, 1, Q::quality, true, true, false},
        {7, true, false, 1, 1, Q::quality, true, false, true},
        {8, true, false, 3, 3, Q::quality, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "shooting mode " << c.mode);
        CaptureRig rig(smallStillProfile(), storeMode(c.mode));
        auto& camera = rig.camera();
        // Makes sure the start has taken up the stored mode. Otherwise the rest of the row would
        // judge the request of some other mode.
        ASSERT_EQ(shooting_mode::rawValue(camera.shutterButton->shootingModeNumber()), c.mode);
        camera.fileFormatModel().set(FileFormat::jpg);
        camera.settings->set("© Someone", "settingCopyright");
        const int shotsBefore = rig.shotCount();

        camera.capturePhoto();
        // Checked before any queue is waited for, so the black-out and the lock of the control
        // centre have to happen within capturePhoto itself and not later with the request.
        EXPECT_EQ(previewOpacity(camera), 0) << "blacked out at the shutter";
        EXPECT_EQ(camera.controlCenterContainerView->isUserInteractionEnabled(), !c.controlCentreLocked);
        // The request is put together on the session queue. Waiting for that queue makes the
        // delegate visible in flight, while the virtual clock has not moved on to finish the
        // photo.
        MainViewControllerPeer::sessionQueue(camera)->wait();

        const auto inFlight = rig.onlyInFlight();
        ASSERT_TRUE(inFlight);
        // The two casts tell the kinds of request apart: for mode 5 the bracket pointer is set and
        // the photo pointer is null, for the other rows it is the reverse. The expressions below
        // read whichever one is set.
        const auto bracket = std::dynamic_pointer_cast<BracketCaptureDelegate>(inFlight);
        const auto photo = std::dynamic_pointer_cast<PhotoCaptureDelegate>(inFlight);
        ASSERT_EQ(bracket != nullptr, c.bracket);
        const auto& settings = bracket ? bracket->requestedPhotoSettings : photo->requestedPhotoSettings;
        {
            // The table of captures in progress is shared between threads and read under its
            // mutex. The block ends the lock before the rig settles, so it is not held while
            // captures complete.
            const std::lock_guard lock(MainViewControllerPeer::inProgressPhotoCaptureDelegatesMutex(camera));
            EXPECT_EQ(MainViewControllerPeer::inProgressPhotoCaptureDelegates(camera).count(settings->uniqueID()), 1u) << "keyed by the settings";
        }
        const auto software = bracket ? bracket->softwareKeyForTiff : photo->softwareKeyForTiff;
        const auto copyright = bracket ? bracket->copyrightKeyForTiff : photo->copyrightKeyForTiff;
        EXPECT_EQ(software, "Orvela " + foundation::Bundle::shortVersion());
        EXPECT_EQ(copyright, "© Someone");
        EXPECT_EQ(settings->photoQualityPrioritization(), c.quality);
        // Compares with the resolution the controller worked out for its own output instead of a
        // fixed size, so the check holds for whatever camera the row has chosen.
        EXPECT_EQ(settings->maxPhotoDimensions() == *MainViewControllerPeer::maxPhotoResolution(camera), c.maxDimensions);
        EXPECT_EQ(settings->livePhotoMovieFileURL().has_value(), c.movie);
        EXPECT_EQ(settings->isDepthDataDeliveryEnabled(), c.depth);
        if (photo) {
            EXPECT_EQ(photo->photoCount, c.photoCount);
            EXPECT_EQ(photo->isDepthPhoto, c.depth);
        }

        // Lets the virtual time run until nothing is in flight. The checks after this are about
        // the state the camera is left in for the next press.
        ASSERT_TRUE(rig.settleUntilIdle());
        EXPECT_EQ(previewOpacity(camera), 1) << "the preview is back";
        EXPECT_EQ(rig.assets().size(), c.assets);
        // The count goes by request, not by saved photo: modes 5 and 8 each save three assets here
        // and still add 1.
        EXPECT_EQ(rig.shotCount(), shotsBefore + 1) << "one completion per capture";
        EXPECT_TRUE(camera.shutterButton->enabled());
        EXPECT_TRUE(camera.controlCenterContainerView->isUserInteractionEnabled());
        // The badge shows 3 for the bracket alone. A dual photo also saves three assets, yet
        // leaves the badge at 0.
        EXPECT_EQ(camera.cameraRollButton->badgeNumber(), c.bracket ? 3 : 0);
        if (c.movie) {
            const auto assets = rig.assets();
            ASSERT_EQ(assets.size(), 1u);
            const auto& resources = assets.front().resources();
            // A Live Photo is stored as a single asset with two resources, the still first and its
            // movie second. Two separate assets would mean that the pairing was lost.
            ASSERT_EQ(resources.size(), 2u);
            EXPECT_EQ(resources[1].type(), photos::ResourceType::pairedVideo);
        }
    }
}

// With focus peaking on, the picture is drawn by a Metal view of its own that has its own layer.
// The test checks that this layer follows the preview's opacity from 1 to 0 at the press and back
// to 1, since blacking out the preview alone would leave the filtered picture visible.
TEST(CaptureRequestTest, TheFilteredPreviewBlacksOutAtTheShutterAndComesBackWithThePreview) {
    CaptureRig rig;
    auto& camera = rig.camera();
    camera.setFocusPeakingPreview(true);
    const auto renderer = MainViewControllerPeer::metalObject(camera);
    // The renderer and its view are there once the filtered preview has been switched on. The
    // opacity checks below read through both, so the test stops here if either is missing.
    ASSERT_TRUE(renderer && renderer->metalView);
    ASSERT_EQ(renderer->metalView->layer()->opacity(), 1);

    camera.capturePhoto();
    EXPECT_EQ(renderer->metalView->layer()->opacity(), 0) << "blacked out with the preview";
    ASSERT_TRUE(rig.settleUntilIdle());
    EXPECT_EQ(previewOpacity(camera), 1);
    EXPECT_EQ(renderer->metalView->layer()->opacity(), 1) << "back with the preview";
    camera.setFocusPeakingPreview(false);
}

TEST(CaptureRequestTest, AShootingModeWithoutARequestLeavesThePreviewAlone) {
    CaptureRig rig;
    auto& camera = rig.camera();
    // None of these numbers is among the modes 0 to 8 that have a request. They are forced into
    // the model through the peer, and a press must then neither black out the preview nor lock the
    // control centre, because no completion would follow to undo it.
    for (const int mode : {9, 42, -1}) {
        ShootingModeModelPeer::forceShootingModeNumber(camera.shootingModeModel(), static_cast<ShootingMode>(mode));
        camera.capturePhoto();
        EXPECT_EQ(previewOpacity(camera), 1) << mode;
        EXPECT_TRUE(camera.controlCenterContainerView->isUserInteractionEnabled()) << mode;
        // Waits for anything the press may have put on the session queue; a look at the captures
        // in flight before that could miss a request still to come.
        MainViewControllerPeer::sessionQueue(camera)->wait();
        EXPECT_EQ(rig.inFlight(), 0u) << mode;
    }
}

// The shot count is kept in the settings, where anything may stand: at its largest value it
// stays there instead of wrapping.
TEST(CaptureRequestTest, TheShotCountStopsAtItsLargestValue) {
    CaptureRig rig(smallStillProfile(), storeMode(1));
    auto& camera = rig.camera();
    camera.fileFormatModel().set(FileFormat::jpg);
    // 9223372036854775807, where adding 1 to the signed count would overflow. The count has to be
    // tested against this value before it is raised.
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    camera.settings->set(foundation::Value(kLargest), "settingShotCount");
    camera.capturePhoto();
    MainViewControllerPeer::sessionQueue(camera)->wait();
    ASSERT_TRUE(rig.settleUntilIdle());
    // The photo itself is saved as usual; the limit holds back the count and not the capture.
    EXPECT_EQ(rig.assets().size(), 1u);
    EXPECT_EQ(camera.settings->intValue("settingShotCount"), kLargest);
}

// One trigger starts the burst, and each processed photo asks for the next while the button still
// counts as pressed. The test therefore needs virtual time to pass between the press and the
// release, and checks after the release that the chain has stopped.
TEST(CaptureRequestTest, ABurstGoesOnWhileTheShutterIsHeld) {
    CaptureRig rig(smallStillProfile(), storeMode(0));
    auto& camera = rig.camera();
    camera.fileFormatModel().set(FileFormat::heif);
    // The pressed state is set before the trigger, as a finger would do it. It is what keeps the
    // burst going once the first photo has been processed; a trigger without it gives a single
    // shot.
    camera.shutterButton->setShutterButtonPressed(true);
    camera.shutterButton->triggerShutter();
    EXPECT_TRUE(camera.shutterButton->enabled()) << "a burst shutter stays usable";
    rig.settle(1.5);
    EXPECT_TRUE(camera.controlCenterContainerView->isUserInteractionEnabled()) << "a burst keeps the control centre";
    camera.shutterButton->setShutterButtonPressed(false);
    ASSERT_TRUE(rig.settleUntilIdle());
    // Counted after everything has settled, so a shot that was still in flight at the release is
    // included.
    const auto shots = rig.assets().size();
    EXPECT_GE(shots, 3u) << "one capture after each processed photo while held";
    // In a burst every shot is a request of its own with one asset, so here the shot count and the
    // number of assets agree, unlike for a bracket or a dual photo.
    EXPECT_EQ(rig.shotCount(), static_cast<int>(shots));
    EXPECT_EQ(camera.cameraRollButton->badgeNumber(), 0);
    // Released: no more captures.
    rig.settle(2);
    // Two more virtual seconds are longer than the time the burst needed for at least three shots,
    // so a chain still alive would show up as a higher number.
    EXPECT_EQ(rig.assets().size(), shots);
}

// A switch of camera ends the burst under way, though the finger stays: the next shot would come
// from the new camera before its exposure, focus and white balance have settled. A new press
// starts a new burst on the new camera.
TEST(CaptureRequestTest, ACameraSwitchEndsTheBurstUnderWay) {
    CaptureRig rig(smallStillProfile(), storeMode(0));
    auto& camera = rig.camera();
    camera.fileFormatModel().set(FileFormat::jpg);
    camera.shutterButton->setShutterButtonPressed(true);
    camera.shutterButton->triggerShutter();
    rig.settle(1);
    const auto ultraWide = capture::Device::deviceWithUniqueID("back-ultra-wide");
    ASSERT_TRUE(ultraWide);
    // Saved photos and captures in flight are added up because a finishing shot only moves from
    // one number to the other: 2 saved and 1 in flight make 3, and later 3 saved and 0 in flight
    // still make 3. A rise of the sum can come only from a new shot.
    const auto beforeSwitch = rig.assets().size() + camera.capturesInFlightCount();
    ASSERT_GE(beforeSwitch, 2u) << "the burst was under way";
    // The button stays pressed across the switch, so the pressed state alone would let the burst
    // go on. It is the switch itself that has to end it.
    camera.changeCamera(ultraWide, capture::DevicePosition::back, 1.0);
    rig.settle(2);
    EXPECT_EQ(camera.videoDevice, ultraWide);
    EXPECT_EQ(rig.assets().size() + camera.capturesInFlightCount(), beforeSwitch)
        << "no shot after the switch while the finger stayed";
    camera.shutterButton->setShutterButtonPressed(false);
    ASSERT_TRUE(rig.settleUntilIdle());
    const auto ended = rig.assets().size();

    // Pressed again only after the release, since ending the burst applies to the press under way
    // and not to the camera or the mode.
    camera.shutterButton->setShutterButtonPressed(true);
    camera.shutterButton->triggerShutter();
    rig.settle(1);
    camera.shutterButton->setShutterButtonPressed(false);
    ASSERT_TRUE(rig.settleUntilIdle());
    // The first shot would come from the trigger even without a burst. At least two more than
    // before shows that the burst goes on with the new camera.
    EXPECT_GE(rig.assets().size(), ended + 2) << "a new press, a new burst";
}

// Speed is asked for in a burst so that shots follow each other quickly, but RAW formats keep the
// balanced quality the settings start with. capturePhoto is called without a pressed shutter, so
// each format gives exactly one request and one asset.
TEST(CaptureRequestTest, ABurstOfRawKeepsTheDefaultQualityAndTheOthersAskForSpeed) {
    for (const int format : {0, 4, 5, 6}) {
        SCOPED_TRACE(format);
        CaptureRig rig(smallStillProfile(), storeMode(0));
        auto& camera = rig.camera();
        camera.fileFormatModel().set(file_format::fromNumber(format));
        camera.capturePhoto();
        MainViewControllerPeer::sessionQueue(camera)->wait();
        const auto photo = std::dynamic_pointer_cast<PhotoCaptureDelegate>(rig.onlyInFlight());
        ASSERT_TRUE(photo);
        // Formats 4 and 5 are the RAW ones among the four tried; 0 and 6 are processed formats and
        // expect speed.
        const bool raw = format == 4 || format == 5;
        EXPECT_EQ(photo->requestedPhotoSettings->photoQualityPrioritization(),
                  raw ? capture::PhotoQualityPrioritization::balanced : capture::PhotoQualityPrioritization::speed);
        ASSERT_TRUE(rig.settleUntilIdle());
        EXPECT_EQ(rig.assets().size(), 1u);
    }
}

// Walks a countdown of ten seconds on the virtual clock: the label and the locked controls at the
// start, one tick a second, and the capture with the release of the controls at the end. No real
// time passes, so each tick can be checked exactly.
TEST(CaptureRequestTest, TheSelfTimerCountsDownThenCaptures) {
    CaptureRig rig(smallStillProfile(), storeMode(3));
    auto& camera = rig.camera();
    camera.shutterButton->triggerShutter();
    ASSERT_TRUE(camera.isSelfTimerLabelShown());
    // Keeps its own hold on the label, because the controller lets go of it at the end and the
    // test still asks afterwards whether it has left the view tree.
    const auto label = MainViewControllerPeer::selfTimer(camera).shootingModeTimerLabel;
    EXPECT_EQ(label->text(), "10");
    // The size comes from layout, so the bounds mean nothing until a layout pass has been made.
    camera.view()->layoutIfNeeded();
    EXPECT_EQ(label->bounds().size.width, 0.0 + 128) << "a phone's timer-mode label";
    for (const auto& control : camera.selfTimerLockedControls()) {
        EXPECT_FALSE(control->isUserInteractionEnabled());
    }
    // The notched phone's strip, whose read-out opens the ISO and duration screen, rests too.
    ASSERT_TRUE(camera.controlStripView);
    // The strip is not covered by the loop over the locked controls, so its view is kept and
    // checked separately, both now and after the countdown.
    const auto strip = camera.controlStripView->view();
    EXPECT_FALSE(strip->isUserInteractionEnabled());
    // Gives the dimming time to reach 0.2. The quarter second also shifts the checks that follow
    // off the ticks: the first is made at 1.25 s, where the label reads 9, and the last of the
    // loop at 9.25 s, where it reads 1.
    dispatch::Clock::advance(0.25);
    EXPECT_DOUBLE_EQ(strip->alpha(), 0.2);
    for (int second = 1; second <= 9; ++second) {
        dispatch::Clock::advance(1.0);
        EXPECT_EQ(label->text(), std::to_string(10 - second));
    }
    EXPECT_EQ(rig.inFlight(), 0u) << "nothing captured before the end";
    EXPECT_EQ(previewOpacity(camera), 1);
    // Brings the total to 10.25 s, just past the end. A check at exactly 10 s would depend on
    // whether the clock counts that moment as already reached.
    dispatch::Clock::advance(1.0);
    EXPECT_FALSE(camera.isSelfTimerLabelShown()) << "gone when the ring has drained";
    EXPECT_EQ(label->superview(), nullptr);
    EXPECT_EQ(MainViewControllerPeer::selfTimer(camera).shootingModeTimer, nullptr);
    // The controls can be touched again as soon as the label is gone, while their opacity is
    // checked further down, after the rig has settled, since brightening them takes time.
    for (const auto& control : camera.selfTimerLockedControls()) EXPECT_TRUE(control->isUserInteractionEnabled());
    EXPECT_TRUE(strip->isUserInteractionEnabled());
    ASSERT_TRUE(rig.settleUntilIdle());
    EXPECT_EQ(rig.assets().size(), 1u);
    for (const auto& control : camera.selfTimerLockedControls()) EXPECT_DOUBLE_EQ(control->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(strip->alpha(), 1.0);
}

// The countdown's label by kind and device: the long-press countdown's smaller semi-bold square,
// the timer modes' larger bold one, each larger again on a tablet; the same orange square with its
// thin border and black digits for all.
TEST(CaptureRequestTest, TheCountdownLabelsLookByKindAndDevice) {
    // The side is checked as width and as height, the radius is the layer's corner radius, and the
    // last field is the font's point size, which also tells the two kinds of label apart below.
    const struct {
        device::Idiom idiom;
        int seconds;
        double side;
        double radius;
        const char* font;
        double size;
    } cases[] = {
        {device::Idiom::phone, 2, 96, 20, "SofiaSansSemiCondensed-Regular_SemiBold", 60},
        {device::Idiom::phone, 5, 128, 26, "SofiaSansSemiCondensed-Regular_Bold", 72},
        {device::Idiom::phone, 30, 128, 26, "SofiaSansSemiCondensed-Regular_Bold", 72},
        {device::Idiom::pad, 2, 128, 20, "SofiaSansSemiCondensed-Regular_SemiBold", 60},
        {device::Idiom::pad, 10, 172, 26, "SofiaSansSemiCondensed-Regular_Bold", 72},
    };
    // The rows show that the size follows the kind of countdown as well as the device: 2 seconds
    // gives 96 on a phone and 128 on a tablet, while 5 and 30 seconds share one look on a phone.
    // Corner radius and font do not change with the device.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.idiom)) + " " + std::to_string(c.seconds));
        CaptureRig rig(smallStillProfile([&](device::DeviceProfile& profile) { profile.idiom = c.idiom; }));
        auto& camera = rig.camera();
        // Starting the rig may already have left entries in this shared log. Clearing it here
        // means that what is read below belongs to the countdown.
        ui::FeedbackLog::shared().clear();
        camera.startSelfTimer(c.seconds);
        // A soft tap as the countdown starts, and no other.
        std::vector<std::string> felt;
        // Getting a generator ready is logged too, but is not felt. Entries that begin with the
        // word prepare are dropped, so that only the real taps are compared.
        for (const auto& d : ui::FeedbackLog::shared().descriptions())
            if (d.rfind("prepare", 0) != 0) felt.push_back(d);
        EXPECT_EQ(felt, std::vector<std::string>{"impact soft"});
        const auto label = MainViewControllerPeer::selfTimer(camera).shootingModeTimerLabel;
        ASSERT_TRUE(label);
        camera.view()->layoutIfNeeded();
        EXPECT_EQ(label->text(), std::to_string(c.seconds));
        EXPECT_EQ(label->bounds().size.width, c.side);
        EXPECT_EQ(label->bounds().size.height, c.side);
        EXPECT_EQ(label->layer()->cornerRadius(), c.radius);
        EXPECT_EQ(label->font().name(), c.font);
        EXPECT_EQ(label->font().pointSize(), c.size);
        // The timer modes' seconds keep one width as they count down; the long press's text does not.
        const std::vector<gfx::FontFeature> tabular{{6, 0}};
        // A point size of 72 marks the timer modes in the table and 60 the long press, so the
        // expected font features are chosen by it.
        EXPECT_EQ(label->font().features(), c.size == 72 ? tabular : std::vector<gfx::FontFeature>());
        EXPECT_TRUE(label->clipsToBounds());
        ASSERT_TRUE(label->backgroundColor());
        EXPECT_NEAR(label->backgroundColor()->alpha(), 0.95, 1e-9);
        EXPECT_EQ(label->layer()->borderWidth(), 0.5);
        EXPECT_EQ(label->textColor(), gfx::Color::fromWhite(0, 1));
        // Ends the countdown within the row, so that its timer is not still running when the rig
        // is taken down and the next row starts.
        camera.cancelSelfTimer();
    }
}

// Mode 2 counts from 5, so after 2 seconds the label reads 3. Calling it off must give the shutter
// back at once and leave no timer that could still fire.
TEST(CaptureRequestTest, ACancelledCountdownCapturesNothing) {
    CaptureRig rig(smallStillProfile(), storeMode(2));
    auto& camera = rig.camera();
    camera.shutterButton->triggerShutter();
    dispatch::Clock::advance(2);
    EXPECT_EQ(MainViewControllerPeer::selfTimer(camera).shootingModeTimerLabel->text(), "3");
    camera.shutterButton->cancelTimer();
    EXPECT_FALSE(camera.isSelfTimerLabelShown());
    EXPECT_TRUE(camera.shutterButton->enabled());
    // Longer than the 3 seconds that were left, so a clock that had survived the cancel would have
    // taken its photo by now.
    rig.settle(6);
    EXPECT_EQ(rig.inFlight(), 0u);
    EXPECT_TRUE(rig.assets().empty());
}

// Leaving the application during a countdown calls it off: no photo is taken behind the user's back.
TEST(CaptureRequestTest, ResigningActiveCallsTheCountdownOff) {
    // The same countdown of 5 is stopped by the application instead of the button. One second has
    // passed when the application resigns, so the 6 seconds waited below go beyond the 4
    // remaining.
    CaptureRig rig(smallStillProfile(), storeMode(2));
    auto& camera = rig.camera();
    camera.shutterButton->triggerShutter();
    dispatch::Clock::advance(1);
    ASSERT_TRUE(camera.isSelfTimerLabelShown());
    camera.applicationWillResignActive();
    EXPECT_FALSE(camera.isSelfTimerLabelShown());
    rig.settle(6);
    EXPECT_EQ(rig.inFlight(), 0u);
    EXPECT_TRUE(rig.assets().empty());
}

// A countdown started while the label of a cancelled one still fades: the fade's end removes only
// its own label, and the new countdown keeps its label and its one clock.
TEST(CaptureRequestTest, ACountdownStartedDuringACancelFadeKeepsItsLabel) {
    CaptureRig rig(smallStillProfile(), storeMode(2));
    auto& camera = rig.camera();
    // Calls the controller directly rather than the shutter, so that two countdowns can follow
    // each other without the button's own state getting in the way.
    camera.startSelfTimer(5);
    const auto first = MainViewControllerPeer::selfTimer(camera).shootingModeTimerLabel;
    // Begins the fade but does not let it finish: the clock stands still until the second
    // countdown has started, which is the overlap under test.
    camera.fadeSelfTimerLabel();
    camera.startSelfTimer(5);
    const auto second = MainViewControllerPeer::selfTimer(camera).shootingModeTimerLabel;
    // Two different labels are needed for the rest to mean anything. Were the first one used
    // again, removing it would also take away the running countdown's label.
    ASSERT_NE(first, second);
    camera.endSelfTimer();  // the first fade's completion
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(MainViewControllerPeer::selfTimer(camera).shootingModeTimerLabel, second);
    EXPECT_NE(second->superview(), nullptr);
    // One tick tells the clocks apart: the second label goes from 5 to 4, while the first stays at
    // 5 because its timer was replaced. Two timers on one label would have taken it to 3.
    dispatch::Clock::advance(1.0);
    EXPECT_EQ(second->text(), "4");
    EXPECT_EQ(first->text(), "5") << "the replaced clock no longer ticks";
    camera.cancelSelfTimer();
    EXPECT_EQ(second->superview(), nullptr);
}

// Two captures start back to back, so their movies overlap. A counter of the movies being recorded
// decides when the mark appears and when it goes: the first to finish must not remove it, and the
// second must not add another.
TEST(CaptureRequestTest, OverlappingLivePhotosKeepOneIndicatorUntilTheLastMovieIsDone) {
    CaptureRig rig(smallStillProfile(), storeMode(6));
    auto& camera = rig.camera();
    ASSERT_TRUE(MainViewControllerPeer::photoOutput(camera)->isLivePhotoCaptureEnabled());
    // Counts the sublayers that are the controller's current mark. Call it only while there is a
    // mark: a layer of another kind casts to null, which would equal a missing mark.
    const auto indicators = [&camera] {
        int count = 0;
        for (const auto& layer : camera.previewView->layer()->sublayers())
            if (std::dynamic_pointer_cast<layers::ShapeLayer>(layer) == MainViewControllerPeer::livePhotoCaptures(camera).livePhotoIndicator && layer) ++count;
        return count;
    };
    // The number of layers before the first capture, used to see during the loop that at most one
    // was added, and at the end that none stayed behind.
    const auto sublayersBefore = camera.previewView->layer()->sublayers().size();
    camera.capturePhoto();
    camera.capturePhoto();
    int mostInFlight = 0;
    bool shownWhileRecording = false;
    // Steps of 0.1 s, at most 200 of them, which makes 20 virtual seconds. The first pass is
    // forced because the requests may still be waiting on the session queue, with nothing in
    // flight yet.
    for (int step = 0; step < 200 && (rig.inFlight() > 0 || step == 0); ++step) {
        rig.settle(0.1);
        // The counter goes up and down again while the clock runs, so its highest value is
        // collected on the way; after the loop it is back at 0.
        mostInFlight = std::max(mostInFlight, MainViewControllerPeer::livePhotoCaptures(camera).inProgressLivePhotoCapturesCount);
        if (MainViewControllerPeer::livePhotoCaptures(camera).livePhotoIndicator) {
            shownWhileRecording = true;
            EXPECT_EQ(indicators(), 1);
            // Complements the count above, which recognises only the current mark: an earlier one
            // left in the layer tree would show here as a second additional layer.
            EXPECT_LE(camera.previewView->layer()->sublayers().size(), sublayersBefore + 1) << "one mark at a time";
        }
    }
    rig.settleUntilIdle();
    EXPECT_TRUE(shownWhileRecording);
    EXPECT_EQ(mostInFlight, 2);
    EXPECT_EQ(MainViewControllerPeer::livePhotoCaptures(camera).inProgressLivePhotoCapturesCount, 0);
    EXPECT_EQ(MainViewControllerPeer::livePhotoCaptures(camera).livePhotoIndicator, nullptr);
    EXPECT_EQ(camera.previewView->layer()->sublayers().size(), sublayersBefore);
    EXPECT_EQ(rig.assets().size(), 2u);
    EXPECT_EQ(rig.shotCount(), 2);
}

// What the Live Photo, depth and dual-photo requests ask of the output, by file format: Live
// Photo builds its own JPEG or HEVC settings at the output's best quality even for RAW formats,
// with a movie in the temporary folder; depth and dual photo leave a RAW format's quality alone.
TEST(CaptureRequestTest, TheSpecialRequestsAskForTheirOwnSettings) {
    using Q = capture::PhotoQualityPrioritization;
    // One request to try, by mode and file format. A null codec means that the codec is not
    // checked, as for the RAW formats, and bestQuality chooses between the output's highest
    // quality and balanced.
    struct Case {
        int mode;
        int format;
        const char* codec;
        bool bestQuality;
    };
    // Format 4 shows the difference between the modes: a Live Photo turns it into a JPEG at the
    // best quality, while a depth photo leaves it at balanced. Format 6 gives HEVC in modes 6 and
    // 8.
    const Case cases[] = {
        {6, 6, "hvc1", true}, {6, 7, "jpeg", true}, {6, 0, "jpeg", true}, {6, 4, "jpeg", true}, {6, 9, "jpeg", true},
        {7, 0, "jpeg", true}, {7, 4, nullptr, false}, {8, 6, "hvc1", true}, {8, 5, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "shooting mode " << c.mode << ", file format " << c.format);
        CaptureRig rig(smallStillProfile(), storeMode(c.mode));
        auto& camera = rig.camera();
        camera.fileFormatModel().set(file_format::fromNumber(c.format));
        // Switched on so that the Live Photo rows can see the controller's flash mode arrive in
        // the request.
        MainViewControllerPeer::flashMode(camera) = capture::FlashMode::on;
        const auto output = MainViewControllerPeer::photoOutput(camera);
        camera.capturePhoto();
        MainViewControllerPeer::sessionQueue(camera)->wait();
        const auto photo = std::dynamic_pointer_cast<PhotoCaptureDelegate>(rig.onlyInFlight());
        ASSERT_TRUE(photo);
        const auto& settings = *photo->requestedPhotoSettings;
        if (c.codec) { EXPECT_EQ(settings.processedCodec(), c.codec); }
        // The best quality is whatever this output allows at most, so it is read from the output
        // and not written into the table.
        EXPECT_EQ(settings.photoQualityPrioritization(), c.bestQuality ? output->maxPhotoQualityPrioritization() : Q::balanced);
        if (c.mode != 7) { EXPECT_TRUE(settings.isHighResolutionPhotoEnabled()); }
        if (c.mode == 6) {
            EXPECT_EQ(settings.flashMode(), capture::FlashMode::on);
            ASSERT_TRUE(settings.previewPhotoFormat());
            EXPECT_EQ(settings.previewPhotoFormat()->size(), 1u) << "the preview's pixel format alone, no size";
            ASSERT_TRUE(settings.livePhotoMovieFileURL());
            const auto& movie = *settings.livePhotoMovieFileURL();
            EXPECT_TRUE(movie.isFileURL());
            EXPECT_EQ(movie.pathExtension(), "mov");
            // Compares folders regardless of a trailing slash. Appending an empty name makes both
            // /tmp and /tmp/ into /tmp/, and its parent is /tmp, which is also the parent of
            // /tmp/name.mov.
            EXPECT_EQ(foundation::FileSystem::Path(movie.path()).parent_path().lexically_normal(),
                      (foundation::FileSystem::temporaryDirectory() / "").parent_path().lexically_normal());
        }
        if (c.mode == 7) {
            EXPECT_TRUE(settings.isDepthDataDeliveryEnabled());
            EXPECT_TRUE(settings.embedsDepthDataInPhoto());
            EXPECT_TRUE(settings.isDepthDataFiltered());
        }
        if (c.mode == 8) {
            EXPECT_FALSE(settings.isDepthDataDeliveryEnabled());
            // Every lens that makes up the chosen camera is asked for its own photo, and the
            // delegate has to expect just as many. With the triple camera that is 3, as in the
            // first test's table.
            EXPECT_EQ(settings.virtualDeviceConstituentPhotoDeliveryEnabledDevices(), camera.videoDevice->constituentDevices());
            EXPECT_EQ(photo->photoCount, static_cast<int>(camera.videoDevice->constituentDevices().size()));
        }
        ASSERT_TRUE(rig.settleUntilIdle());
    }
}

// Depth asks for the mattes only when the output has been set to deliver them, and then embeds
// the portrait matte and every enabled segmentation matte (the embedding flags are on by default).
TEST(CaptureRequestTest, ADepthPhotoAsksForTheMattesTheOutputDelivers) {
    for (const bool matte : {false, true}) {
        SCOPED_TRACE(matte);
        CaptureRig rig(smallStillProfile(), storeMode(7));
        auto& camera = rig.camera();
        camera.fileFormatModel().set(FileFormat::jpg);
        const auto output = MainViewControllerPeer::photoOutput(camera);
        // The output is set up on the session queue, as the controller's own work with it is. The
        // sync call returns when this is done, so the request that follows sees the new settings
        // and the captured references are still valid.
        MainViewControllerPeer::sessionQueue(camera)->sync([&] {
            output->setPortraitEffectsMatteDeliveryEnabled(matte && output->isPortraitEffectsMatteDeliverySupported());
            output->setEnabledSemanticSegmentationMatteTypes(matte ? output->availableSemanticSegmentationMatteTypes()
                                                                   : std::vector<std::string>{});
        });
        // The setting above also depends on what the output supports. Stopping here keeps the row
        // with the mattes from going on without them.
        ASSERT_EQ(output->isPortraitEffectsMatteDeliveryEnabled(), matte);
        camera.capturePhoto();
        MainViewControllerPeer::sessionQueue(camera)->wait();
        const auto photo = std::dynamic_pointer_cast<PhotoCaptureDelegate>(rig.onlyInFlight());
        ASSERT_TRUE(photo);
        const auto& settings = *photo->requestedPhotoSettings;
        EXPECT_TRUE(settings.isDepthDataDeliveryEnabled());
        EXPECT_EQ(settings.isPortraitEffectsMatteDeliveryEnabled(), matte);
        if (matte) {
            EXPECT_TRUE(settings.embedsPortraitEffectsMatteInPhoto());
            EXPECT_TRUE(settings.embedsSemanticSegmentationMattesInPhoto());
        }
        // The request takes over every type the output can deliver, or none at all.
        EXPECT_EQ(settings.enabledSemanticSegmentationMatteTypes(),
                  matte ? output->availableSemanticSegmentationMatteTypes() : std::vector<std::string>{});
        // Two empty lists would also be equal, so the check above needs this one to prove that
        // mattes were really asked for.
        if (matte) { EXPECT_FALSE(settings.enabledSemanticSegmentationMatteTypes().empty()); }
        ASSERT_TRUE(rig.settleUntilIdle());
    }
}

// The argument is the count itself and not a step: a negative one is reported and shows nothing, 1
// puts up a mark and 0 takes it down. Between these the test looks at the mark's place, its
// animation and the shutter's own mark.
TEST(CaptureRequestTest, TheLivePhotoCounterNeverShowsAMarkBelowZero) {
    CaptureRig rig;
    auto& camera = rig.camera();
    testsupport::LogCapture::begin();
    camera.updateLivePhotoIndicator(-1);
    EXPECT_EQ(testsupport::LogCapture::end(), "Error: In progress live photo capture count is less than 0.\n");
    EXPECT_EQ(MainViewControllerPeer::livePhotoCaptures(camera).livePhotoIndicator, nullptr);
    camera.updateLivePhotoIndicator(1);
    ASSERT_TRUE(MainViewControllerPeer::livePhotoCaptures(camera).livePhotoIndicator);
    EXPECT_EQ(MainViewControllerPeer::livePhotoCaptures(camera).livePhotoIndicator->frame().size.width, 128);
    const auto bounds = camera.previewView->bounds();
    // The mark is centred across the preview: it is 128 wide, so it starts 64 to the left of the
    // middle. In a preview 390 wide that would be 195 - 64 = 131.
    EXPECT_DOUBLE_EQ(MainViewControllerPeer::livePhotoCaptures(camera).livePhotoIndicator->frame().origin.x, bounds.size.width / 2 - 64);
    // A reference to the controller's own pointer and not a second hold on the layer. It turns
    // null when the count goes to 0 below, so nothing may be read through it after that.
    const auto& indicator = MainViewControllerPeer::livePhotoCaptures(camera).livePhotoIndicator;
    ASSERT_EQ(indicator->animationKeys().size(), 1u);
    // One group of 1.5 s, named for the controller, which it reports to as it stops.
    const auto group = indicator->animationForKey(indicator->animationKeys().front());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->duration, 1.5);
    // The controller's animation delegate gets the reports of several animations, and the stored
    // name is how it can tell which of them has stopped.
    EXPECT_EQ(group->value("id").stringValue(), "livePhotoIndicator");
    EXPECT_EQ(group->delegate.lock(), camera.animationDelegate());
    const auto asGroup = std::dynamic_pointer_cast<const layers::AnimationGroup>(group);
    ASSERT_TRUE(asGroup);
    // Filling forwards and staying on after the end keep the mark faded out until the controller
    // removes its layer. Without both, the layer would fall back to its own opacity and flash up
    // again.
    EXPECT_EQ(asGroup->fillMode, layers::FillMode::forwards);
    EXPECT_FALSE(asGroup->isRemovedOnCompletion);
    ASSERT_EQ(asGroup->animations.size(), 2u);
    const auto morph = std::dynamic_pointer_cast<const layers::BasicAnimation>(asGroup->animations[0]);
    const auto fade = std::dynamic_pointer_cast<const layers::BasicAnimation>(asGroup->animations[1]);
    ASSERT_TRUE(morph && fade);
    EXPECT_EQ(morph->keyPath, "path");
    EXPECT_EQ(fade->keyPath, "opacity");
    // The fade starts at 1.3 s and takes 0.2 s, which ends it at 1.5 s, exactly with the group. A
    // later start would be cut off by the group's duration.
    EXPECT_DOUBLE_EQ(fade->beginTime, 1.3);
    EXPECT_DOUBLE_EQ(fade->duration, 0.2);
    EXPECT_EQ(indicator->fillColor(), gfx::Color::named("Orange"));
    // The shooting-mode mark on the shutter steps aside while the indicator is up.
    const auto mark = camera.shutterButton->shotModeInfoLayer();
    ASSERT_TRUE(mark);
    // The two marks would otherwise be shown at once. The shutter's mark comes back, below, in the
    // same call that takes the indicator away.
    EXPECT_EQ(mark->opacity(), 0);
    camera.updateLivePhotoIndicator(0);
    EXPECT_EQ(MainViewControllerPeer::livePhotoCaptures(camera).livePhotoIndicator, nullptr);
    EXPECT_EQ(mark->opacity(), 1);
}

// Every request turns the photo connection to the way the device is held at the moment (here in
// landscape with its top to the left, while the screen still shows portrait), and the preview
// fades back in at the will-capture step over the request's own time: quickest for a burst,
// slowest for a bracket. The three timer modes are single shots once their countdown is over.
TEST(CaptureRequestTest, EachRequestOrientsThePhotoAndFadesThePreviewBackInItsOwnTime) {
    // Declared outside the loop, so the device stays turned for all modes and is upright again
    // only after the last rig is gone.
    const UprightAgainAfter upright;
    motion::SimulatedMotionSource::shared().setGravity({-1, 0, 0});
    struct Case {
        int mode;
        double fade;
    };
    for (const auto& c : {Case{0, 0.1}, Case{1, 0.3}, Case{2, 0.3}, Case{3, 0.3}, Case{4, 0.3}, Case{5, 0.5},
                          Case{6, 0.3}, Case{7, 0.3}, Case{8, 0.3}}) {
        SCOPED_TRACE(testing::Message() << "shooting mode " << c.mode);
        CaptureRig rig(smallStillProfile(), storeMode(c.mode));
        auto& camera = rig.camera();
        camera.fileFormatModel().set(FileFormat::jpg);
        // Both the orientation remembered from the screen and the connection's own start as
        // portrait. Landscape right on the connection can then only come from the motion source.
        MainViewControllerPeer::stillImageOrientation(camera) = capture::VideoOrientation::portrait;
        const auto connection = MainViewControllerPeer::photoOutput(camera)->connection(capture::MediaType::video);
        ASSERT_TRUE(connection);
        connection->setVideoOrientation(capture::VideoOrientation::portrait);

        // Called directly and not through the shutter, so the three timer modes skip their
        // countdown and queue their request at once.
        camera.capturePhoto();
        EXPECT_EQ(camera.controlCenterContainerView->isUserInteractionEnabled(), c.mode == 0);
        MainViewControllerPeer::sessionQueue(camera)->wait();
        EXPECT_EQ(connection->videoOrientation(), capture::VideoOrientation::landscapeRight);
        ASSERT_EQ(rig.inFlight(), 1u);

        std::shared_ptr<const layers::Animation> fade;
        // Goes forward in steps of 5 ms, for at most 2 s, so that the fade is found while it is
        // still on the layer. The shortest one lasts 0.1 s, or 20 steps; one large step could pass
        // over it altogether.
        for (int step = 0; step < 400 && !fade; ++step) {
            dispatch::Clock::advance(0.005);
            // The output reports its steps on a queue of its own, so this has to have run before
            // the layer is looked at. The zero advance after it adds no time, which keeps every
            // step at 5 ms.
            MainViewControllerPeer::photoOutput(camera)->callbackQueue()->wait();
            dispatch::Clock::advance(0);
            const auto layer = camera.previewView->layer();
            for (const auto& key : layer->animationKeys()) {
                if (layer->animationForKey(key)) fade = layer->animationForKey(key);
            }
        }
        ASSERT_TRUE(fade) << "the preview fades back in";
        EXPECT_DOUBLE_EQ(fade->duration, c.fade);
        ASSERT_TRUE(rig.settleUntilIdle());
        EXPECT_EQ(previewOpacity(camera), 1);
    }
}

// The photo's orientation is the device's, however the screen stands: each way of holding it,
// upside down included; a device lying flat, or without motion sensors, tells nothing of it and
// the screen's orientation holds.
TEST(CaptureRequestTest, ThePhotoTakesTheOrientationTheDeviceIsHeldIn) {
    using V = capture::VideoOrientation;
    const struct {
        const char* name;
        // Gravity along the device's own axes: y runs from bottom to top and x from left to right
        // across the screen, z points out of it. Upright is therefore -1 in y, and face up is
        // close to -1 in z.
        motion::Acceleration gravity;
        bool sensors;
        // Where the device tells nothing, this equals the screen's landscape right, as in the last
        // three rows. The tilted row shows that a large z alone does not mean flat: its part in
        // the screen's plane is about 0.61 and counts, while the 0.21 of the face-up row does not.
        V expected;  // with the screen in landscape right
    } cases[] = {
        {"portrait", {0, -1, 0}, true, V::portrait},
        {"upside down", {0, 1, 0}, true, V::portraitUpsideDown},
        {"top to the left", {-1, 0, 0}, true, V::landscapeRight},
        {"top to the right", {1, 0, 0}, true, V::landscapeLeft},
        {"tilted back in portrait", {0.1, -0.6, -0.8}, true, V::portrait},
        {"face up", {0.05, -0.2, -0.97}, true, V::landscapeRight},
        {"face down", {0, 0.1, 0.99}, true, V::landscapeRight},
        {"without motion sensors", {0, 1, 0}, false, V::landscapeRight},
    };
    const UprightAgainAfter upright;
    CaptureRig rig(smallStillProfile(), storeMode(1));
    auto& camera = rig.camera();
    camera.fileFormatModel().set(FileFormat::jpg);
    // Gives the screen an orientation other than the portrait of an upright phone, so that falling
    // back to the screen and reading the device lead to different results.
    MainViewControllerPeer::stillImageOrientation(camera) = V::landscapeRight;
    const auto connection = MainViewControllerPeer::photoOutput(camera)->connection(capture::MediaType::video);
    ASSERT_TRUE(connection);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& sensors = motion::SimulatedMotionSource::shared();
        sensors.setGravity(c.gravity);
        // Set in every row because all rows share one rig and one motion source. In the last row
        // gravity says upside down, and switching the sensors off must make the camera ignore it.
        sensors.setDeviceMotionAvailable(c.sensors);
        // Starts the connection from a value that differs from the expected one, so the check
        // cannot pass on what the previous row left there or on a request that changed nothing.
        connection->setVideoOrientation(c.expected == V::portrait ? V::landscapeLeft : V::portrait);
        camera.capturePhoto();
        MainViewControllerPeer::sessionQueue(camera)->wait();
        EXPECT_EQ(connection->videoOrientation(), c.expected);
        ASSERT_TRUE(rig.settleUntilIdle());
    }
}

// Single shots ask for the largest photo size only where the system lets a request ask for one.
TEST(CaptureRequestTest, ASingleShotAsksForItsSizeFromSystem16) {
    struct Case {
        device::SystemVersion system;
        bool sized;
    };
    // The last minor release before 16 and 16.0 itself stand on the two sides of the limit. Below
    // it the request keeps a width of 0, meaning that no size was set.
    for (const auto& c : {Case{{15, 7}, false}, Case{{16, 0}, true}}) {
        SCOPED_TRACE(c.system.major);
        const auto system = c.system;
        CaptureRig rig(smallStillProfile([system](device::DeviceProfile& p) { p.systemVersion = system; }), storeMode(1));
        auto& camera = rig.camera();
        camera.fileFormatModel().set(FileFormat::jpg);
        camera.capturePhoto();
        MainViewControllerPeer::sessionQueue(camera)->wait();
        const auto photo = std::dynamic_pointer_cast<PhotoCaptureDelegate>(rig.onlyInFlight());
        ASSERT_TRUE(photo);
        const auto dimensions = photo->requestedPhotoSettings->maxPhotoDimensions();
        EXPECT_EQ(dimensions.width != 0, c.sized);
        ASSERT_TRUE(rig.settleUntilIdle());
    }
}

// The capture-event interaction exists from 17.2; before it the volume buttons are read through
// the hidden volume view.
TEST(CaptureRequestTest, TheCaptureButtonsAreTakenFromSystem17Point2) {
    struct Case {
        device::SystemVersion system;
        bool interaction;
    };
    for (const auto& c : {Case{{17, 1}, false}, Case{{17, 2}, true}}) {
        SCOPED_TRACE(c.system.minor);
        const auto system = c.system;
        CaptureRig rig(smallStillProfile([system](device::DeviceProfile& p) { p.systemVersion = system; }));
        const auto& volume = MainViewControllerPeer::volumeCapture(rig.camera());
        // An id of 0 stands for no handler. The two checks together demand exactly one way of
        // reading the buttons, so that one press cannot arrive through both.
        EXPECT_EQ(volume.captureButtonsHandlerID != 0, c.interaction);
        EXPECT_EQ(volume.volumeView != nullptr, !c.interaction);
        // The handlers are registered for the whole process and not per rig. One left behind could
        // be called for a controller that is gone when a later test presses a button.
        if (volume.captureButtonsHandlerID != 0) device::HardwareButtons::removeHandler(volume.captureButtonsHandlerID);
    }
}

// The waiting mark on the thumbnail follows the photo-processing step.
TEST(CaptureRequestTest, TheProcessingStepStartsAndStopsTheThumbnailsWaiting) {
    CaptureRig rig;
    auto& camera = rig.camera();
    camera.captureProcessingChanged(true);
    // The button is changed on the main queue and not within the call, so the queue has to be
    // emptied before the mark is read.
    rig.drain();
    EXPECT_TRUE(camera.cameraRollButton->isWaiting());
    camera.captureProcessingChanged(false);
    rig.drain();
    EXPECT_FALSE(camera.cameraRollButton->isWaiting());
}

// The controls come free at the did-capture step on 17 and later, at the processed photo before.
TEST(CaptureRequestTest, TheControlsComeFreeAtTheStepOfTheSystem) {
    struct Case {
        device::SystemVersion system;
        bool freeAtCapture;
    };
    for (const auto& c : {Case{{18, 2}, true}, Case{{17, 0}, true}, Case{{16, 4}, false}}) {
        SCOPED_TRACE(c.system.major);
        const auto system = c.system;
        CaptureRig rig(smallStillProfile([system](device::DeviceProfile& p) { p.systemVersion = system; }));
        auto& camera = rig.camera();
        // Puts the controls into the state of a press under way, without a capture. It is used
        // before both steps, so that what each step releases is seen by itself.
        const auto lock = [&camera] {
            camera.shutterButton->setEnabled(false);
            camera.shutterButton->setUserInteractionEnabled(false);
            camera.controlCenterContainerView->setUserInteractionEnabled(false);
        };
        lock();
        // The two steps are called by hand, in the order of a real capture. On 17 and later the
        // first one frees the controls; on 16.4 it has to leave all three locked.
        camera.captureDidCapturePhoto();
        rig.drain();
        EXPECT_EQ(camera.shutterButton->enabled(), c.freeAtCapture);
        EXPECT_EQ(camera.shutterButton->isUserInteractionEnabled(), c.freeAtCapture);
        EXPECT_EQ(camera.controlCenterContainerView->isUserInteractionEnabled(), c.freeAtCapture);
        lock();
        // With the controls locked once more, the processed photo frees them on 16.4 and leaves
        // them alone on 17 and later. Freeing them there too could unlock a following press that
        // is still under way.
        camera.captureDidFinishProcessing(nullptr, 0);
        rig.drain();
        EXPECT_EQ(camera.shutterButton->enabled(), !c.freeAtCapture);
        EXPECT_EQ(camera.shutterButton->isUserInteractionEnabled(), !c.freeAtCapture);
        EXPECT_EQ(camera.controlCenterContainerView->isUserInteractionEnabled(), !c.freeAtCapture);
    }
}

TEST(CaptureRequestTest, TheCaptureValuesFollowGeotaggingAndTheCopyrightSetting) {
    CaptureRig rig(smallStillProfile(), storeMode(1));
    auto& camera = rig.camera();
    {
        // Location updates and captures share this dictionary, so it is written under its mutex.
        // The block releases the mutex before the captures below, which read the dictionary for
        // their own copy.
        const std::lock_guard lock(MainViewControllerPeer::locationMetadata(camera).gpsDictionaryMutex);
        MainViewControllerPeer::locationMetadata(camera).gpsDictionary.set("Latitude", foundation::Value(33.5));
        MainViewControllerPeer::locationMetadata(camera).gpsDictionary.set("Longitude", foundation::Value(151.2));
    }
    struct Case {
        bool geotagging;
        std::optional<foundation::Value> copyright;
        bool expectGPS;
        std::optional<std::string> expectCopyright;
    };
    const Case cases[] = {
        {true, foundation::Value("Jo"), true, "Jo"},
        {false, foundation::Value("Jo"), false, "Jo"},
        {true, std::nullopt, true, std::nullopt},
        {true, foundation::Value(7), true, std::nullopt},
        {true, foundation::Value("%@ %d %s"), true, "%@ %d %s"},
    };
    for (const auto& c : cases) {
        camera.geoLocationOn = c.geotagging;
        if (c.copyright) camera.settings->set(*c.copyright, "settingCopyright");
        else camera.settings->removeObject("settingCopyright");
        camera.capturePhoto();
        MainViewControllerPeer::sessionQueue(camera)->wait();
        const auto photo = std::dynamic_pointer_cast<PhotoCaptureDelegate>(rig.onlyInFlight());
        ASSERT_TRUE(photo);
        EXPECT_EQ(photo->gpsDictionary.has_value(), c.expectGPS);
        if (c.expectGPS) { EXPECT_EQ(photo->gpsDictionary->find("Latitude")->doubleValue(), 33.5); }
        EXPECT_EQ(photo->copyrightKeyForTiff, c.expectCopyright);
        ASSERT_TRUE(rig.settleUntilIdle());
    }
    EXPECT_EQ(rig.shotCount(), static_cast<int>(std::size(cases)));
    // Geotagging on but no fix yet (the dictionary holds no place): no GPS block at all.
    {
        const std::lock_guard lock(MainViewControllerPeer::locationMetadata(camera).gpsDictionaryMutex);
        MainViewControllerPeer::locationMetadata(camera).gpsDictionary = foundation::ValueDictionary{};
        // The dictionary is not empty, but a version alone says nothing about a place or a
        // direction. The decision therefore cannot rest on whether the dictionary holds anything
        // at all.
        MainViewControllerPeer::locationMetadata(camera).gpsDictionary.set("GPSVersion", foundation::Value(2));
    }
    camera.geoLocationOn = true;
    camera.capturePhoto();
    MainViewControllerPeer::sessionQueue(camera)->wait();
    const auto unlocated = std::dynamic_pointer_cast<PhotoCaptureDelegate>(rig.onlyInFlight());
    ASSERT_TRUE(unlocated);
    EXPECT_FALSE(unlocated->gpsDictionary.has_value());
    ASSERT_TRUE(rig.settleUntilIdle());
    // A heading before the first fix: the photo still says which way the camera looked.
    {
        const std::lock_guard lock(MainViewControllerPeer::locationMetadata(camera).gpsDictionaryMutex);
        // Adds a direction to the dictionary that so far holds just the version. This is enough
        // for the block to go with the photo, and the missing latitude must stay missing instead
        // of turning up as 0.
        auto& dictionary = MainViewControllerPeer::locationMetadata(camera).gpsDictionary;
        dictionary.set("DestBearing", foundation::Value(350.0));
        dictionary.set("DestBearingRef", foundation::Value("T"));
        dictionary.set("ImgDirection", foundation::Value(350.0));
        dictionary.set("ImgDirectionRef", foundation::Value("T"));
    }
    camera.capturePhoto();
    MainViewControllerPeer::sessionQueue(camera)->wait();
    const auto headed = std::dynamic_pointer_cast<PhotoCaptureDelegate>(rig.onlyInFlight());
    ASSERT_TRUE(headed);
    ASSERT_TRUE(headed->gpsDictionary.has_value());
    ASSERT_NE(headed->gpsDictionary->find("ImgDirection"), nullptr);
    EXPECT_EQ(headed->gpsDictionary->find("ImgDirection")->doubleValue(), 350.0);
    EXPECT_EQ(headed->gpsDictionary->find("Latitude"), nullptr);
    ASSERT_TRUE(rig.settleUntilIdle());
}

// A press that ends without a capture gives the preview and the controls back at once, and leaves
// nothing in flight: whether the camera had stopped before the press's turn came (then no capture
// is asked of it, and the output has nothing to refuse) or the output refused the request.
TEST(CaptureRequestTest, APressWithoutACaptureGivesTheCameraBack) {
    struct Case {
        const char* what;
        // Puts the camera into the state that keeps the press from giving a photo. A plain
        // function pointer is enough, since the functions in the table capture nothing and get the
        // camera handed in.
        void (*before)(MainViewController&);
        // Both texts are looked for as parts of the log. The second belongs to the other way of
        // failing, so a row also proves that the press did not run through both.
        const char* printed;
        const char* notPrinted;
    };
    const Case cases[] = {
        {"the camera stopped",
         [](MainViewController& camera) { MainViewControllerPeer::sessionQueue(camera)->sync([&camera] { MainViewControllerPeer::session(camera)->stopRunning(); }); },
         "No capture: the camera stopped before the shot.", "Error capturing photo"},
        {"the output refused",
         [](MainViewController& camera) { MainViewControllerPeer::photoOutput(camera)->connection(capture::MediaType::video)->setEnabled(false); },
         "Error capturing photo: ", "No capture"},
        // Without a photo connection the orientation is left alone and the request still goes to
        // the output, which refuses it.
        {"no photo connection",
         [](MainViewController& camera) {
             // The inputs are removed on the session queue, in one configuration change. Without
             // an input there is nothing for the output to be connected to, so its video
             // connection goes as well while the session itself is not stopped.
             MainViewControllerPeer::sessionQueue(camera)->sync([&camera] {
                 const auto session = MainViewControllerPeer::session(camera);
                 session->beginConfiguration();
                 for (const auto& input : session->inputs()) session->removeInput(input);
                 session->commitConfiguration();
             });
             ASSERT_EQ(MainViewControllerPeer::photoOutput(camera)->connection(capture::MediaType::video), nullptr);
         },
         "Error capturing photo: ", "No capture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaptureRig rig(smallStillProfile(), storeMode(1));
        auto& camera = rig.camera();
        c.before(camera);
        testsupport::LogCapture::begin();
        // Goes through the button and not through capturePhoto, because the button's own lock is
        // part of what has to be undone.
        camera.shutterButton->triggerShutter();
        EXPECT_FALSE(camera.shutterButton->enabled());
        MainViewControllerPeer::sessionQueue(camera)->wait();
        // The log is closed only after the session queue has run, since that is where the press is
        // given up and the message printed.
        const auto printed = testsupport::LogCapture::end();
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        EXPECT_EQ(printed.find(c.notPrinted), std::string::npos) << printed;
        EXPECT_EQ(rig.inFlight(), 0u);
        // The capture is already out of the table at this point, but the preview and the controls
        // are given back on the main queue and need it emptied first.
        rig.drain();
        EXPECT_EQ(previewOpacity(camera), 1);
        EXPECT_TRUE(camera.shutterButton->enabled());
        EXPECT_TRUE(camera.controlCenterContainerView->isUserInteractionEnabled());
        // A press without a photo does not count. The setting is still absent here, and an absent
        // count reads as 0.
        EXPECT_EQ(rig.shotCount(), 0);
    }
}

TEST(CaptureRequestTest, ACompletionForAnUnknownCaptureStillRunsItsFollowUp) {
    CaptureRig rig;
    auto& camera = rig.camera();
    const auto stranger = testing_support::makeIgnoringDelegate();
    bool ran = false;
    // This delegate was never entered among the captures in progress, so there is nothing to
    // remove for it. The follow-up must run all the same, or whatever waits for the end of the
    // capture would wait for good.
    camera.captureCompleted(*stranger, [&ran] { ran = true; });
    rig.drain();
    EXPECT_TRUE(ran);
    camera.incrementShotCount();
    camera.incrementShotCount();
    EXPECT_EQ(rig.shotCount(), 2) << "absent counts from 0";
}

// The hardware capture buttons; a controller that writes down the requests sent to the router.
class RoutedController : public MainViewController {
public:
    std::vector<std::string> routed;
    // Writes the request down instead of carrying it out, so the test can compare the exact
    // requests and the camera does not really change during a row.
    void performExternalRequest(const std::string& request) override { routed.push_back(request); }
};

TEST(CaptureRequestTest, TheHardwareCaptureButtons) {
    using Phase = MainViewController::CaptureEvent::Phase;
    struct Step {
        bool primary;
        Phase phase;
    };
    struct Case {
        const char* name;
        // Zero stands for the burst and 1 for the single shot, which differ in when the secondary
        // button fires: at the press or at the release.
        int mode;
        std::vector<Step> steps;
        // Used twice, for the captures in flight right after the steps and for the assets saved in
        // the end, as each capture here gives one asset.
        std::size_t captures;
        std::vector<std::string> routed;
    };
    const auto selectNext = std::vector<std::string>{"orvela://selectNextBackCamera"};
    const Case cases[] = {
        {"secondary in single shot: at the release", 1, {{false, Phase::began}, {false, Phase::ended}}, 1, {}},
        {"secondary in burst: at the press", 0, {{false, Phase::began}, {false, Phase::ended}}, 1, {}},
        // The secondary's release is void while the primary is down; the primary's own release,
        // once the secondary is up again, selects the next camera.
        {"secondary released while the primary is held", 1,
         {{true, Phase::began}, {false, Phase::began}, {false, Phase::ended}, {true, Phase::ended}}, 0, selectNext},
        {"primary released alone", 1, {{true, Phase::began}, {true, Phase::ended}}, 0, selectNext},
        {"primary released while the secondary is held", 1,
         {{false, Phase::began}, {true, Phase::began}, {true, Phase::ended}, {false, Phase::cancelled}}, 0, {}},
        {"a cancelled secondary", 1, {{false, Phase::began}, {false, Phase::cancelled}}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<RoutedController> routedController;
        // The rig builds its camera through this function. The test keeps the pointer to the
        // derived class as well, because the rig hands out the base class, which knows nothing of
        // the recorded requests.
        CaptureRig rig(smallStillProfile(), storeMode(c.mode), [&routedController] {
            routedController = std::make_shared<RoutedController>();
            return routedController;
        });
        auto& camera = rig.camera();
        for (const auto& step : c.steps) {
            if (step.primary) camera.handlePrimaryCaptureEvent({step.phase});
            else camera.handleSecondaryCaptureEvent({step.phase});
        }
        MainViewControllerPeer::sessionQueue(camera)->wait();
        // Also 1 for the burst row: its release comes before any photo has been processed, so the
        // burst has no reason to go on.
        EXPECT_EQ(rig.inFlight(), c.captures);
        EXPECT_EQ(routedController->routed, c.routed);
        // Every row ends with both buttons up, whether by release or by cancel. An event still
        // remembered here would make the next primary release look as if the secondary were held.
        EXPECT_EQ(MainViewControllerPeer::volumeCapture(camera).volumeDownEvent, nullptr);
        ASSERT_TRUE(rig.settleUntilIdle());
        EXPECT_EQ(rig.assets().size(), c.captures);
    }
}

// Held down in burst mode, the secondary button keeps the burst going; its release ends it.
TEST(CaptureRequestTest, ABurstGoesOnWhileTheSecondaryButtonIsHeld) {
    using Phase = MainViewController::CaptureEvent::Phase;
    CaptureRig rig(smallStillProfile(), storeMode(0));
    auto& camera = rig.camera();
    testsupport::LogCapture::begin();
    // The press alone starts the burst, and nothing sets the shutter button's own pressed state.
    // For the burst, the held event of the hardware button has to count as much as a finger on the
    // screen.
    camera.handleSecondaryCaptureEvent({Phase::began});
    rig.settle(1.5);
    camera.handleSecondaryCaptureEvent({Phase::ended});
    ASSERT_TRUE(rig.settleUntilIdle());
    const auto printed = testsupport::LogCapture::end();
    const auto shots = rig.assets().size();
    EXPECT_GE(shots, 3u);
    // The line is printed when the burst goes on by itself, so it shows that the additional shots
    // came from holding the button and not from repeated presses.
    EXPECT_NE(printed.find("Burst Shutter Again\n"), std::string::npos);
    rig.settle(1);
    EXPECT_EQ(rig.assets().size(), shots);
}

// The host's button presses reach the same handlers: a press is a press and a release.
TEST(CaptureRequestTest, APressOfTheSecondaryCaptureButtonTakesAPhoto) {
    // The registry of handlers outlives single tests, so it is emptied before the rig installs its
    // own. A handler from elsewhere could otherwise take the press.
    device::HardwareButtons::reset();
    CaptureRig rig(smallStillProfile(), storeMode(1));
    ASSERT_NE(MainViewControllerPeer::volumeCapture(rig.camera()).captureButtonsHandlerID, 0u) << "installed by the view set-up on 17.2 and later";
    // Stands for a whole press with its release. In single-shot mode the secondary button fires at
    // the release, so one call has to give exactly one capture.
    EXPECT_TRUE(device::HardwareButtons::press(device::HardwareButton::captureSecondary));
    rig.drain();
    EXPECT_EQ(rig.inFlight(), 1u);
    ASSERT_TRUE(rig.settleUntilIdle());
    EXPECT_EQ(rig.assets().size(), 1u);
    // Done while the rig still exists, because the id is read from its controller.
    device::HardwareButtons::removeHandler(MainViewControllerPeer::volumeCapture(rig.camera()).captureButtonsHandlerID);
    device::HardwareButtons::reset();
}

}  // namespace
}  // namespace capture_request_tests
