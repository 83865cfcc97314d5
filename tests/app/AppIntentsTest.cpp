// The application's app intents and shortcuts: what the system lists, and that running an intent
// brings the application forward and hands its URL to the camera as one external request.
#include "app/AppDelegate.h"
#include "app/OrvelaAppShortcutsProvider.h"
#include "app/SuperViewController.h"
#include "app/URLOpeningIntent.h"

#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/intents/IntentRegistry.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "tests/app/support/RecordingCamera.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace app_intents_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks the app's declared intents against one table of expected listings, then runs them by type
// name and looks for their URLs at a recording camera. The fixture gives each test an emptied
// registry, a fresh shared application and a delegate whose root controller wraps that camera.
// Tests declare the intents first, since the registry starts empty, and advance the dispatch clock
// before reading the camera, because requests reach it on a later turn of the main queue.
struct Listed {
    const char* type;
    const char* title;
    const char* url;
    const char* phrase;
    const char* shortTitle;
    const char* image;
};

// Row order is part of the expectation: the registry's type names and its shortcuts are both
// compared with this table position by position, so a new or moved intent needs its row in the
// same place.
const Listed kListed[] = {
    {"BurstModeIntent", "Burst Mode", "orvela://burst", "Switch to Burst mode on Orvela", "Burst", "figure.run"},
    {"DepthModeIntent", "Depth Mode", "orvela://depth", "Switch to Depth mode on Orvela", "Depth", "cube"},
    {"LivePhotoModeIntent", "Live Photo Mode", "orvela://livePhoto", "Switch to Live Photo mode on Orvela", "Live Photo",
     "livephoto"},
    {"SelfieCameraIntent", "Selfie Camera", "orvela://selfieCamera", "Switch to Selfie camera on Orvela", "Selfie",
     "person.crop.square"},
    {"LastPhotoIntent", "Show Last Photo", "orvela://showLastPhoto", "Show last photo on Orvela", "Last Photo", "photo"},
    {"SwitchCameraIntent", "Switch Camera", "orvela://selectNextBackCamera", "Switch to next back camera on Orvela",
     "Switch Camera", "camera.circle"},
};

class AppIntentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        device::DeviceProfile::resetCurrent();
        intents::IntentRegistry::shared().reset();
        ui::Application::resetShared();
        application = ui::Application::shared();
        application->registerURLScheme("orvela");
        camera = app_test::RecordingCamera::make();
        // The camera goes in through the root controller, so whatever the delegate routes ends up
        // in this recorder.
        delegate = std::make_shared<app::AppDelegate>(std::make_shared<app::SuperViewController>(camera));
        application->setDelegate(delegate);
    }
    void TearDown() override {
        intents::IntentRegistry::shared().reset();
        ui::Application::resetShared();
        // The screen's profile is process-wide; the one a test configures has to be dropped here
        // or it would carry over into later tests.
        ui::Screen::configure(nullptr);
    }

    std::shared_ptr<ui::Application> application;
    std::shared_ptr<app_test::RecordingCamera> camera;
    std::shared_ptr<app::AppDelegate> delegate;
};

TEST_F(AppIntentsTest, TheSystemListsTheSixIntentsAndTheirShortcutsInOrder) {
    ASSERT_TRUE(app::declareAppIntents());
    auto& registry = intents::IntentRegistry::shared();

    std::vector<std::string> types;
    for (const Listed& listed : kListed) types.push_back(listed.type);
    EXPECT_EQ(registry.intentTypeNames(), types);

    const auto shortcuts = registry.appShortcuts();
    // Stops the test on a mismatch, because the loop indexes the table by shortcut position and a
    // longer list would read past its end.
    ASSERT_EQ(shortcuts.size(), std::size(kListed));
    for (std::size_t i = 0; i < shortcuts.size(); ++i) {
        const Listed& listed = kListed[i];
        SCOPED_TRACE(listed.type);
        const auto intent = std::dynamic_pointer_cast<app::URLOpeningIntent>(shortcuts[i].intent);
        ASSERT_TRUE(intent);
        EXPECT_EQ(intent->title(), listed.title);
        EXPECT_EQ(intent->url(), listed.url);
        EXPECT_TRUE(intent->openAppWhenRun());
        EXPECT_EQ(intent->shouldOpenApp.title(), "Open App");
        EXPECT_FALSE(intent->shouldOpenApp.description());
        // The parameter has no value in a listed intent; a caller supplies one when performing it.
        EXPECT_FALSE(intent->shouldOpenApp.value());
        ASSERT_EQ(shortcuts[i].phrases.size(), 1u);
        EXPECT_EQ(shortcuts[i].phrases[0].spoken(), listed.phrase);
        // The spoken text alone would also match a name typed in as plain text, so the last
        // segment's kind is checked too.
        EXPECT_EQ(shortcuts[i].phrases[0].segments().back().kind,
                  intents::AppShortcutPhrase::Segment::Kind::applicationName);
        EXPECT_EQ(shortcuts[i].shortTitle, listed.shortTitle);
        EXPECT_EQ(shortcuts[i].systemImageName, listed.image);
        // Each listing makes its intents afresh.
        EXPECT_NE(registry.appShortcuts()[i].intent, shortcuts[i].intent);
    }
}

TEST_F(AppIntentsTest, RunningAnIntentBringsTheApplicationForwardAndSendsItsURLOnce) {
    ASSERT_TRUE(app::declareAppIntents());
    // Launched without options, so the delegate holds no launch request; otherwise it would
    // swallow the first intent's URL instead of routing it.
    application->launch();
    for (const Listed& listed : kListed) {
        // Either answer must give the same outcome, so the six rows make twelve runs.
        for (bool openApp : {true, false}) {
            SCOPED_TRACE(std::string(listed.type) + (openApp ? " open" : " stay"));
            // Drops what the previous run recorded, since exactly one request is expected per run.
            camera->calls.clear();
            // Starting from the background is what makes the later active state evidence that the
            // intent brought the application forward.
            application->setState(ui::ApplicationState::background);
            int completions = 0;
            const auto performed = intents::IntentRegistry::shared().perform(
                listed.type, {{"shouldOpenApp", openApp}}, [&](const intents::IntentResult& result) {
                    EXPECT_TRUE(result.isEmpty());
                    ++completions;
                });
            ASSERT_TRUE(performed) << performed.error();
            EXPECT_EQ(application->applicationState(), ui::ApplicationState::active);
            dispatch::Clock::advance(0.1);
            EXPECT_THAT(camera->requests(), ElementsAre(listed.url));
            // Counted after the clock has moved, so a second completion arriving on a later turn
            // would show up.
            EXPECT_EQ(completions, 1);
        }
    }
}

TEST_F(AppIntentsTest, AnIntentLaunchesTheApplicationWhenItIsNotRunning) {
    ASSERT_TRUE(app::declareAppIntents());
    // Performed with no launch beforehand, no parameter value and an empty completion callback.
    // The URL must still be routed to the camera, not merely parked as a launch request is.
    ASSERT_TRUE(intents::IntentRegistry::shared().perform("LastPhotoIntent", {}, {}));
    EXPECT_TRUE(application->isLaunched());
    dispatch::Clock::advance(0.1);
    EXPECT_THAT(camera->requests(), ElementsAre("orvela://showLastPhoto"));
}

TEST_F(AppIntentsTest, ASystemWithoutAppIntentsOffersNone) {
    // The profile has to be in place before the intents are declared, as the declaration's answer
    // depends on it.
    ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-classic")));
    EXPECT_FALSE(app::declareAppIntents());
    EXPECT_THAT(intents::IntentRegistry::shared().intentTypeNames(), IsEmpty());
    EXPECT_THAT(intents::IntentRegistry::shared().appShortcuts(), IsEmpty());
    // With nothing registered under that name the perform fails, and a failed perform must not
    // launch the application as a side effect.
    EXPECT_FALSE(intents::IntentRegistry::shared().perform("BurstModeIntent", {}, {}));
    EXPECT_FALSE(application->isLaunched());
}

}  // namespace
}  // namespace app_intents_tests
