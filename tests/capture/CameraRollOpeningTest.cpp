// The camera's side of the camera roll: what a press on the camera-roll button opens for each
// state of the photo library (an alert, a question, the roll), whether the camera stops behind
// the roll, and what each way of closing it gives back.
#include "support/CameraScreenHarness.h"
#include "support/CameraStartup.h"
#include "tests/support/GreyJpeg.h"
#include "tests/support/MainViewControllerPeer.h"
#include "tests/support/PhotoLibraryTest.h"

#include "camera_roll/CameraRollVC.h"
#include "common/AlertButton.h"
#include "common/AlertVC.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/capture/Session.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/layers/Layer.h"
#include "platform/layers/SpringAnimation.h"
#include "camera_roll/CameraRollPhotoPC.h"
#include "camera_roll/BasicInfoCell.h"
#include "camera_roll/ExifViewVC.h"
#include "platform/ui/CollectionView.h"
#include "camera_screen/CameraRollButton.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/ui/Application.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/TipPopoverViewController.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/ReviewController.h"
#include "platform/ui/Window.h"

#include "platform/dispatch/Timer.h"
#include "platform/location/Heading.h"
#include "platform/location/Location.h"
#include "platform/location/LocationManager.h"
#include "platform/location/LocationManagerDelegate.h"
#include "platform/location/SimulatedLocationSource.h"
#include "platform/motion/MotionManager.h"
#include "preview/LevelGuide.h"
#include "preview/MetalObject.h"
#include "preview/PreviewView.h"
#include "platform/capture/Connection.h"
#include "platform/capture/PreviewLayer.h"
#include "capture/HistogramFeeds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace camera_roll_opening_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::layoutProfile;
using testing_support::loadProfile;
using testing_support::startCamera;

class CameraRollOpeningTest : public test_support::PhotoLibraryTest {
protected:
    void TearDown() override {
        if (camera) settle();
        window.reset();
        camera.reset();
        harness.reset();
        capture::Device::resetAll();
        capture::Authorization::reset();
        test_support::PhotoLibraryTest::TearDown();
    }

    void start(const char* profile = "phone-notched") {
        capture::Authorization::reset();
        harness = std::make_unique<CameraScreenHarness>(layoutProfile(profile));
        camera = std::make_shared<MainViewController>();
        window = startCamera(camera);
        settle();
        ui::FeedbackLog::shared().clear();
        ui::ReviewController::resetCount();
    }
    void settle() {
        for (int round = 0; round < 3; ++round) {
            MainViewControllerPeer::sessionQueue(*camera)->wait();
            dispatch::Clock::advance(0.5);
        }
    }
    void savePhoto() {
        const auto outcome = library->performChangesAndWait([] {
            auto request = photos::AssetCreationRequest::creationRequestForAsset();
            request->addResource(photos::ResourceType::photo, test_support::greyJpeg(64));
        });
        ASSERT_TRUE(outcome);
    }
    std::shared_ptr<app::AlertVC> alert() const {
        return std::dynamic_pointer_cast<app::AlertVC>(camera->presentedViewController());
    }
    bool sessionRuns() const { return MainViewControllerPeer::session(*camera)->isRunning(); }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<MainViewController> camera;
    std::shared_ptr<ui::Window> window;
};

TEST_F(CameraRollOpeningTest, AnEmptyOrRefusedLibraryGetsItsAlertOnceAndTheCameraRunsOn) {
    struct Case {
        photos::AuthorizationStatus status;
        const char* title;
        const char* body;
        const char* button1;
        std::optional<std::string> button2;
        double iconTopMargin;
    };
    const Case cases[] = {
        {photos::AuthorizationStatus::authorized, "No Photos or Videos", "Your Photo Library appears to be empty.", "OK",
         std::nullopt, 12},
        {photos::AuthorizationStatus::denied, "Photos Access Denied",
         "To allow Orvela to save and view photos, go to Privacy in System Settings.", "Settings", "OK", 16},
        {photos::AuthorizationStatus::restricted, "Photos Access Denied",
         "To allow Orvela to save and view photos, go to Privacy in System Settings.", "Settings", "OK", 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        start();
        library->setAuthorizationStatus(c.status);
        camera->openCameraRoll(true, true);
        settle();
        const auto shown = alert();
        ASSERT_TRUE(shown);
        EXPECT_FALSE(camera->cameraRollVC);
        EXPECT_THAT(ui::FeedbackLog::shared().descriptions(), ::testing::Contains("notification error"));
        EXPECT_EQ(shown->titleMain()->text(), c.title);
        EXPECT_EQ(shown->body()->text(), c.body);
        EXPECT_EQ(shown->button1()->title(), c.button1);
        EXPECT_EQ(shown->button2()->isHidden(), !c.button2);
        if (c.button2) {
            EXPECT_EQ(shown->button2()->title(), *c.button2);
        }
        EXPECT_EQ(shown->iconWidth(), 32);
        EXPECT_EQ(shown->iconTopMargin(), c.iconTopMargin);
        EXPECT_TRUE(sessionRuns());

        // A second press while the alert is up shows no second alert.
        ui::FeedbackLog::shared().clear();
        camera->openCameraRoll(true, true);
        settle();
        EXPECT_EQ(alert(), shown);
        EXPECT_THAT(ui::FeedbackLog::shared().descriptions(), ::testing::IsEmpty());
        TearDown();
        test_support::PhotoLibraryTest::SetUp();
    }
}

TEST_F(CameraRollOpeningTest, AnUnaskedLibraryIsOnlyAskedAndTheNextPressOpensTheRoll) {
    savePhoto();
    start();
    library->setAuthorizationStatus(photos::AuthorizationStatus::notDetermined);
    library->setRequestAnswer(photos::AuthorizationStatus::authorized);
    camera->openCameraRoll(true, true);
    settle();
    EXPECT_FALSE(camera->cameraRollVC);
    EXPECT_FALSE(camera->presentedViewController());
    EXPECT_EQ(library->authorizationStatus(), photos::AuthorizationStatus::authorized);
    camera->openCameraRoll(true, true);
    settle();
    EXPECT_TRUE(camera->cameraRollVC);
}

// The button's press stops the session behind the roll, an outside request's does not; either
// way the camera is paused, the volume buttons take no photo and the screen may sleep. Closing
// gives all of it back, and only the close button asks for a review.
TEST_F(CameraRollOpeningTest, TheRollPausesTheCameraAndEachCloseGivesItBack) {
    savePhoto();
    struct Case {
        const char* opener;
        bool stopsSession;
        bool byDrag;
    };
    for (const auto& c : {Case{"button", true, false}, Case{"request", false, true}}) {
        SCOPED_TRACE(c.opener);
        start();
        ui::Application::shared()->setIdleTimerDisabled(true);
        camera->openCameraRoll(true, c.stopsSession);
        settle();
        ASSERT_TRUE(camera->cameraRollVC);
        EXPECT_EQ(sessionRuns(), !c.stopsSession);
        EXPECT_FALSE(MainViewControllerPeer::volumeSnapPossible(*camera));
        EXPECT_FALSE(ui::Application::shared()->isIdleTimerDisabled());
        if (const auto screen = camera->activePreviewScreenView()) {
            EXPECT_TRUE(screen->isHidden());
        }

        if (c.byDrag) {
            camera->setCameraPaused(false, true, false);
            camera->cameraRollVC->dismiss(false);
            camera->cameraRollDidCloseByDrag();
        } else {
            camera->cameraRollVC->dismiss(true, [weak = std::weak_ptr<MainViewController>(camera)] {
                if (const auto self = weak.lock()) self->closeCameraRoll([] {});
            });
        }
        settle();
        EXPECT_FALSE(camera->cameraRollVC);
        EXPECT_TRUE(sessionRuns());
        EXPECT_TRUE(MainViewControllerPeer::volumeSnapPossible(*camera));
        EXPECT_TRUE(ui::Application::shared()->isIdleTimerDisabled());
        EXPECT_EQ(ui::ReviewController::requestCount(), c.byDrag ? 0 : 1);
        if (const auto screen = camera->activePreviewScreenView()) {
            EXPECT_FALSE(screen->isHidden());
        }
        TearDown();
        test_support::PhotoLibraryTest::SetUp();
        savePhoto();
    }
}

// Back in the foreground with the roll up, the pager's outside-editor button follows whether the
// editor is on the device now.
TEST_F(CameraRollOpeningTest, BackInTheForegroundTheOpenRollLooksForTheEditorAgain) {
    savePhoto();
    start();
    camera->openCameraRoll(true, true);
    settle();
    ASSERT_TRUE(camera->cameraRollVC);
    const auto pager = camera->cameraRollVC->topPager();
    ASSERT_TRUE(pager);
    const auto& button = pager->exifView()->darkrooomButton();
    button->setHidden(true);
    ui::Application::shared()->registerInstalledScheme(ExifViewVC::rederezoScheme);
    camera->applicationWillEnterForeground();
    EXPECT_FALSE(button->isHidden());
}

// Behind the roll the camera stops following where it is, where it points and how it is held;
// the roll's own resume gives all three back, the level guide's motion among them.
TEST_F(CameraRollOpeningTest, TheRollsResumeGivesBackThePlaceTheHeadingAndTheLevel) {
    struct Counting : location::LocationManagerDelegate {
        int fixes = 0, headings = 0;
        void locationManagerDidUpdateLocations(location::LocationManager&, const std::vector<location::Location>&) override {
            ++fixes;
        }
        void locationManagerDidUpdateHeading(location::LocationManager&, const location::Heading&) override { ++headings; }
    };
    savePhoto();
    start();
    MainViewControllerPeer::levelNumber(*camera) = 1;
    camera->addLevelGuide(false);
    const auto motion = MainViewControllerPeer::levelGuide(*camera).motionManager;
    ASSERT_TRUE(motion && motion->isDeviceMotionActive());
    const auto manager = MainViewControllerPeer::gpsLocationManager(*camera);
    ASSERT_TRUE(manager);
    const auto counting = std::make_shared<Counting>();
    manager->setDelegate(counting);
    auto& source = location::SimulatedLocationSource::shared();
    // The fix and the reading given here go with the test: later cameras start without them.
    struct ForgetTheFix {
        location::SimulatedLocationSource& source;
        location::AuthorizationStatus status = source.authorizationStatus();
        location::AuthorizationStatus answer = source.requestAnswer();
        ~ForgetTheFix() {
            source.reset();
            source.setRequestAnswer(answer);
            source.setAuthorizationStatus(status);
        }
    } forget{source};
    const auto moveAndTurn = [&](double latitude) {
        source.setLocation(location::Location({latitude, 13.4}, 30, 5.0, 3.0, 90.0, 1, foundation::Date::now()));
        location::Heading heading;
        heading.magneticHeading = heading.trueHeading = latitude;
        source.setHeading(heading);
        settle();
    };

    camera->openCameraRoll(true, true);
    settle();
    ASSERT_TRUE(camera->cameraRollVC);
    EXPECT_FALSE(motion->isDeviceMotionActive());
    counting->fixes = counting->headings = 0;
    moveAndTurn(52.5);
    EXPECT_EQ(counting->fixes, 0);
    EXPECT_EQ(counting->headings, 0);

    camera->setCameraPaused(false, true, false);
    settle();
    EXPECT_TRUE(sessionRuns());
    const auto resumedMotion = MainViewControllerPeer::levelGuide(*camera).motionManager;
    ASSERT_TRUE(resumedMotion);
    EXPECT_TRUE(resumedMotion->isDeviceMotionActive());
    moveAndTurn(52.6);
    EXPECT_GT(counting->fixes, 0);
    EXPECT_GT(counting->headings, 0);
    manager->setDelegate(camera->gpsLocationManagerDelegate());
}

// The exposure screen's histogram stops behind the roll and starts again when it closes, by the
// close button or by a drag; the closure given to the close runs once the roll is gone and the
// volume buttons take photos again.
TEST_F(CameraRollOpeningTest, ClosingStartsTheOpenScreensHistogramAgainBeforeItRunsTheClosure) {
    savePhoto();
    for (const bool byDrag : {false, true}) {
        SCOPED_TRACE(byDrag ? "drag" : "close button");
        start();
        ASSERT_EQ(camera->activePreviewVC, ActivePreviewViewController::defaultVC);
        camera->setExposureHistogramVisible(true);
        const auto& feeds = MainViewControllerPeer::histogramFeeds(*camera);
        ASSERT_TRUE(feeds.histogramUpdateTimer && feeds.histogramUpdateTimer->isValid());
        camera->openCameraRoll(true, true);
        settle();
        ASSERT_TRUE(camera->cameraRollVC);
        ASSERT_FALSE(feeds.histogramUpdateTimer && feeds.histogramUpdateTimer->isValid()) << "stopped behind the roll";

        if (byDrag) {
            camera->cameraRollVC->dismiss(false);
            camera->cameraRollDidCloseByDrag();
        } else {
            std::vector<std::string> seen;
            camera->cameraRollVC->dismiss(true, [weak = std::weak_ptr<MainViewController>(camera), &seen] {
                const auto self = weak.lock();
                if (!self) return;
                self->closeCameraRoll([&seen, self] {
                    seen.push_back(self->cameraRollVC ? "roll held" : "roll gone");
                    const auto& timer = MainViewControllerPeer::histogramFeeds(*self).histogramUpdateTimer;
                    seen.push_back(timer && timer->isValid() ? "histogram runs" : "histogram stopped");
                    seen.push_back(MainViewControllerPeer::volumeSnapPossible(*self) ? "volume capture" : "no volume capture");
                });
            });
            settle();
            EXPECT_EQ(seen, (std::vector<std::string>{"roll gone", "histogram runs", "volume capture"}));
        }
        settle();
        EXPECT_FALSE(camera->cameraRollVC);
        EXPECT_TRUE(feeds.histogramUpdateTimer && feeds.histogramUpdateTimer->isValid());
        camera->setExposureHistogramVisible(false);
        TearDown();
        test_support::PhotoLibraryTest::SetUp();
        savePhoto();
    }
}

// A committed preview of the last photo opens the roll as the button does, but with the status
// bar shown, and pauses the camera behind it; a second commit while it is up opens nothing more.
TEST_F(CameraRollOpeningTest, ACommittedPreviewOpensTheRollWithTheStatusBarShown) {
    savePhoto();
    start();
    camera->commitCameraRollPreview();
    settle();
    const auto roll = camera->cameraRollVC;
    ASSERT_TRUE(roll);
    EXPECT_EQ(camera->presentedViewController(), roll);
    EXPECT_FALSE(roll->isNavigationBarHidden());
    EXPECT_FALSE(roll->prefersStatusBarHidden());
    EXPECT_FALSE(MainViewControllerPeer::volumeSnapPossible(*camera));
    EXPECT_FALSE(sessionRuns());
    camera->commitCameraRollPreview();
    settle();
    EXPECT_EQ(camera->cameraRollVC, roll);

    roll->dismiss(true, [weak = std::weak_ptr<MainViewController>(camera)] {
        if (const auto self = weak.lock()) self->closeCameraRoll([] {});
    });
    settle();
    EXPECT_FALSE(camera->cameraRollVC);
    EXPECT_TRUE(sessionRuns());
}

// Opened from the button's preview, the roll's basic-information card is refreshed 0.2 s after:
// depth buttons marked on a photo without depth are taken off again then, not before.
TEST_F(CameraRollOpeningTest, ACommittedPreviewRefreshesTheBasicCardAFifthOfASecondLater) {
    savePhoto();
    start();
    camera->commitCameraRollPreview();
    dispatch::Clock::advance(0.05);
    const auto roll = camera->cameraRollVC;
    ASSERT_TRUE(roll);
    const auto pager = std::dynamic_pointer_cast<CameraRollPhotoPC>(roll->visibleViewController());
    ASSERT_TRUE(pager && pager->exifView());
    pager->exifView()->loadViewIfNeeded();
    pager->exifView()->collectionView()->layoutIfNeeded();
    const auto card = std::dynamic_pointer_cast<BasicInfoCell>(pager->exifView()->collectionView()->cellForItem({0, 0}));
    ASSERT_TRUE(card);
    card->updateDepthButtons(true, true);
    ASSERT_TRUE(card->depthMapsButton()->isEnabled());
    dispatch::Clock::advance(0.1);
    EXPECT_TRUE(card->depthMapsButton()->isEnabled()) << "refreshed too early";
    dispatch::Clock::advance(0.1);
    EXPECT_FALSE(card->depthMapsButton()->isEnabled());
    settle();
    roll->dismiss(false, [weak = std::weak_ptr<MainViewController>(camera)] {
        if (const auto self = weak.lock()) self->closeCameraRoll([] {});
    });
    settle();
}

// The magnifier's first-use tip comes once the camera shows: a magnifier still growing as the roll
// comes in (it goes once the roll is in) asks for no tip over the roll, and the tip waits for the
// magnifier's next coming over the camera.
TEST_F(CameraRollOpeningTest, AMagnifierGrowingAsTheRollComesInLeavesItsTipForLater) {
    savePhoto();
    start();
    const auto settings = defaults::UserDefaults::standard();
    settings->removeObject("TipShownMagnifier");
    std::vector<std::string> warnings;
    const auto previous = foundation::setLogSink([&warnings](foundation::LogLevel level, const std::string& text) {
        if (level >= foundation::LogLevel::Warning) warnings.push_back(text);
    });
    camera->showMagnifier();
    dispatch::Clock::advance(0.1);
    ASSERT_TRUE(MainViewControllerPeer::isMagnifierUp(*camera));
    camera->openCameraRoll(true, true);
    settle();
    foundation::setLogSink(previous);
    const auto roll = camera->cameraRollVC;
    ASSERT_TRUE(roll);
    EXPECT_EQ(camera->presentedViewController(), roll);
    EXPECT_EQ(roll->presentedViewController(), nullptr);
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
    EXPECT_FALSE(MainViewControllerPeer::isMagnifierUp(*camera));
    EXPECT_FALSE(settings->object("TipShownMagnifier").has_value());

    roll->dismiss(false, [weak = std::weak_ptr<MainViewController>(camera)] {
        if (const auto self = weak.lock()) self->closeCameraRoll([] {});
    });
    settle();
    camera->showMagnifier();
    settle();
    const auto tip = std::dynamic_pointer_cast<ui::TipPopoverViewController>(camera->presentedViewController());
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->sourceView(), MainViewControllerPeer::magnifier(*camera).magnifierView);
    EXPECT_TRUE(settings->object("TipShownMagnifier").has_value());
    tip->dismiss(false);
    camera->removeMagnifierIfPresent();
}

// The roll comes in with its transition when asked to animate, and at once when not.
TEST_F(CameraRollOpeningTest, TheRollIsPresentedAnimatedOnlyWhenAskedTo) {
    savePhoto();
    start();
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated);
        camera->openCameraRoll(animated, true);
        dispatch::Clock::advance(0);
        const auto roll = camera->cameraRollVC;
        ASSERT_TRUE(roll);
        EXPECT_EQ(camera->presentedViewController(), roll);
        EXPECT_EQ(roll->isBeingPresented(), animated);
        settle();
        EXPECT_FALSE(roll->isBeingPresented());
        roll->dismiss(false, [weak = std::weak_ptr<MainViewController>(camera)] {
            if (const auto self = weak.lock()) self->closeCameraRoll([] {});
        });
        settle();
        ASSERT_FALSE(camera->cameraRollVC);
    }
}

// Closed from the grid, the roll shows the camera-roll button again at once, slides the grid down
// by its height and the close button by 100 points, on a spring that starts against its way.
TEST_F(CameraRollOpeningTest, FromTheGridTheRollSlidesDownOnASpringThatStartsAgainstItsWay) {
    savePhoto();
    start();
    camera->openCameraRoll(true, true);
    settle();
    const auto roll = camera->cameraRollVC;
    ASSERT_TRUE(roll);
    roll->popViewController(false);
    settle();
    ASSERT_FALSE(roll->topPager());
    const auto grid = roll->topViewController();
    ASSERT_TRUE(grid);
    const double height = grid->view()->bounds().size.height;
    const auto close = roll->closeButton();
    roll->dismiss(true, [weak = std::weak_ptr<MainViewController>(camera)] {
        if (const auto self = weak.lock()) self->closeCameraRoll([] {});
    });
    dispatch::Clock::advance(0.01);
    EXPECT_EQ(camera->cameraRollButton->alpha(), 1);
    EXPECT_DOUBLE_EQ(grid->view()->transform().ty, height);
    EXPECT_DOUBLE_EQ(close->transform().ty, 100);
    std::shared_ptr<const layers::SpringAnimation> spring;
    for (const auto& key : close->layer()->animationKeys())
        if (const auto found = std::dynamic_pointer_cast<const layers::SpringAnimation>(close->layer()->animationForKey(key)))
            spring = found;
    ASSERT_TRUE(spring);
    EXPECT_EQ(spring->initialVelocity, -1);
    settle();
    EXPECT_FALSE(camera->cameraRollVC);
}

// Pausing holds or keeps the last frame and stops the session only when asked; resuming lets the
// preview run again, through the renderer when there is one, and starts the session.
TEST_F(CameraRollOpeningTest, ThePauseFreezesAndStopsOnlyWhatItIsAskedTo) {
    start();
    const auto connection = camera->previewView->videoPreviewLayer()->connection();
    ASSERT_TRUE(connection);
    const struct {
        bool freeze;
        bool stopSession;
    } rows[] = {{true, false}, {false, true}, {true, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "freeze " << row.freeze << " stop " << row.stopSession);
        camera->startSubjectTracking({150, 300});
        camera->setCameraPaused(true, row.freeze, row.stopSession);
        EXPECT_EQ(connection->isEnabled(), !row.freeze);
        EXPECT_FALSE(camera->isSubjectTracking);
        EXPECT_FALSE(MainViewControllerPeer::subjectTracker(*camera));
        if (const auto renderer = MainViewControllerPeer::metalObject(*camera); renderer && renderer->metalView) {
            EXPECT_TRUE(renderer->metalView->isHidden());
        }
        settle();
        EXPECT_EQ(sessionRuns(), !row.stopSession);

        camera->setCameraPaused(false, true, true);
        const auto renderer = MainViewControllerPeer::metalObject(*camera);
        EXPECT_EQ(connection->isEnabled(), !renderer);
        if (renderer && renderer->metalView) {
            EXPECT_FALSE(renderer->metalView->isHidden());
        }
        settle();
        EXPECT_TRUE(sessionRuns());
    }
}

// The refused-access alert's first button opens the application's page of the system settings.
TEST_F(CameraRollOpeningTest, TheRefusedAccessAlertsSettingsButtonOpensTheSettingsPage) {
    start();
    library->setAuthorizationStatus(photos::AuthorizationStatus::denied);
    camera->openCameraRoll(true, true);
    settle();
    const auto shown = alert();
    ASSERT_TRUE(shown);
    ui::Application::shared()->clearOpenedURLs();
    shown->button1Pressed(*shown->button1());
    settle();
    EXPECT_EQ(ui::Application::shared()->openedURLs(), std::vector<std::string>{ui::Application::openSettingsURLString});
    EXPECT_EQ(camera->presentedViewController(), nullptr);
}

// The camera view shrinks behind the roll on a phone only.
// The lifted preview of the newest photo takes the photo's proportions across the camera's width
// when upright, and its height from that width when the interface is turned.
TEST_F(CameraRollOpeningTest, TheLiftedPhotoPreviewTakesThePhotosProportionsByTheInterfaceOrientation) {
    start();
    auto buffer = imaging::PixelBuffer::make(40, 30, imaging::PixelFormat::bgra8);
    for (int y = 0; y < 30; ++y) std::fill(buffer->row(y), buffer->row(y) + 4 * 40, std::uint8_t{128});
    auto destination = imaging::ImageDestination::createWithData("public.jpeg").valueOr(nullptr);
    ASSERT_TRUE(destination->addImage(imaging::Image::make(buffer), {}));
    ASSERT_TRUE(destination->finalize());
    const auto jpeg = destination->data();
    ASSERT_TRUE(library->performChangesAndWait([&] {
        photos::AssetCreationRequest::creationRequestForAsset()->addResource(photos::ResourceType::photo, jpeg);
    }));
    const auto newest = library->fetchAssets().lastObject();
    ASSERT_TRUE(newest);
    ASSERT_EQ(newest->pixelWidth(), 40);
    ASSERT_EQ(newest->pixelHeight(), 30);
    // W is the width of the camera's view as it stands then; upright h/w = 3/4, turned w/h = 4/3.
    const struct {
        ui::InterfaceOrientation orientation;
        bool turned;
    } rows[] = {
        {ui::InterfaceOrientation::portrait, false},
        {ui::InterfaceOrientation::portraitUpsideDown, false},
        {ui::InterfaceOrientation::landscapeLeft, true},
        {ui::InterfaceOrientation::landscapeRight, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.orientation));
        for (const auto& each : ui::Application::shared()->windows()) each->setInterfaceOrientation(row.orientation, false);
        const double W = camera->view()->bounds().size.width;
        const gfx::Size expected = row.turned ? gfx::Size{W * 40 / 30, W} : gfx::Size{W, W * 30 / 40};
        const auto preview = camera->cameraRollPreviewController(*newest);
        ASSERT_TRUE(std::dynamic_pointer_cast<CameraRollPhotoPC>(preview));
        EXPECT_NEAR(preview->preferredContentSize().width, expected.width, 1e-9);
        EXPECT_NEAR(preview->preferredContentSize().height, expected.height, 1e-9);
    }
    for (const auto& each : ui::Application::shared()->windows())
        each->setInterfaceOrientation(ui::InterfaceOrientation::portrait, false);
}

TEST_F(CameraRollOpeningTest, OnlyAPhonesCameraViewShrinks) {
    for (const auto* profile : {"phone-notched", "tablet"}) {
        SCOPED_TRACE(profile);
        start(profile);
        camera->shrinkCameraView();
        const bool phone = std::string(profile) != "tablet";
        EXPECT_DOUBLE_EQ(camera->view()->transform().a, phone ? 0.95 : 1.0);
        camera->restoreCameraView();
        EXPECT_TRUE(camera->view()->transform().isIdentity());
        TearDown();
        test_support::PhotoLibraryTest::SetUp();
    }
}

}  // namespace
}  // namespace camera_roll_opening_tests
