// The application delegate: launch requests parked for the camera, warm requests routed on a later
// turn of the main queue (and held back once after a launch request), the run-state changes
// forwarded to the camera controller.
#include "app/AppDelegate.h"

#include "app/SuperViewController.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/app/support/RecordingCamera.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app_delegate_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kLaunchKey = "externalRequestStringForLaunch";

foundation::URL url(const char* text) { return foundation::URL::parse(text).value(); }

// The three ways a warm request arrives.
enum class Kind { url, shortcut, activity };

class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::resetShared();
        application = ui::Application::shared();
        camera = app_test::RecordingCamera::make();
        root = std::make_shared<app::SuperViewController>(camera);
        delegate = std::make_shared<app::AppDelegate>(root);
        application->setDelegate(delegate);
    }
    void TearDown() override { ui::Application::resetShared(); }

    // Runs what the main queue holds now and whatever that work makes due.
    void turnMainQueue() { dispatch::Clock::advance(0.01); }

    std::optional<std::string> parkedRequest() const {
        return defaults::UserDefaults::standard()->stringValue(kLaunchKey);
    }
    bool rootTakesTouches() const { return root->view()->isUserInteractionEnabled(); }

    // Sends one warm request through the application, by the kind of request.
    void sendWarm(Kind kind, const std::string& text) {
        switch (kind) {
            case Kind::url: application->receiveURL(url(text.c_str())); break;
            case Kind::shortcut: application->receiveShortcutItem(ui::ShortcutItem{text, "", {}}); break;
            case Kind::activity: application->receiveUserActivity(ui::UserActivity{text, "", {}}); break;
        }
    }

    std::shared_ptr<ui::Application> application;
    std::shared_ptr<app_test::RecordingCamera> camera;
    std::shared_ptr<app::SuperViewController> root;
    std::shared_ptr<app::AppDelegate> delegate;
};

// ---- Launch ---------------------------------------------------------------------------------

TEST(AppDelegate, MadeAsTheProcessEntryMakesItWithTheCameraControllerReadyBeforeLaunch) {
    ui::Application::resetShared();
    const auto application = ui::Application::shared();
    const auto delegate = std::make_shared<app::AppDelegate>();
    ASSERT_TRUE(delegate->superViewController());
    const auto camera = delegate->superViewController()->mainViewController();
    ASSERT_TRUE(camera);
    EXPECT_FALSE(delegate->externalRequestString());

    application->setDelegate(delegate);
    EXPECT_TRUE(application->launch());
    dispatch::Clock::advance(1.0);
    EXPECT_EQ(delegate->window()->rootViewController(), delegate->superViewController());
    EXPECT_EQ(camera->parent(), delegate->superViewController());
    EXPECT_TRUE(camera->view()->window());
    ui::Application::resetShared();
}

TEST_F(AppDelegateTest, LaunchShowsTheRootControllerInAKeyWindowAndKeepsTheScreenOn) {
    EXPECT_FALSE(application->isIdleTimerDisabled());
    EXPECT_TRUE(application->launch());

    const auto window = delegate->window();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->rootViewController(), root);
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->bounds().size, (gfx::Size{390, 844}));
    EXPECT_TRUE(application->isIdleTimerDisabled());
    // The window is made once and kept.
    EXPECT_EQ(delegate->window(), window);
}

TEST_F(AppDelegateTest, SettingTheWindowReplacesItWithoutMakingOne) {
    const auto mine = ui::Window::make(gfx::Rect{0, 0, 100, 100});
    delegate->setWindow(mine);
    EXPECT_EQ(delegate->window(), mine);
    // Launching shows the root controller in that window.
    application->launch();
    EXPECT_EQ(mine->rootViewController(), root);
}

struct LaunchCase {
    const char* name;
    ui::LaunchOptions options;
    bool handled;                       // the launch's answer
    std::optional<std::string> parked;  // under the settings key, and held by the delegate
    bool touches;                       // whether the root view still takes touches
};

class LaunchRequestTest : public AppDelegateTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchRequestTest, ParksTheRequestTheLaunchCarries) {
    const LaunchCase& c = GetParam();
    // A request left from an earlier launch that was never routed.
    defaults::UserDefaults::standard()->set(foundation::Value("orvela://stale"), kLaunchKey);

    EXPECT_EQ(application->launch(c.options), c.handled);

    if (c.handled) {
        // A launch without a request leaves the earlier one waiting.
        EXPECT_EQ(parkedRequest(), "orvela://stale");
    } else {
        EXPECT_EQ(parkedRequest(), c.parked);
    }
    EXPECT_EQ(delegate->externalRequestString(), c.parked);
    EXPECT_EQ(rootTakesTouches(), c.touches);
    // Nothing is routed at launch: the camera controller takes the parked request itself later.
    turnMainQueue();
    EXPECT_THAT(camera->requests(), IsEmpty());
}

using Key = ui::LaunchOptionsKey;

INSTANTIATE_TEST_SUITE_P(
    Options, LaunchRequestTest,
    ::testing::Values(
        LaunchCase{"noOptions", {}, true, std::nullopt, true},
        LaunchCase{"noRequestKey", {{Key::sourceApplication, std::string("com.example.mail")}}, true, std::nullopt,
                   true},
        LaunchCase{"url", {{Key::url, url("orvela://burst")}}, false, "orvela://burst", false},
        LaunchCase{"activity", {{Key::userActivityType, std::string("com.zulk.orvela.livePhoto")}}, false,
                   "com.zulk.orvela.livePhoto", false},
        LaunchCase{"quickAction",
                   {{Key::shortcutItem, ui::ShortcutItem{"com.zulk.orvela.selfieCamera", "Selfie", {}}}}, false,
                   "com.zulk.orvela.selfieCamera", false},
        LaunchCase{"urlBeforeActivity",
                   {{Key::userActivityType, std::string("com.zulk.orvela.depth")}, {Key::url, url("orvela://timer10")}},
                   false, "orvela://timer10", false},
        LaunchCase{"activityBeforeQuickAction",
                   {{Key::shortcutItem, ui::ShortcutItem{"com.zulk.orvela.burst", "", {}}},
                    {Key::userActivityType, std::string("com.zulk.orvela.depth")}},
                   false, "com.zulk.orvela.depth", false},
        // A value of the wrong kind gives no request; the next key does not stand in for it, and
        // touches stay on since nothing would ever be routed to give them back.
        LaunchCase{"wrongKindUnderURL",
                   {{Key::url, std::string("orvela://burst")}, {Key::userActivityType, std::string("com.zulk.orvela.depth")}},
                   false, std::nullopt, true},
        LaunchCase{"wrongKindUnderQuickAction", {{Key::shortcutItem, foundation::Value(3)}}, false, std::nullopt,
                   true}),
    [](const ::testing::TestParamInfo<LaunchCase>& p) { return std::string(p.param.name); });

// ---- Warm requests --------------------------------------------------------------------------

TEST_F(AppDelegateTest, WarmRequestIsRoutedOnALaterTurnWithTouchesOff) {
    application->launch();
    ASSERT_TRUE(rootTakesTouches());

    EXPECT_TRUE(application->receiveURL(url("orvela://burst")));
    // Not inside the delegate call: the request waits for the main queue.
    EXPECT_THAT(camera->requests(), IsEmpty());
    EXPECT_TRUE(rootTakesTouches());

    turnMainQueue();
    EXPECT_THAT(camera->requests(), ElementsAre("orvela://burst"));
    // Touches were off on the root view when the camera took the request (the router gives them back).
    EXPECT_THAT(camera->rootTouchesAtRequest, ElementsAre(false));
}

TEST_F(AppDelegateTest, EachKindOfWarmRequestReportsAsThePlatformExpects) {
    application->launch();

    EXPECT_TRUE(application->receiveURL(url("orvela://showLastPhoto")));

    std::vector<bool> reported;
    application->receiveShortcutItem(ui::ShortcutItem{"com.zulk.orvela.burst", "", {}},
                                     [&reported](bool succeeded) { reported.push_back(succeeded); });
    EXPECT_THAT(reported, ElementsAre(true));

    bool restored = false;
    EXPECT_TRUE(delegate->continueUserActivity(*application, ui::UserActivity{"com.zulk.orvela.depth", "", {}},
                                               [&restored](const auto&) { restored = true; }));
    EXPECT_FALSE(restored);

    turnMainQueue();
    EXPECT_THAT(camera->requests(),
                ElementsAre("orvela://showLastPhoto", "com.zulk.orvela.burst", "com.zulk.orvela.depth"));
}

class WarmAfterLaunchTest : public AppDelegateTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(WarmAfterLaunchTest, FirstWarmRequestAfterALaunchRequestOnlyLetsItGo) {
    application->launch({{Key::url, url("orvela://burst")}});
    ASSERT_EQ(delegate->externalRequestString(), "orvela://burst");

    sendWarm(GetParam(), "com.zulk.orvela.first");
    turnMainQueue();
    EXPECT_THAT(camera->requests(), IsEmpty());
    EXPECT_EQ(delegate->externalRequestString(), std::nullopt);
    // The parked request still waits for the camera controller.
    EXPECT_EQ(parkedRequest(), "orvela://burst");

    sendWarm(GetParam(), "com.zulk.orvela.second");
    turnMainQueue();
    EXPECT_THAT(camera->requests(), ElementsAre("com.zulk.orvela.second"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, WarmAfterLaunchTest,
                         ::testing::Values(Kind::url, Kind::shortcut,
                                           Kind::activity));

TEST_F(AppDelegateTest, OnceTheCameraHasTakenTheLaunchRequestTheNextWarmRequestIsRouted) {
    application->launch({{Key::url, url("orvela://burst")}});

    // What the camera controller does when its session first runs.
    defaults::UserDefaults::standard()->removeObject(kLaunchKey);
    delegate->launchRequestConsumed();

    application->receiveURL(url("orvela://selfieCamera"));
    turnMainQueue();
    EXPECT_THAT(camera->requests(), ElementsAre("orvela://selfieCamera"));
}

TEST_F(AppDelegateTest, WarmRequestWhileInactiveStillReachesTheCamera) {
    application->launch();
    application->setState(ui::ApplicationState::background);

    application->receiveURL(url("orvela://burst"));
    turnMainQueue();
    // The camera controller's router decides what to do with it while inactive.
    EXPECT_THAT(camera->requests(), ElementsAre("orvela://burst"));
}

// ---- Run-state changes ----------------------------------------------------------------------

TEST_F(AppDelegateTest, ForwardsEveryRunStateChangeToTheCamera) {
    application->launch();
    application->setState(ui::ApplicationState::background);
    application->setState(ui::ApplicationState::active);
    application->terminate();

    EXPECT_THAT(camera->calls,
                ElementsAre("applicationDidBecomeActive", "applicationWillResignActive",
                            "applicationDidEnterBackground", "applicationWillEnterForeground",
                            "applicationDidBecomeActive", "applicationWillTerminate"));
}

}  // namespace
}  // namespace app_delegate_tests
