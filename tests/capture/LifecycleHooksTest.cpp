// The camera controller through the application's states: the preview blur laid and lifted, the
// request parked while inactive replayed when the blur goes, and the first-launch continuation.
#include "artwork/SettingsPreferenceIcons.h"
#include "platform/gfx/ImageContext.h"
#include "manual_screens/ControlStripView.h"
#include "platform/layers/BasicAnimation.h"
#include "support/CameraScreenHarness.h"
#include "tests/support/ColumnProfile.h"
#include "tests/support/MainViewControllerPeer.h"
#include "preview/MetalObject.h"
#include "support/CameraStartup.h"

#include "camera_roll/CameraRollVC.h"
#include "camera_screen/CameraPicker.h"
#include "camera_screen/CameraRollButton.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/ShutterButton.h"
#include "camera_screen/ShootingModeModel.h"
#include "manual_screens/ExposureScreenVC.h"
#include "onboarding/CameraPermissionsDeniedVC.h"
#include "onboarding/FirstLaunchTimeStamp.h"
#include "common/AlertButton.h"
#include "common/AlertVC.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "onboarding/PermissionsVC.h"
#include "platform/ui/Button.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/capture/Session.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/dispatch/Queue.h"
#include "platform/gfx/Bitmap.h"
#include "platform/imaging/BitmapConversion.h"
#include "platform/layers/Layer.h"
#include "platform/location/AuthorizationStatus.h"
#include "platform/photos/Library.h"
#include "platform/location/SimulatedLocationSource.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/widgets/Views.h"
#include "platform/widgets/WidgetHost.h"
#include "common/ControlCenterButtonType.h"
#include "common/SettingsKey.h"
#include "preview/PreviewView.h"
#include "preview/TapToFocusLayer.h"
#include "settings/SettingsNC.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace lifecycle_hooks_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::drainCameraQueues;
using testing_support::loadProfile;
using test_support::columnProfile;
using test_support::correlation;
using testing_support::startCamera;

// A camera that records the requests it is asked to replay instead of routing them.
class RecordingCamera : public MainViewController {
public:
    std::vector<std::string> handled;
    void handleExternalRequest(const std::string& request) override { handled.push_back(request); }
};

// A frame with a sharp edge: left half black, right half white.
std::shared_ptr<imaging::Image> edgeFrame() {
    gfx::Bitmap frame(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::uint8_t v = x < 32 ? 0 : 255;
            frame.setPixel(x, y, {v, v, v, 255});
        }
    return imaging::imageFromBitmap(frame);
}

// A frame whose every pixel tells where it lies: red grows to the right, green downwards.
std::shared_ptr<imaging::Image> placeFrame() {
    gfx::Bitmap frame(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            frame.setPixel(x, y, {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 5), 0, 255});
    return imaging::imageFromBitmap(frame);
}

class LifecycleHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        capture::Authorization::reset();
        harness = std::make_unique<CameraScreenHarness>(loadProfile("phone-notched"));
        camera = std::make_shared<RecordingCamera>();
        window = startCamera(camera);
        MainViewControllerPeer::frameDelivery(*camera).cameraBufferImage = edgeFrame();
    }
    void TearDown() override {
        window.reset();
        camera.reset();
        harness.reset();
        capture::Authorization::reset();
        capture::Device::resetAll();
    }

    // The blur's opacity as shown now.
    double shownBlurOpacity() const { return MainViewControllerPeer::previewBlurLayer(*camera)->presentation()->opacity(); }

    // Whether the control centre's panel is fading to a new picture.
    bool controlCenterFading() const {
        return camera->controlCenterContainerView->layer()->animationForKey("contents") != nullptr;
    }
    // The panel's picture is made on a background queue and shown on the main one.
    void settleControlCenter() {
        drainCameraQueues(*camera);
        dispatch::Queue::global(dispatch::QualityOfService::background)->wait();
        dispatch::Clock::advance(0);
    }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<RecordingCamera> camera;
    std::shared_ptr<ui::Window> window;
};

TEST_F(LifecycleHooksTest, ResigningActiveLaysABlurredStillOverThePreview) {
    camera->applicationWillResignActive();
    ASSERT_NE(MainViewControllerPeer::previewBlurLayer(*camera), nullptr);
    EXPECT_EQ(MainViewControllerPeer::previewBlurLayer(*camera)->superlayer(), camera->previewView->layer());
    EXPECT_TRUE(camera->previewContainerView->isHidden());
    EXPECT_FALSE(MainViewControllerPeer::volumeSnapPossible(*camera));
    dispatch::Clock::advance(0.25);
    EXPECT_DOUBLE_EQ(shownBlurOpacity(), 1.0);

    // The still is blurred: the sharp edge of the frame is gone.
    const auto contents = MainViewControllerPeer::previewBlurLayer(*camera)->contents();
    ASSERT_TRUE(contents);
    const auto& picture = *contents;
    const auto left = picture.pixel(24, 24).r;
    const auto right = picture.pixel(40, 24).r;
    EXPECT_GT(left, 40);
    EXPECT_LT(right, 215);

    const std::filesystem::path folder = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "camera-screen";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(window->snapshot().writePNG(folder / "preview-blur.png"));
}

TEST_F(LifecycleHooksTest, BecomingActiveLiftsTheBlurUnlessSettingsOrTheCameraRollAreUp) {
    const struct {
        bool settingsUp;
        bool cameraRollUp;
        bool lifted;
    } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.settingsUp) + "/" + std::to_string(c.cameraRollUp));
        const auto sheet = std::make_shared<SettingsNC>();
        MainViewControllerPeer::settingsVC(*camera) = c.settingsUp ? std::weak_ptr<SettingsNC>(sheet) : std::weak_ptr<SettingsNC>();
        camera->cameraRollVC = c.cameraRollUp ? std::make_shared<CameraRollVC>() : nullptr;

        camera->applicationWillResignActive();
        dispatch::Clock::advance(0.25);
        camera->applicationDidBecomeActive();
        EXPECT_TRUE(MainViewControllerPeer::volumeSnapPossible(*camera));
        dispatch::Clock::advance(0.5);
        EXPECT_EQ(MainViewControllerPeer::previewBlurLayer(*camera) == nullptr, c.lifted);
        EXPECT_EQ(camera->previewContainerView->isHidden(), !c.lifted);

        // Leave the next case without a blur.
        MainViewControllerPeer::settingsVC(*camera).reset();
        camera->cameraRollVC.reset();
        camera->removePreviewBlur(0.2);
        dispatch::Clock::advance(0.5);
        ASSERT_EQ(MainViewControllerPeer::previewBlurLayer(*camera), nullptr);
    }
}

TEST_F(LifecycleHooksTest, EnteringTheBackgroundCoversThePreviewAtOnce) {
    camera->applicationDidEnterBackground();
    ASSERT_NE(MainViewControllerPeer::previewBlurLayer(*camera), nullptr);
    EXPECT_DOUBLE_EQ(MainViewControllerPeer::previewBlurLayer(*camera)->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(shownBlurOpacity(), 1.0);

    // With no frame yet there is nothing to lay.
    MainViewControllerPeer::previewBlurLayer(*camera)->removeFromSuperlayer();
    MainViewControllerPeer::previewBlurLayer(*camera).reset();
    MainViewControllerPeer::frameDelivery(*camera).cameraBufferImage.reset();
    camera->applicationDidEnterBackground();
    EXPECT_EQ(MainViewControllerPeer::previewBlurLayer(*camera), nullptr);
}

TEST_F(LifecycleHooksTest, LeavingForTheBackgroundPutsTheTorchOutAndRecordsWhatTheCameraOffers) {
    const auto group = defaults::UserDefaults::suite(std::string(settings_key::groupSuiteName));
    group->removeObject(settings_key::isLivePhotoAvailable.key);
    group->removeObject(settings_key::isDepthAvailable.key);
    const auto device = camera->videoDevice;
    ASSERT_NE(device, nullptr);
    const auto button = MainViewControllerPeer::flashModeButton(*camera);
    ASSERT_NE(button, nullptr);
    using T = ControlCenterButtonType;
    const struct {
        const char* name;
        bool lit;
        float levelAfter;
        T buttonAfter;
    } cases[] = {
        // A torch left burning would light the room while the camera is away; the next torch
        // starts at full strength and the button shows the flash mode (off) again.
        {"lit", true, 1.0f, T::flashModeButtonOff},
        // A torch turned down to nothing is out already: the level and the button stay.
        {"unlit", false, 0.3f, T::flashModeButtonTorch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainViewControllerPeer::flashMode(*camera) = capture::FlashMode::off;
        ASSERT_TRUE(device->lockForConfiguration());
        if (c.lit)
            ASSERT_TRUE(device->setTorchModeOn(0.5f));
        else
            device->setTorchMode(capture::TorchMode::off);
        device->unlockForConfiguration();
        MainViewControllerPeer::controlCenterTorch(*camera).torchLevel = c.lit ? 0.5f : 0.3f;
        button->setButtonType(T::flashModeButtonTorch);

        camera->applicationDidEnterBackground();
        drainCameraQueues(*camera);

        EXPECT_FALSE(device->isTorchActive());
        EXPECT_FLOAT_EQ(MainViewControllerPeer::controlCenterTorch(*camera).torchLevel, c.levelAfter);
        EXPECT_EQ(button->buttonType(), c.buttonAfter);
    }
    // The notched phone takes Live Photos and has a second back lens.
    EXPECT_EQ(group->boolValue(settings_key::isLivePhotoAvailable.key), true);
    EXPECT_EQ(group->boolValue(settings_key::isDepthAvailable.key), true);
}

// The camera goes back to the zoom it was chosen at while the application is away, except in
// depth mode, whose zoom the depth preview keeps.
TEST_F(LifecycleHooksTest, LeavingForTheBackgroundReturnsTheZoomToTheCamerasOwnUnlessInDepthMode) {
    const auto device = camera->videoDevice;
    ASSERT_NE(device, nullptr);
    const struct {
        ShootingMode mode;
        double native;
        double after;
    } cases[] = {{ShootingMode::singleShot, 1.0, 1.0}, {ShootingMode::singleShot, 2.0, 2.0}, {ShootingMode::depth, 1.0, 3.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(shooting_mode::rawValue(c.mode)) + " at " + std::to_string(c.native));
        camera->shootingModeModel().set(c.mode, false);
        MainViewControllerPeer::nativeZoomFactor(*camera) = c.native;
        ASSERT_TRUE(device->lockForConfiguration());
        device->setVideoZoomFactor(3.0);
        device->unlockForConfiguration();

        camera->applicationDidEnterBackground();
        drainCameraQueues(*camera);
        EXPECT_DOUBLE_EQ(device->videoZoomFactor(), c.after);
    }
    camera->shootingModeModel().set(ShootingMode::singleShot, false);
}

// The photo-details widget and then the golden-hour widget ask for new timelines when the camera
// leaves the screen and when the application ends; the other widgets are left alone.
TEST_F(LifecycleHooksTest, LeavingTheScreenOrEndingReloadsThePhotoAndGoldenHourWidgets) {
    struct Entry {
        foundation::Date date;
        std::optional<widgets::TimelineEntryRelevance> relevance() const { return std::nullopt; }
    };
    std::vector<std::string> asked;
    class Provider : public widgets::TimelineProvider<Entry> {
    public:
        Provider(std::string kind, std::vector<std::string>& asked) : kind_(std::move(kind)), asked_(asked) {}
        Entry placeholder(const widgets::TimelineProviderContext&) override { return {foundation::Date::now()}; }
        void getSnapshot(const widgets::TimelineProviderContext&, std::function<void(Entry)> done) override {
            done({foundation::Date::now()});
        }
        void getTimeline(const widgets::TimelineProviderContext&, std::function<void(widgets::Timeline<Entry>)> done) override {
            asked_.push_back(kind_);
            done({{{foundation::Date::now()}}, widgets::TimelineReloadPolicy::never()});
        }

    private:
        std::string kind_;
        std::vector<std::string>& asked_;
    };
    const auto view = [](const Entry&) { return widgets::Text("entry"); };
    std::vector<widgets::WidgetConfiguration> list;
    // Listed in another order than the reloads come.
    for (const char* kind : {"Golden_Hour_Widget", "Orvela_Widget", "Exif_Widget"})
        list.push_back(widgets::StaticConfiguration(kind, std::make_shared<Provider>(kind, asked), view));
    widgets::WidgetHost host(list, widgets::WidgetHost::Options{});
    for (const char* kind : {"Golden_Hour_Widget", "Orvela_Widget", "Exif_Widget"})
        ASSERT_TRUE(host.timeline(kind, widgets::WidgetFamily::systemSmall));

    const struct {
        const char* name;
        void (MainViewController::*hook)();
        std::vector<std::string> reloaded;
    } cases[] = {
        {"background", &MainViewController::applicationDidEnterBackground, {"Exif_Widget", "Golden_Hour_Widget"}},
        {"terminate", &MainViewController::applicationWillTerminate, {"Exif_Widget", "Golden_Hour_Widget"}},
        {"resign active", &MainViewController::applicationWillResignActive, {}},
        {"foreground", &MainViewController::applicationWillEnterForeground, {}},
        {"active", &MainViewController::applicationDidBecomeActive, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        ((*camera).*c.hook)();
        drainCameraQueues(*camera);
        dispatch::Clock::advance(0);
        EXPECT_EQ(asked, c.reloaded);
    }
}

TEST_F(LifecycleHooksTest, TheFullBrightnessGoesBackOnlyWhenTheUserLeftItAtFull) {
    const auto settings = defaults::UserDefaults::standard();
    const auto screen = ui::Screen::main();
    const struct {
        bool maxBrightness;
        double brightnessWhenLeaving;  // what the user left it at
        double after;
    } cases[] = {{true, 1.0, 0.4}, {true, 0.99, 0.99}, {false, 1.0, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brightnessWhenLeaving);
        settings->set(c.maxBrightness, settings_key::maxScreenBrightness.key);
        screen->setBrightness(0.4);
        camera->applicationDidBecomeActive();
        EXPECT_EQ(settings->doubleValue(settings_key::screenBrightnessInitial.key), 0.4);
        EXPECT_DOUBLE_EQ(screen->brightness(), c.maxBrightness ? 1.0 : 0.4);
        screen->setBrightness(c.brightnessWhenLeaving);
        camera->applicationWillResignActive();
        EXPECT_DOUBLE_EQ(screen->brightness(), c.after);
    }
}

// Leaving the foreground takes the exposure screen's bracket points away at once; they are not
// left to come back with the application.
TEST_F(LifecycleHooksTest, ResigningActiveTakesTheBracketPointsAwayAtOnce) {
    camera->shootingModeModel().set(ShootingMode::bracket, false);
    const auto exposure = MainViewControllerPeer::exposureScreenVC(*camera);
    ASSERT_NE(exposure, nullptr);
    ASSERT_EQ(camera->activePreviewVC, ActivePreviewViewController::defaultVC);
    const gfx::Point at{195, 300};
    const auto touch = window->touchBegan(at);
    dispatch::Clock::advance(0.05);
    window->touchEnded(at, touch);
    dispatch::Clock::advance(0.5);
    ASSERT_TRUE(exposure->tapToExposeLayers()) << "a bracket tap places the points";
    const auto points = *exposure->tapToExposeLayers();

    camera->applicationWillResignActive();
    EXPECT_FALSE(exposure->tapToExposeLayers());
    for (const auto& point : points) EXPECT_EQ(point->superlayer(), nullptr);
}

TEST_F(LifecycleHooksTest, BackInTheForegroundGeotaggingFollowsTheLocationPermissionAndTheTile) {
    const auto settings = defaults::UserDefaults::standard();
    using S = location::AuthorizationStatus;
    const struct {
        S status;
        std::optional<foundation::Value> stored;
        bool on;
    } cases[] = {
        {S::authorizedWhenInUse, std::nullopt, true},         {S::authorizedWhenInUse, foundation::Value(1), true},
        {S::authorizedWhenInUse, foundation::Value(0), false}, {S::authorizedWhenInUse, foundation::Value("1"), true},
        {S::authorizedWhenInUse, foundation::Value(2), false},  // on exactly when 1
        {S::authorizedAlways, foundation::Value(1), false},   {S::denied, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        location::SimulatedLocationSource::shared().setAuthorizationStatus(c.status);
        if (c.stored)
            settings->set(*c.stored, settings_key::geoLocationOn.key);
        else
            settings->removeObject(settings_key::geoLocationOn.key);
        camera->geoLocationOn = !c.on;
        camera->applicationWillEnterForeground();
        dispatch::Clock::advance(0);
        EXPECT_EQ(camera->geoLocationOn, c.on);
    }
    location::SimulatedLocationSource::shared().reset();
}

// Each change of the application's state writes its own line; returning the zoom to the camera's
// own factor in the background writes its line on the session queue.
TEST_F(LifecycleHooksTest, EachStateChangeWritesItsConsoleLine) {
    const struct {
        const char* name;
        void (MainViewController::*hook)();
        const char* line;
    } cases[] = {
        {"active", &MainViewController::applicationDidBecomeActive, "applicationDidBecomeActive\n"},
        {"resign", &MainViewController::applicationWillResignActive, "applicationWillResignActive\n"},
        {"foreground", &MainViewController::applicationWillEnterForeground, "applicationWillEnterForeground\n"},
        {"terminate", &MainViewController::applicationWillTerminate, "APP WILL TERMINATE\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture::begin();
        ((*camera).*c.hook)();
        const auto lines = testsupport::LogCapture::end();
        EXPECT_EQ(lines.rfind(c.line, 0), 0u) << lines;
        dispatch::Clock::advance(0.5);
    }
    // The zoom moved off the camera's own factor: the background puts it back, saying so.
    MainViewControllerPeer::sessionQueue(*camera)->sync([this] {
        ASSERT_TRUE(camera->videoDevice->lockForConfiguration());
        camera->videoDevice->setVideoZoomFactor(1.5);
        camera->videoDevice->unlockForConfiguration();
    });
    testsupport::LogCapture::begin();
    camera->applicationDidEnterBackground();
    drainCameraQueues(*camera);
    const auto lines = testsupport::LogCapture::end();
    EXPECT_NE(lines.find("REARRANGE ZOOM\n"), std::string::npos) << lines;
    EXPECT_DOUBLE_EQ(camera->videoDevice->videoZoomFactor(), MainViewControllerPeer::nativeZoomFactor(*camera));
}

// A self-timer counting down when the application leaves the foreground is called off: no photo
// comes of it when the application returns.
TEST_F(LifecycleHooksTest, ResigningActiveCallsOffARunningSelfTimer) {
    camera->startSelfTimer(3);
    ASSERT_TRUE(camera->isSelfTimerLabelShown());
    const auto label = MainViewControllerPeer::selfTimer(*camera).shootingModeTimerLabel;
    camera->applicationWillResignActive();
    dispatch::Clock::advance(0.5);
    EXPECT_FALSE(camera->isSelfTimerLabelShown());
    EXPECT_EQ(MainViewControllerPeer::selfTimer(*camera).shootingModeTimer, nullptr);
    EXPECT_EQ(label->superview(), nullptr);
    dispatch::Clock::advance(4.0);
    drainCameraQueues(*camera);
    EXPECT_TRUE(MainViewControllerPeer::inProgressPhotoCaptureDelegates(*camera).empty()) << "nothing captured";
}

// Photo access granted in the system's settings while away: back in the foreground the camera-roll
// button looks at the library again instead of keeping its empty grey face.
TEST_F(LifecycleHooksTest, BackInTheForegroundTheCameraRollButtonLooksAtTheLibraryAgain) {
    const auto library = photos::Library::shared();
    const auto status = library->authorizationStatus();
    const auto grey = gfx::Color::named("Grey");
    ASSERT_TRUE(grey);
    library->setAuthorizationStatus(photos::AuthorizationStatus::notDetermined);
    camera->cameraRollButton->loadLastPhotoThumbnail();
    ASSERT_EQ(camera->cameraRollButton->backgroundColor(), grey);
    library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    camera->applicationWillEnterForeground();
    EXPECT_EQ(camera->cameraRollButton->backgroundColor().value_or(gfx::Color::black()).alpha(), 0);
    drainCameraQueues(*camera);
    dispatch::Clock::advance(1.0);
    library->setAuthorizationStatus(status);
}

TEST_F(LifecycleHooksTest, AParkedRequestIsReplayedWhenTheBlurHasGone) {
    const auto settings = defaults::UserDefaults::standard();
    settings->set("orvela://burst", settings_key::externalRequestWhenActive.key);

    camera->addPreviewBlur();
    camera->removePreviewBlur(0.3);
    dispatch::Clock::advance(0.1);
    EXPECT_TRUE(camera->handled.empty()) << "replayed before the fade-out ended";
    dispatch::Clock::advance(0.5);
    EXPECT_EQ(MainViewControllerPeer::previewBlurLayer(*camera), nullptr);
    EXPECT_EQ(camera->handled, std::vector<std::string>{"orvela://burst"});
    EXPECT_FALSE(settings->stringValue(settings_key::externalRequestWhenActive.key));

    // Without a blur the replay comes on the next turn; a value that is not a string stays.
    settings->set("orvela://depth", settings_key::externalRequestWhenActive.key);
    camera->removePreviewBlur(0.3);
    dispatch::Clock::advance(0);
    EXPECT_EQ(camera->handled.size(), 2u);
    settings->set(7, settings_key::externalRequestWhenActive.key);
    camera->removePreviewBlur(0.3);
    dispatch::Clock::advance(0);
    EXPECT_EQ(camera->handled.size(), 2u);
    EXPECT_EQ(settings->intValue(settings_key::externalRequestWhenActive.key), 7);
}

// The control strip goes under the blur and comes back as it lifts; the blur fades in over 0.2 s
// from the opacity it shows, and out over the time it is given, at the rates the fades ask for.
TEST_F(LifecycleHooksTest, TheStripGoesWithTheBlurAndTheFadesTakeTheirTimes) {
    const auto strip = camera->controlStripView;
    ASSERT_NE(strip, nullptr);
    for (const double out : {0.2, 0.3}) {
        SCOPED_TRACE(out);
        camera->addPreviewBlur();
        const auto blur = MainViewControllerPeer::previewBlurLayer(*camera);
        ASSERT_NE(blur, nullptr);
        EXPECT_TRUE(strip->view()->isHidden());
        const auto keys = blur->animationKeys();
        ASSERT_EQ(keys.size(), 1u);
        const auto fadeIn = std::dynamic_pointer_cast<const layers::BasicAnimation>(blur->animationForKey(keys.front()));
        ASSERT_TRUE(fadeIn);
        EXPECT_DOUBLE_EQ(fadeIn->duration, 0.2);
        EXPECT_EQ(fadeIn->preferredFrameRateRange.preferred, 120);
        dispatch::Clock::advance(0.1);
        EXPECT_GT(shownBlurOpacity(), 0.2);
        EXPECT_LT(shownBlurOpacity(), 0.8);
        dispatch::Clock::advance(0.15);
        EXPECT_DOUBLE_EQ(shownBlurOpacity(), 1.0);

        camera->removePreviewBlur(out);
        EXPECT_FALSE(strip->view()->isHidden());
        EXPECT_FALSE(camera->previewContainerView->isHidden());
        dispatch::Clock::advance(0.25);
        EXPECT_EQ(MainViewControllerPeer::previewBlurLayer(*camera) == nullptr, out < 0.25);
        dispatch::Clock::advance(0.1);
        EXPECT_EQ(MainViewControllerPeer::previewBlurLayer(*camera), nullptr);
        EXPECT_EQ(blur->superlayer(), nullptr);
    }
}

// Under the blur the filtered preview hides and the plain preview runs; once the blur has faded
// out and gone (its animations with it) the filtered preview shows again and the plain one stops,
// unless the magnifier is up.
TEST_F(LifecycleHooksTest, TheFilteredPreviewHidesUnderTheBlurAndComesBackWhenItHasGone) {
    camera->setFocusPeakingPreview(true);
    const auto renderer = MainViewControllerPeer::metalObject(*camera);
    ASSERT_TRUE(renderer && renderer->metalView);
    const auto connection = camera->previewView->videoPreviewLayer()->connection();
    ASSERT_TRUE(connection);
    for (const bool magnifierUp : {false, true}) {
        SCOPED_TRACE(magnifierUp);
        MainViewControllerPeer::isMagnifierUp(*camera) = magnifierUp;
        connection->setEnabled(false);
        ASSERT_FALSE(renderer->metalView->isHidden());
        camera->addPreviewBlur();
        const auto blur = MainViewControllerPeer::previewBlurLayer(*camera);
        ASSERT_TRUE(blur);
        EXPECT_TRUE(renderer->metalView->isHidden());
        EXPECT_TRUE(connection->isEnabled());
        dispatch::Clock::advance(0.25);
        camera->removePreviewBlur(0.2);
        dispatch::Clock::advance(0.1);
        EXPECT_TRUE(renderer->metalView->isHidden()) << "shown before the fade ended";
        dispatch::Clock::advance(0.2);
        EXPECT_EQ(MainViewControllerPeer::previewBlurLayer(*camera), nullptr);
        EXPECT_TRUE(blur->animationKeys().empty());
        EXPECT_EQ(blur->superlayer(), nullptr);
        EXPECT_FALSE(renderer->metalView->isHidden());
        EXPECT_EQ(connection->isEnabled(), magnifierUp);
    }
    MainViewControllerPeer::isMagnifierUp(*camera) = false;
    camera->setFocusPeakingPreview(false);
}

// Only from system 15 on do the blur's fades and the panel's cross-fade name the frame rates they
// ask for; before it they name none.
TEST(PreviewBlurOlderSystemTest, TheFadesNameFrameRatesOnlyFromSystem15) {
    struct Case {
        int system;
        layers::FrameRateRange blur;
        layers::FrameRateRange panel;
    };
    const Case cases[] = {{14, {}, {}}, {15, {80, 120, 120}, {5, 10, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        capture::Authorization::reset();
        {
            CameraScreenHarness harness(loadProfile("phone-notched", [&](device::DeviceProfile& profile) {
                profile.systemVersion = device::SystemVersion(c.system, 0, 0);
            }));
            const auto camera = std::make_shared<RecordingCamera>();
            const auto window = startCamera(camera);
            MainViewControllerPeer::frameDelivery(*camera).cameraBufferImage = edgeFrame();
            camera->addPreviewBlur();
            const auto blur = MainViewControllerPeer::previewBlurLayer(*camera);
            ASSERT_TRUE(blur);
            ASSERT_EQ(blur->animationKeys().size(), 1u);
            EXPECT_EQ(blur->animationForKey(blur->animationKeys().front())->preferredFrameRateRange, c.blur);
            dispatch::Clock::advance(0.25);
            camera->removePreviewBlur(0.3);
            ASSERT_EQ(blur->animationKeys().size(), 2u);
            for (const auto& key : blur->animationKeys())
                EXPECT_EQ(blur->animationForKey(key)->preferredFrameRateRange, c.blur);
            dispatch::Clock::advance(0.5);

            const auto panel = camera->controlCenterContainerView->layer();
            panel->removeAllAnimations();
            MainViewControllerPeer::frameDelivery(*camera).cameraBufferImage = edgeFrame();
            testsupport::LogCapture::begin();
            camera->refreshControlCenterBackground();
            // Each refresh writes its console line.
            EXPECT_EQ(testsupport::LogCapture::end(), "refreshControlCenterBackground\n");
            drainCameraQueues(*camera);
            dispatch::Queue::global(dispatch::QualityOfService::background)->wait();
            dispatch::Clock::advance(0);
            const auto fade = panel->animationForKey("contents");
            ASSERT_TRUE(fade);
            EXPECT_EQ(fade->preferredFrameRateRange, c.panel);
            drainCameraQueues(*camera);
        }
        capture::Device::resetAll();
    }
    capture::Authorization::reset();
}

TEST_F(LifecycleHooksTest, BlurringTwiceKeepsTheFirstPicture) {
    camera->addPreviewBlur();
    const auto first = MainViewControllerPeer::previewBlurLayer(*camera);
    const auto picture = first->contents();
    MainViewControllerPeer::frameDelivery(*camera).cameraBufferImage = edgeFrame();
    camera->addPreviewBlur();
    EXPECT_EQ(MainViewControllerPeer::previewBlurLayer(*camera), first);
    EXPECT_EQ(MainViewControllerPeer::previewBlurLayer(*camera)->contents(), picture);
}

// The still is made from the video-data output's frames, the preview shows its own connection's:
// on either camera the blurred still must run left to right as the live picture does. The front
// camera's frames come mirrored from their connection, as the preview's do; mirroring the still
// again swapped the scene's sides the moment the blur came in.
TEST_F(LifecycleHooksTest, TheBlurredStillRunsLeftToRightAsTheLivePreviewOnEitherCamera) {
    const auto preview = camera->previewView->videoPreviewLayer();
    for (const char* name : {"back-wide", "front-wide"}) {
        SCOPED_TRACE(name);
        const auto device = capture::Device::deviceWithUniqueID(name);
        ASSERT_TRUE(device);
        if (camera->videoDevice != device) {
            camera->changeCamera(device, device->position(), 1.0);
            for (int hop = 0; hop < 3; ++hop) {
                MainViewControllerPeer::sessionQueue(*camera)->wait();
                dispatch::Clock::advance(0);
            }
        }
        ASSERT_EQ(camera->videoDevice, device);
        // A few frames of this camera, in the preview and in the latest still.
        const auto before = preview->frameCount();
        for (int beat = 0; beat < 50 && preview->frameCount() < before + 4; ++beat) {
            dispatch::Clock::advance(0.05);
            MainViewControllerPeer::bufferFrameQueue(*camera)->wait();
            dispatch::Clock::advance(0);
        }
        ASSERT_GE(preview->frameCount(), before + 4);

        const auto blur = camera->makePreviewBlurLayer();
        ASSERT_TRUE(blur && blur->contents());
        const auto still = columnProfile(*blur->contents(), 8);
        const auto live = columnProfile(preview->latestFrame(), 8);
        auto mirroredLive = live;
        std::reverse(mirroredLive.begin(), mirroredLive.end());
        EXPECT_GT(correlation(still, live), 0.5);
        EXPECT_GT(correlation(still, live), correlation(still, mirroredLive) + 0.3);
    }
}

// The panel's strip is the frame's lower half flipped top to bottom: its first row is the frame's
// last, and each column stays where it is, so that the strip lies under the preview above it like
// a reflection. A half turn put the scene's left side under its right.
TEST_F(LifecycleHooksTest, TheControlCentresStripIsTheFramesLowerHalfFlippedTopToBottom) {
    // No live frame takes the place of the one laid here.
    MainViewControllerPeer::sessionQueue(*camera)->sync([this] { MainViewControllerPeer::session(*camera)->stopRunning(); });
    drainCameraQueues(*camera);
    const auto panel = camera->controlCenterContainerView->layer();
    panel->removeAllAnimations();
    MainViewControllerPeer::frameDelivery(*camera).cameraBufferImage = placeFrame();
    camera->refreshControlCenterBackground();
    settleControlCenter();
    ASSERT_TRUE(panel->contents());
    const auto& strip = *panel->contents();
    ASSERT_EQ(strip.pixelWidth(), 64);
    ASSERT_EQ(strip.pixelHeight(), 24);
    const struct {
        int x, y;          // in the strip
        int frameX, frameY;  // the frame's pixel shown there
    } cases[] = {{0, 0, 0, 47}, {63, 0, 63, 47}, {0, 23, 0, 24}, {63, 23, 63, 24}, {20, 10, 20, 37}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const auto p = strip.pixel(c.x, c.y);
        EXPECT_EQ(p.r, c.frameX * 4);
        EXPECT_EQ(p.g, c.frameY * 5);
    }
}

// The panel's cross-fade: from the picture it shows to the new strip over five seconds at five to
// ten frames a second, held at its end and then taken off, told to the controller under its name;
// the panel shows the new strip under it.
TEST_F(LifecycleHooksTest, TheControlCentresCrossFadeRecipe) {
    const auto panel = camera->controlCenterContainerView->layer();
    panel->removeAllAnimations();
    const auto before = panel->contents();
    MainViewControllerPeer::frameDelivery(*camera).cameraBufferImage = edgeFrame();
    camera->refreshControlCenterBackground();
    settleControlCenter();
    const auto fade = std::dynamic_pointer_cast<const layers::BasicAnimation>(panel->animationForKey("contents"));
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->keyPath, "contents");
    EXPECT_DOUBLE_EQ(fade->duration, 5.0);
    EXPECT_EQ(fade->fillMode, layers::FillMode::forwards);
    EXPECT_TRUE(fade->isRemovedOnCompletion);
    EXPECT_EQ(fade->preferredFrameRateRange, (layers::FrameRateRange{5, 10, 0}));
    EXPECT_EQ(fade->value("id").stringValue(), "ctrlCntrBkgrndAnimation");
    EXPECT_EQ(fade->delegate.lock(), camera->animationDelegate());
    EXPECT_EQ(fade->fromValue.contentsValue(), before);
    const auto to = fade->toValue.contentsValue();
    const auto shown = panel->contents();
    ASSERT_TRUE(to && shown);
    EXPECT_NE(shown, before);
    ASSERT_EQ(to->pixelWidth(), shown->pixelWidth());
    ASSERT_EQ(to->pixelHeight(), shown->pixelHeight());
    EXPECT_EQ(std::memcmp(to->data(), shown->data(), static_cast<std::size_t>(to->stride()) * to->pixelHeight()), 0);
}

// A cross-fade that ends before its time (taken away from the panel) ends the cycle: no other
// follows, however many frames come.
TEST_F(LifecycleHooksTest, AnInterruptedCrossFadeEndsTheBackgroundCycle) {
    const auto panel = camera->controlCenterContainerView->layer();
    auto& delivery = MainViewControllerPeer::frameDelivery(*camera);
    panel->removeAllAnimations();
    delivery.cameraBufferImage = edgeFrame();
    camera->refreshControlCenterBackground();
    settleControlCenter();
    ASSERT_TRUE(controlCenterFading());

    panel->removeAnimation("contents");
    settleControlCenter();
    for (int look = 0; look < 4; ++look) {
        delivery.cameraBufferImage = edgeFrame();
        dispatch::Clock::advance(2.5);
        settleControlCenter();
        EXPECT_FALSE(controlCenterFading()) << "look " << look;
    }
}

// The return to the foreground starts the background cycle, which the trip to the background did
// not end: the cycle goes on as one, a fade every five seconds. A second cycle's fade took the
// first's place, and the first's end, told as interrupted, then took every fade off the panel.
TEST_F(LifecycleHooksTest, AReturnToTheForegroundWhileTheBackgroundFadesKeepsOneCycleGoing) {
    MainViewControllerPeer::sessionQueue(*camera)->sync([this] { MainViewControllerPeer::session(*camera)->stopRunning(); });
    drainCameraQueues(*camera);
    const auto panel = camera->controlCenterContainerView->layer();
    auto& delivery = MainViewControllerPeer::frameDelivery(*camera);
    panel->removeAllAnimations();
    delivery.cameraBufferImage = edgeFrame();
    camera->refreshControlCenterBackground();
    settleControlCenter();
    ASSERT_TRUE(controlCenterFading());

    for (int trip = 0; trip < 3; ++trip) {
        SCOPED_TRACE("trip " + std::to_string(trip));
        dispatch::Clock::advance(1.0);
        delivery.cameraBufferImage = edgeFrame();
        const auto fade = panel->animationForKey("contents");
        camera->applicationDidEnterBackground();
        camera->applicationWillEnterForeground();
        camera->applicationDidBecomeActive();
        settleControlCenter();
        // The fade under way runs its course, and the next follows it.
        dispatch::Clock::advance(3.5);
        settleControlCenter();
        EXPECT_EQ(panel->animationForKey("contents"), fade);
        dispatch::Clock::advance(0.6);
        settleControlCenter();
        EXPECT_TRUE(controlCenterFading());
        EXPECT_NE(panel->animationForKey("contents"), fade);
    }
}

TEST_F(LifecycleHooksTest, TheControlCentresBackgroundFadesOnlyToAFrameItHasNotShown) {
    MainViewControllerPeer::sessionQueue(*camera)->sync([this] { MainViewControllerPeer::session(*camera)->stopRunning(); });
    drainCameraQueues(*camera);
    const auto panel = camera->controlCenterContainerView->layer();
    auto& delivery = MainViewControllerPeer::frameDelivery(*camera);
    const auto fading = [this] { return controlCenterFading(); };
    const auto settle = [this] { settleControlCenter(); };
    panel->removeAllAnimations();

    delivery.cameraBufferImage = edgeFrame();
    camera->refreshControlCenterBackground();
    settle();
    ASSERT_TRUE(fading());
    // The fade is over and no frame came since (the camera paused under a sheet): the panel keeps
    // its picture, looked at again every two seconds.
    panel->removeAllAnimations();
    camera->refreshControlCenterBackground();
    settle();
    EXPECT_FALSE(fading());
    dispatch::Clock::advance(2.0);
    settle();
    EXPECT_FALSE(fading());
    // A new frame is faded to at the next look.
    delivery.cameraBufferImage = edgeFrame();
    dispatch::Clock::advance(2.0);
    settle();
    EXPECT_TRUE(fading());
}

TEST_F(LifecycleHooksTest, TheControlCentresCrossFadeStopsWhileTheCameraIsPausedAndStartsAgainOnResume) {
    ASSERT_TRUE(camera->isNotchedPhone);
    const auto panel = camera->controlCenterContainerView->layer();
    auto& delivery = MainViewControllerPeer::frameDelivery(*camera);
    const auto fading = [this] { return controlCenterFading(); };
    const auto settle = [this] { settleControlCenter(); };
    panel->removeAllAnimations();
    delivery.cameraBufferImage = edgeFrame();
    camera->refreshControlCenterBackground();
    settle();
    ASSERT_TRUE(fading());
    const auto fadedTo = panel->contents();

    // The sheet pauses the camera: the fade under way ends on the picture it was fading to, and
    // no new frame (one still in hand as the session stops) starts another, however long it stays.
    camera->setCameraPaused(true, false, true);
    settle();
    EXPECT_FALSE(fading());
    EXPECT_EQ(panel->contents(), fadedTo);
    for (int look = 0; look < 6; ++look) {
        delivery.cameraBufferImage = edgeFrame();
        dispatch::Clock::advance(2.5);
        settle();
        EXPECT_FALSE(fading()) << "look " << look;
    }
    // Nor does a return to the foreground under the sheet, nor a picture asked for just before a pause.
    camera->applicationWillEnterForeground();
    settle();
    EXPECT_FALSE(fading());
    camera->setCameraPaused(false, false, false);
    camera->setCameraPaused(true, false, true);
    settle();
    dispatch::Clock::advance(5);
    settle();
    EXPECT_FALSE(fading());

    // The camera resumes: the cycle follows the live frames again, and only once.
    camera->setCameraPaused(false, false, false);
    settle();
    EXPECT_TRUE(fading());
    camera->setCameraPaused(false, false, false);
    settle();
    const auto fade = panel->animationForKey("contents");
    delivery.cameraBufferImage = edgeFrame();
    dispatch::Clock::advance(5.1);
    settle();
    EXPECT_TRUE(fading()) << "the next fade after the first ended";
    EXPECT_NE(panel->animationForKey("contents"), fade);
}

class FirstLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        capture::Authorization::reset();
        capture::Authorization::setAuthorizationStatus(capture::MediaType::video,
                                                       capture::AuthorizationStatus::notDetermined);
        harness = std::make_unique<CameraScreenHarness>(loadProfile("phone-notched"));
        camera = std::make_shared<MainViewController>();
        window = startCamera(camera);
        ASSERT_NE(MainViewControllerPeer::permissionsVC(*camera), nullptr);
    }
    void TearDown() override {
        window.reset();
        camera.reset();
        harness.reset();
        capture::Authorization::reset();
        capture::Device::resetAll();
    }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<MainViewController> camera;
    std::shared_ptr<ui::Window> window;
};

TEST_F(FirstLaunchTest, GrantedAccessConfiguresStartsAndSetsUpTheScreen) {
    capture::Authorization::setAuthorizationStatus(capture::MediaType::video, capture::AuthorizationStatus::authorized);
    camera->permissionsFinished(3);
    drainCameraQueues(*camera);
    dispatch::Clock::advance(1.0);

    EXPECT_EQ(MainViewControllerPeer::setupResult(*camera), SessionSetupResult::success);
    EXPECT_TRUE(MainViewControllerPeer::session(*camera)->isRunning());
    EXPECT_EQ(camera->activePreviewVC, ActivePreviewViewController::defaultVC);
    EXPECT_EQ(MainViewControllerPeer::sessionObservers(*camera).keyValueObservations.size(), 9u);  // eight device key paths and the flash scene
    EXPECT_EQ(MainViewControllerPeer::permissionsVC(*camera), nullptr);
    EXPECT_TRUE(defaults::UserDefaults::standard()->stringValue("FistAppLaunchTimeStamp"));
}

TEST_F(FirstLaunchTest, RefusedAccessShowsTheDeniedScreenAndQueuesNoSessionWork) {
    camera->permissionsFinished(2);
    drainCameraQueues(*camera);
    dispatch::Clock::advance(1.0);

    EXPECT_EQ(camera->activePreviewVC, ActivePreviewViewController::cameraPermissionsDenied);
    // The first launch's questions had the controls' container switched off: the camera roll in
    // it opens again, as on any later launch without access.
    EXPECT_TRUE(camera->controlCenterContainerView->isUserInteractionEnabled());
    EXPECT_TRUE(MainViewControllerPeer::session(*camera)->inputs().empty());
    EXPECT_FALSE(MainViewControllerPeer::session(*camera)->isRunning());
    EXPECT_EQ(MainViewControllerPeer::permissionsVC(*camera), nullptr);
    EXPECT_TRUE(defaults::UserDefaults::standard()->stringValue("FistAppLaunchTimeStamp"));
}

TEST_F(FirstLaunchTest, TheScreenDissolvesAwayIsReleasedAndARefusalDimsEveryControl) {
    const std::weak_ptr<PermissionsVC> screen = MainViewControllerPeer::permissionsVC(*camera);
    ASSERT_EQ(std::dynamic_pointer_cast<PermissionsVC>(camera->presentedViewController()), screen.lock());
    // It came in at once, without a transition, over the camera.
    EXPECT_FALSE(screen.lock()->isBeingPresented());
    EXPECT_EQ(screen.lock()->modalPresentationStyle(), ui::ModalPresentationStyle::overCurrentContext);
    ASSERT_TRUE(screen.lock()->viewIfLoaded());
    EXPECT_EQ(screen.lock()->viewIfLoaded()->window(), window);
    const auto before = foundation::Date::now();
    camera->permissionsFinished(2);
    EXPECT_EQ(screen.lock()->modalTransitionStyle(), ui::ModalTransitionStyle::crossDissolve);
    drainCameraQueues(*camera);
    dispatch::Clock::advance(1.0);

    // Gone from the screen and from memory once it has faded.
    EXPECT_EQ(camera->presentedViewController(), nullptr);
    EXPECT_TRUE(screen.expired());

    // The moment is stored in full, so that a later day can tell how long ago it was.
    const auto stored = defaults::UserDefaults::standard()->stringValue("FistAppLaunchTimeStamp");
    ASSERT_TRUE(stored);
    const auto moment = FirstLaunchTimeStamp::parse(*stored);
    ASSERT_TRUE(moment) << *stored;
    EXPECT_LT(std::abs(moment->timeIntervalSince(before)), 2.0);

    // The denied screen says why and offers the way to the settings; every capture control,
    // the lens picker among them, is dimmed and deaf.
    const auto denied = MainViewControllerPeer::cameraPermissionsDeniedVC(*camera);
    ASSERT_NE(denied, nullptr);
    EXPECT_EQ(denied->parent(), camera);
    EXPECT_EQ(denied->titleLabel()->text(), "Camera Access Denied");
    EXPECT_EQ(denied->messageLabel()->text(), "Orvela requires access to camera in order to take photos.");
    EXPECT_EQ(denied->systemPermissionButton()->title(), "PRIVACY SETTINGS");
    const std::shared_ptr<ui::View> dimmed[] = {
        MainViewControllerPeer::flashModeButton(*camera), MainViewControllerPeer::focusButton(*camera),
        camera->exposureButton,                          MainViewControllerPeer::whiteBalanceButton(*camera),
        camera->shutterButton,                            camera->cameraPicker};
    for (std::size_t i = 0; i < std::size(dimmed); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(dimmed[i], nullptr);
        EXPECT_DOUBLE_EQ(dimmed[i]->alpha(), 0.1);
        EXPECT_FALSE(dimmed[i]->isUserInteractionEnabled());
    }
    EXPECT_DOUBLE_EQ(MainViewControllerPeer::quickSettingsButton(*camera)->alpha(), 0);
}

// The answers given on the permissions screen may have opened the photo library: whatever the
// camera answer, the camera-roll button looks at the library again, so a granted library shows at
// once rather than staying grey until the next return to the camera.
TEST_F(FirstLaunchTest, TheCameraRollButtonLooksAtTheLibraryAgainWhateverTheCameraAnswer) {
    const auto library = photos::Library::shared();
    const auto status = library->authorizationStatus();
    const auto grey = gfx::Color::named("Grey");
    ASSERT_TRUE(grey);
    for (const int answer : {3, 2}) {
        SCOPED_TRACE(answer);
        TearDown();
        SetUp();
        library->setAuthorizationStatus(photos::AuthorizationStatus::notDetermined);
        camera->cameraRollButton->loadLastPhotoThumbnail();
        ASSERT_EQ(camera->cameraRollButton->backgroundColor(), grey);
        library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
        if (answer == 3)
            capture::Authorization::setAuthorizationStatus(capture::MediaType::video,
                                                           capture::AuthorizationStatus::authorized);
        camera->permissionsFinished(answer);
        EXPECT_EQ(camera->cameraRollButton->backgroundColor().value_or(gfx::Color::black()).alpha(), 0);
        drainCameraQueues(*camera);
        dispatch::Clock::advance(1.0);
    }
    library->setAuthorizationStatus(status);
}

// On a launch without camera access the denied screen hands the camera-roll button to the
// controller: a tap on the button opens the camera roll through it.
TEST(CameraAccessDeniedTest, TheCameraRollButtonOpensTheRollThroughTheController) {
    capture::Authorization::reset();
    capture::Authorization::setAuthorizationStatus(capture::MediaType::video, capture::AuthorizationStatus::denied);
    {
        CameraScreenHarness harness(loadProfile("phone-notched"));
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        dispatch::Clock::advance(1.0);
        ASSERT_EQ(camera->activePreviewVC, ActivePreviewViewController::cameraPermissionsDenied);
        std::vector<std::string> lines;
        const auto previous =
            foundation::setLogSink([&](foundation::LogLevel, const std::string& text) { lines.push_back(text); });
        const auto button = camera->cameraRollButton;
        const auto centre = button->superview()->convertPointTo(button->center(), window.get());
        const auto touch = window->touchBegan(centre);
        dispatch::Clock::advance(0.05);
        window->touchEnded(centre, touch);
        dispatch::Clock::advance(0.1);
        foundation::setLogSink(previous);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "openCameraRoll animated true stopsSession true"), lines.end());
        dispatch::Clock::advance(1.0);
    }
    capture::Authorization::reset();
    capture::Device::resetAll();
}

// Access granted: once the screen is set up the quick guides are offered, with their icon, texts
// and two buttons, in the alert's own presentation; each button does its part.
TEST_F(FirstLaunchTest, GrantedAccessOffersTheQuickGuides) {
    capture::Authorization::setAuthorizationStatus(capture::MediaType::video, capture::AuthorizationStatus::authorized);
    camera->permissionsFinished(3);
    drainCameraQueues(*camera);
    dispatch::Clock::advance(1.0);
    const auto alert = std::dynamic_pointer_cast<app::AlertVC>(camera->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleMain()->text(), "Would you like to see a few helpful tips?");
    EXPECT_EQ(alert->body()->text(), "You can always see them later by going to Settings.");
    EXPECT_EQ(alert->button1()->currentTitle(), "VIEW QUICK GUIDES");
    ASSERT_TRUE(alert->button2());
    EXPECT_EQ(alert->button2()->currentTitle(), "NOT NOW");
    EXPECT_EQ(alert->iconWidth(), 40);
    EXPECT_EQ(alert->iconTopMargin(), 8);
    ASSERT_TRUE(alert->iconView()->image());
    EXPECT_EQ(alert->iconView()->image()->size(), (gfx::Size{32, 32}));
    {
        // The quick-guide bulb of the settings drawn over (0, 0, 32, 32), clear around it, at the
        // screen's scale.
        const gfx::Bitmap& icon = alert->iconView()->image()->bitmap();
        const gfx::Bitmap expected = gfx::renderImage({32, 32}, ui::Screen::main()->scale(), false,
                                                      [] { drawSettingsViewTutorialIcon({0, 0, 32, 32}); });
        ASSERT_EQ(icon.pixelWidth(), expected.pixelWidth());
        ASSERT_EQ(icon.pixelHeight(), expected.pixelHeight());
        EXPECT_EQ(std::memcmp(icon.data(), expected.data(), std::size_t(expected.stride()) * expected.pixelHeight()), 0);
        EXPECT_EQ(icon.pixel(0, 0).a, 0) << "not opaque";
    }
    EXPECT_EQ(alert->modalPresentationStyle(), ui::ModalPresentationStyle::custom);

    const auto settings = defaults::UserDefaults::standard();
    alert->button2Pressed(*alert->button2());
    dispatch::Clock::advance(1.0);
    EXPECT_EQ(settings->boolValue("defaultScreenVisited"), true);
    EXPECT_EQ(settings->boolValue("wbScreenVisited"), true);
}

TEST_F(FirstLaunchTest, TheQuickGuideButtonsSetOrClearTheScreensVisited) {
    const auto settings = defaults::UserDefaults::standard();
    const std::vector<std::string> keys = {"defaultScreenVisited", "focusScreenVisited", "exposureScreenVisited",
                                           "isoScreenVisited", "wbScreenVisited"};
    camera->markScreensVisited();
    for (const auto& key : keys) EXPECT_EQ(settings->boolValue(key), true) << key;
    camera->resetScreensVisited();
    EXPECT_EQ(settings->boolValue("defaultScreenVisited"), true);
    for (std::size_t i = 1; i < keys.size(); ++i) EXPECT_FALSE(settings->boolValue(keys[i])) << keys[i];
}

}  // namespace
}  // namespace lifecycle_hooks_tests
