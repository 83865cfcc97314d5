// The first launch from the permissions screen to what follows it: each combination of answers to
// the camera, photo-library and location questions, CONTINUE, and the screen it leads to.
#include "support/CameraScreenHarness.h"
#include "tests/support/MainViewControllerPeer.h"
#include "support/CameraStartup.h"
#include "onboarding/CameraPermissionsDeniedVC.h"
#include "common/SettingsKey.h"
#include "onboarding/FirstLaunchTimeStamp.h"
#include "onboarding/PermissionsButton.h"
#include "onboarding/PermissionsVC.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/capture/Session.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceStorage.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/UUID.h"
#include "platform/location/SimulatedLocationSource.h"
#include "platform/photos/Library.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace first_launch_permissions_tests {

using testing_support::CameraScreenHarness;
using testing_support::drainCameraQueues;
using testing_support::loadProfile;
using testing_support::startCamera;

namespace {

// The answer symbol a permission row shows: "circle" while open, "checkmark" or "xmark" once
// answered.
std::string answerSymbolOf(const PermissionsButton& row) {
    for (const auto& view : row.subviews())
        if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(view); image && image->image()) {
            const auto& symbol = image->image()->symbolName();
            if (symbol == "circle" || symbol == "checkmark" || symbol == "xmark") return symbol;
        }
    return "";
}

struct Answers {
    std::string name;
    bool camera;
    photos::AuthorizationStatus photos;
    location::AuthorizationStatus location;
    // After CONTINUE: the live camera, or the denied screen.
    bool live;
};

class FirstLaunchPermissionsTest : public ::testing::TestWithParam<Answers> {
protected:
    void SetUp() override {
        capture::Authorization::reset();
        capture::Authorization::setAuthorizationStatus(capture::MediaType::video,
                                                       capture::AuthorizationStatus::notDetermined);
        device::DeviceStorage::setDataFolder(std::filesystem::temp_directory_path() /
                                             ("orvela-first-launch-" + foundation::UUID::random().string()));
        photos::Library::resetShared();
        location::SimulatedLocationSource::shared().reset();
        harness = std::make_unique<CameraScreenHarness>(loadProfile("phone-notched"));
        camera = std::make_shared<MainViewController>();
        window = startCamera(camera);
        ASSERT_NE(MainViewControllerPeer::permissionsVC(*camera), nullptr);
    }
    void TearDown() override {
        window.reset();
        camera.reset();
        harness.reset();
        photos::Library::resetShared();
        std::filesystem::remove_all(device::DeviceStorage::dataFolder());
        device::DeviceStorage::setDataFolder({});
        location::SimulatedLocationSource::shared().reset();
        capture::Authorization::reset();
        capture::Device::resetAll();
    }

    // The answers come back on other threads and then on the main queue.
    void settle() {
        for (int round = 0; round < 3; ++round) {
            for (const auto qos : {dispatch::QualityOfService::utility, dispatch::QualityOfService::standard,
                                   dispatch::QualityOfService::userInitiated})
                dispatch::Queue::global(qos)->wait();
            drainCameraQueues(*camera);
            dispatch::Clock::advance(0.5);
        }
    }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<MainViewController> camera;
    std::shared_ptr<ui::Window> window;
};

TEST_P(FirstLaunchPermissionsTest, EachSetOfAnswersLeadsFromContinueToItsScreen) {
    const Answers answers = GetParam();
    capture::Authorization::setRequestAccessAnswer(capture::MediaType::video, answers.camera);
    photos::Library::shared()->setRequestAnswer(answers.photos);
    location::SimulatedLocationSource::shared().setRequestAnswer(answers.location);
    const auto screen = MainViewControllerPeer::permissionsVC(*camera);

    // Nothing answered: every row open, CONTINUE out of sight.
    EXPECT_EQ(screen->nextButton()->alpha(), 0);
    screen->cameraPermissionPressed();
    screen->photosPermissionPressed();
    settle();
    EXPECT_EQ(screen->nextButton()->alpha(), 0) << "two of three questions answered";
    screen->locationPermissionPressed();
    settle();
    // Every row asked once: CONTINUE came in, also when the location question stayed open.
    EXPECT_EQ(screen->nextButton()->alpha(), 1);
    for (const auto& row : {screen->cameraPermissionButton(), screen->photoPermissionButton(), screen->locationPermissionButton()})
        EXPECT_FALSE(row->isUserInteractionEnabled());
    EXPECT_EQ(screen->cameraPermission(), answers.camera ? 3 : 2);
    // The location answer reaches the screen only through the camera controller, the location
    // manager's delegate: a question left open keeps its grey circle.
    const char* locationSymbol = answers.location == location::AuthorizationStatus::notDetermined ? "circle"
                                 : answers.location == location::AuthorizationStatus::denied      ? "xmark"
                                                                                                   : "checkmark";
    EXPECT_EQ(answerSymbolOf(*screen->locationPermissionButton()), locationSymbol);

    screen->nextButton()->sendActions(ui::ControlEvent::touchUpInside);
    settle();
    EXPECT_EQ(MainViewControllerPeer::permissionsVC(*camera), nullptr);
    if (answers.live) {
        EXPECT_EQ(MainViewControllerPeer::cameraPermissionsDeniedVC(*camera), nullptr);
        EXPECT_TRUE(MainViewControllerPeer::session(*camera)->isRunning());
        EXPECT_EQ(camera->activePreviewVC, ActivePreviewViewController::defaultVC);
    } else {
        ASSERT_NE(MainViewControllerPeer::cameraPermissionsDeniedVC(*camera), nullptr);
        EXPECT_EQ(camera->activePreviewVC, ActivePreviewViewController::cameraPermissionsDenied);
        EXPECT_FALSE(MainViewControllerPeer::session(*camera)->isRunning());
    }
    // Once the permissions screen has gone, a later location answer is for no screen: the one that
    // was shown keeps the answer it showed, and what came after it stays.
    const auto presentedAfter = camera->presentedViewController();
    const std::string shownBefore = answerSymbolOf(*screen->locationPermissionButton());
    ASSERT_TRUE(MainViewControllerPeer::gpsLocationManager(*camera));
    const auto later = answers.location == location::AuthorizationStatus::denied ? location::AuthorizationStatus::authorizedWhenInUse
                                                                                 : location::AuthorizationStatus::denied;
    camera->locationManager(*MainViewControllerPeer::gpsLocationManager(*camera), later);
    settle();
    EXPECT_EQ(answerSymbolOf(*screen->locationPermissionButton()), shownBefore);
    EXPECT_EQ(camera->presentedViewController(), presentedAfter);
    // The first launch is stored as a whole moment, date included.
    const auto stamp = defaults::UserDefaults::standard()->stringValue(settings_key::firstAppLaunchTimeStamp.key);
    ASSERT_TRUE(stamp);
    EXPECT_TRUE(FirstLaunchTimeStamp::parse(*stamp)) << *stamp;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FirstLaunchPermissionsTest,
    ::testing::Values(
        Answers{"AllGranted", true, photos::AuthorizationStatus::authorized,
                location::AuthorizationStatus::authorizedWhenInUse, true},
        Answers{"CameraRefused", false, photos::AuthorizationStatus::authorized,
                location::AuthorizationStatus::authorizedWhenInUse, false},
        Answers{"OnlyTheCamera", true, photos::AuthorizationStatus::denied, location::AuthorizationStatus::denied, true},
        Answers{"LimitedPhotosAndLocationLeftOpen", true, photos::AuthorizationStatus::limited,
                location::AuthorizationStatus::notDetermined, true},
        Answers{"NothingGranted", false, photos::AuthorizationStatus::denied, location::AuthorizationStatus::notDetermined,
                false}),
    [](const ::testing::TestParamInfo<Answers>& param) { return param.param.name; });

}  // namespace

namespace {

// On a phone 375 points wide the rows keep 32 points from each edge: the wish for at least 316
// points gives way rather than pushing them over the screen's edges.
TEST(FirstLaunchPermissionsLayout, OnANarrowPhoneTheRowsKeepTheirMargins) {
    capture::Authorization::reset();
    capture::Authorization::setAuthorizationStatus(capture::MediaType::video, capture::AuthorizationStatus::notDetermined);
    auto harness = std::make_unique<CameraScreenHarness>(
        loadProfile("phone-notched", [](device::DeviceProfile& profile) { profile.screenSize = {375, 812}; }));
    auto camera = std::make_shared<MainViewController>();
    auto window = startCamera(camera);
    ASSERT_NE(MainViewControllerPeer::permissionsVC(*camera), nullptr);
    dispatch::Clock::advance(0.1);
    const auto screen = MainViewControllerPeer::permissionsVC(*camera);
    for (const auto& row : {screen->cameraPermissionButton(), screen->photoPermissionButton(), screen->locationPermissionButton()}) {
        const auto frame = row->convertRectTo(row->bounds(), window.get());
        EXPECT_DOUBLE_EQ(frame.width(), 311);
        EXPECT_DOUBLE_EQ(frame.minX(), 32);
    }
    window.reset();
    camera.reset();
    harness.reset();
    capture::Authorization::reset();
    capture::Device::resetAll();
}

}  // namespace
}  // namespace first_launch_permissions_tests
