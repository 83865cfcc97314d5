// The application: run states with their delegate calls and notifications, URLs (its own scheme
// coming back to the delegate), requests from outside, process settings; and the screen and device
// as the device profile describes them.
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace application_tests {

using namespace ui;
using dispatch::Clock;

namespace {

using Log = std::vector<std::string>;

// Writes every call it receives into the log that it shares with the fixture's notification
// observers, so that one list gives the order of delegate calls and posts. Most entries end with
// the run state at the moment of the call, which shows on which side of a state change the call
// came.
class Delegate : public ApplicationDelegate {
public:
    explicit Delegate(Log& log) : log_(log) {}
    bool willFinishLaunching(Application&, const LaunchOptions&) override {
        log_.push_back("delegate willFinishLaunching");
        return true;
    }
    // Keeps the options for the test to compare, and answers with launchAnswer, which a test can
    // change before it launches.
    bool didFinishLaunching(Application& app, const LaunchOptions& options) override {
        log_.push_back("delegate didFinishLaunching " + std::string(applicationStateName(app.applicationState())));
        launchOptions = options;
        return launchAnswer;
    }
    void applicationDidBecomeActive(Application& app) override { note("didBecomeActive", app); }
    void applicationWillResignActive(Application& app) override { note("willResignActive", app); }
    void applicationDidEnterBackground(Application& app) override { note("didEnterBackground", app); }
    void applicationWillEnterForeground(Application& app) override { note("willEnterForeground", app); }
    void applicationWillTerminate(Application& app) override { note("willTerminate", app); }
    bool openURL(Application&, const foundation::URL& url, const OpenURLOptions&) override {
        log_.push_back("delegate openURL " + url.string());
        return true;
    }
    // Completes at once, so a test that hands in a shortcut has its answer when the call returns.
    void performActionForShortcutItem(Application&, const ShortcutItem& item,
                                      std::function<void(bool)> completion) override {
        log_.push_back("delegate shortcut " + item.type);
        completion(true);
    }

    bool launchAnswer = true;
    LaunchOptions launchOptions;

private:
    // The state as the delegate sees it when called.
    void note(const char* what, Application& app) {
        log_.push_back(std::string("delegate ") + what + " " + applicationStateName(app.applicationState()));
    }
    Log& log_;
};

// Starts each test with an application that has not launched, with a delegate and six observers
// attached before anything can happen. The log fills from both sides, and tests read it in
// portions through take().
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset has to come before shared(), or the run state and delegate of an earlier test
        // would still be there.
        Application::resetShared();
        Screen::reset();
        app = Application::shared();
        delegate = std::make_shared<Delegate>(log);
        app->setDelegate(delegate);
        auto center = foundation::NotificationCenter::defaultCenter();
        for (const char* name : {Application::didFinishLaunchingNotification, Application::didBecomeActiveNotification,
                                 Application::willResignActiveNotification, Application::didEnterBackgroundNotification,
                                 Application::willEnterForegroundNotification, Application::willTerminateNotification}) {
            // The name is copied into the observer, and the state is read when the notification
            // arrives, not when the observer is added.
            tokens.push_back(center->addObserver(name, [this, name](const foundation::Notification&) {
                log.push_back(std::string("posted ") + name + " " + applicationStateName(app->applicationState()));
            }));
        }
    }
    void TearDown() override {
        // The observers hold a pointer to the fixture, so they have to be removed before it is
        // destroyed.
        for (auto& t : tokens) foundation::NotificationCenter::defaultCenter()->removeObserver(t);
        device::DeviceProfile::resetCurrent();
    }

    // Hands over the entries so far and leaves the log empty, so each check sees only what has
    // happened since the last one.
    Log take() { return std::exchange(log, {}); }

    // Declared first and so destroyed last: the delegate holds a reference to it.
    Log log;
    std::shared_ptr<Application> app;
    std::shared_ptr<Delegate> delegate;
    std::vector<foundation::ObserverToken> tokens;
};

}  // namespace

TEST_F(ApplicationTest, RunStatesCallTheDelegateAndPostInThePlatformsOrder) {
    app->setState(ApplicationState::background);  // before launch: nothing
    EXPECT_TRUE(take().empty());

    LaunchOptions options{{LaunchOptionsKey::url, *foundation::URL::parse("orvela://camera")}};
    // A false answer only changes what launch returns. The application still becomes active, and
    // at each step the delegate is called before the notification is posted.
    delegate->launchAnswer = false;
    EXPECT_FALSE(app->launch(options));
    EXPECT_EQ(delegate->launchOptions, options);
    EXPECT_EQ(take(), (Log{"delegate willFinishLaunching", "delegate didFinishLaunching inactive",
                           "posted ApplicationDidFinishLaunchingNotification inactive",
                           "delegate didBecomeActive active", "posted ApplicationDidBecomeActiveNotification active"}));
    EXPECT_FALSE(app->launch());  // once only
    EXPECT_TRUE(take().empty());

    // Active to background passes through inactive; back again through inactive.
    app->setState(ApplicationState::background);
    // Leaving the active state is announced before it happens, so both entries still say active.
    // Entering the background is announced afterwards, so both say background.
    EXPECT_EQ(take(), (Log{"delegate willResignActive active", "posted ApplicationWillResignActiveNotification active",
                           "delegate didEnterBackground background",
                           "posted ApplicationDidEnterBackgroundNotification background"}));
    app->setState(ApplicationState::active);
    // On the way back the foreground entries come before the change and still say background. The
    // step through inactive has no entry of its own.
    EXPECT_EQ(take(), (Log{"delegate willEnterForeground background",
                           "posted ApplicationWillEnterForegroundNotification background",
                           "delegate didBecomeActive active", "posted ApplicationDidBecomeActiveNotification active"}));
    // Setting the state that the application is already in makes no calls and posts nothing.
    app->setState(ApplicationState::active);
    EXPECT_TRUE(take().empty());

    app->setState(ApplicationState::inactive);
    EXPECT_EQ(app->applicationState(), ApplicationState::inactive);
    // Drops the entries for leaving the active state, which were compared in full above.
    take();
    app->terminate();
    // The second call must add nothing, so the list below holds one pair of entries.
    app->terminate();
    EXPECT_EQ(take(), (Log{"delegate willTerminate inactive", "posted ApplicationWillTerminateNotification inactive"}));
    app->setState(ApplicationState::active);  // a terminated application stays where it is
    EXPECT_TRUE(take().empty());

    struct Raw {
        int raw;
        std::optional<ApplicationState> state;
    };
    // The numbers just outside the known range, 3 and -1, give no state.
    for (auto r : {Raw{0, ApplicationState::active}, Raw{1, ApplicationState::inactive},
                   Raw{2, ApplicationState::background}, Raw{3, std::nullopt}, Raw{-1, std::nullopt}}) {
        EXPECT_EQ(applicationStateFromRaw(r.raw), r.state) << r.raw;
    }
}

TEST_F(ApplicationTest, OpeningItsOwnSchemeComesBackToTheDelegateOnTheNextTurn) {
    app->launch();
    // The launch entries are dropped, so that the log holds only what the URLs and shortcuts
    // cause.
    take();
    // Registered in mixed case and used below in small letters and in capitals: the case of a
    // scheme makes no difference.
    app->registerURLScheme("Orvela");
    // Plays the part of another application on the device: its URLs can be opened, but they do not
    // come to this delegate.
    app->registerInstalledScheme("photoshare");
    struct Case {
        const char* url;
        bool canOpen;
        bool handedOn;  // recorded as opened by another application
    };
    const Case cases[] = {
        {"orvela://camera?lens=tele", true, false},
        {"ORVELA://lastphoto", true, false},
        {"https://example.com/help", true, true},
        {"mailto:someone@example.com", true, true},
        {"app-settings:", true, true},
        {"photoshare://library", true, true},
        {"unknown-app://x", false, false},
    };
    std::vector<std::pair<std::string, bool>> completions;
    for (const auto& c : cases) {
        auto url = foundation::URL::parse(c.url);
        ASSERT_TRUE(url) << c.url;
        // Web, mail and settings URLs can be opened without being registered; a scheme that nobody
        // registered cannot.
        EXPECT_EQ(app->canOpenURL(*url), c.canOpen) << c.url;
        // The completion runs after the loop has ended, so the vector it writes to is declared
        // outside.
        app->open(*url, [&completions, c](bool ok) { completions.emplace_back(c.url, ok); });
    }
    // Nothing comes back from inside open().
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(completions.empty());
    // No time passes, but whatever open() has put off until the next turn now runs.
    Clock::advance(0);
    // The delegate gets the URL as it was written, with ORVELA still in capitals.
    EXPECT_EQ(take(), (Log{"delegate openURL orvela://camera?lens=tele", "delegate openURL ORVELA://lastphoto"}));
    ASSERT_EQ(completions.size(), std::size(cases));
    // The completions come in the order of the calls. The refused URL gets one too, with false.
    for (std::size_t i = 0; i < completions.size(); ++i) {
        EXPECT_EQ(completions[i].first, cases[i].url);
        EXPECT_EQ(completions[i].second, cases[i].canOpen) << cases[i].url;
    }
    // Four of the seven: the two in the application's own scheme went to the delegate, and the
    // unknown one was refused.
    EXPECT_EQ(app->openedURLs(), (std::vector<std::string>{"https://example.com/help", "mailto:someone@example.com",
                                                             "app-settings:", "photoshare://library"}));

    // From outside: the URL, a quick action.
    EXPECT_TRUE(app->receiveURL(*foundation::URL::parse("orvela://iso")));
    bool reported = false;
    app->receiveShortcutItem({"shutter", "Take Photo", {}}, [&](bool ok) { reported = ok; });
    EXPECT_TRUE(reported);
    EXPECT_EQ(take(), (Log{"delegate openURL orvela://iso", "delegate shortcut shutter"}));

    // Without a delegate nothing is handled.
    app->setDelegate(nullptr);
    // Starts as true, so the false below shows that the completion was called.
    bool answer = true;
    app->receiveShortcutItem({"shutter", "Take Photo", {}}, [&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);
    EXPECT_FALSE(app->receiveURL(*foundation::URL::parse("orvela://iso")));
}

TEST_F(ApplicationTest, IdleTimerAndBrightness) {
    EXPECT_FALSE(app->isIdleTimerDisabled());
    app->setIdleTimerDisabled(true);
    EXPECT_TRUE(app->isIdleTimerDisabled());

    auto screen = Screen::main();
    int posted = 0;
    // The observer counts in a local variable, so it has to be removed before the test returns.
    auto token = foundation::NotificationCenter::defaultCenter()->addObserver(
        Screen::brightnessDidChangeNotification, [&](const foundation::Notification&) { ++posted; });
    EXPECT_EQ(screen->brightness(), 0.5);
    struct Case {
        double set, expected;
        int posts;
    };
    // Each case starts from the brightness the one before left, so their order matters. 0.8 posts
    // once and, set again, no second time. 1.4 is held to 1.0 and -3 to 0.0, with one post each.
    // NaN leaves 0.0 as it is and posts nothing.
    for (auto c : {Case{0.8, 0.8, 1}, Case{0.8, 0.8, 1}, Case{1.4, 1.0, 2}, Case{-3, 0.0, 3}, Case{NAN, 0.0, 3}}) {
        screen->setBrightness(c.set);
        EXPECT_EQ(screen->brightness(), c.expected) << c.set;
        EXPECT_EQ(posted, c.posts) << c.set;
    }
    foundation::NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(ApplicationTest, ScreenAndDeviceFollowTheProfile) {
    // Both objects are fetched once and kept, so after configure these same objects have to
    // describe the new device.
    auto screen = Screen::main();
    auto device = Device::current();
    // The default profile: a notched phone.
    EXPECT_EQ(screen->bounds(), gfx::Rect(0, 0, 390, 844));
    EXPECT_EQ(screen->scale(), 3);
    // Points times the scale of 3: 390 becomes 1170 and 844 becomes 2532.
    EXPECT_EQ(screen->nativeBounds(), gfx::Rect(0, 0, 1170, 2532));
    EXPECT_EQ(device->userInterfaceIdiom(), UserInterfaceIdiom::phone);
    EXPECT_EQ(device->model(), "Phone");
    EXPECT_TRUE(device->isNotched());
    TraitCollection phone = screen->traitCollection();
    EXPECT_EQ(phone.userInterfaceIdiom, UserInterfaceIdiom::phone);
    EXPECT_EQ(phone.displayScale, 3);
    EXPECT_EQ(phone.horizontalSizeClass, UserInterfaceSizeClass::compact);
    EXPECT_EQ(phone.verticalSizeClass, UserInterfaceSizeClass::regular);

    // Another device: a tablet on an older system.
    auto tablet = std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("tablet"));
    // The version is set on the test's own copy of the profile, before configure puts it to use.
    tablet->systemVersion = device::SystemVersion(16, 2, 1);
    Screen::configure(tablet);
    EXPECT_EQ(screen->bounds().size, tablet->screenSize);
    EXPECT_EQ(screen->scale(), tablet->screenScale);
    EXPECT_EQ(device->userInterfaceIdiom(), UserInterfaceIdiom::pad);
    EXPECT_EQ(device->model(), "Pad");
    EXPECT_EQ(device->modelIdentifier(), tablet->modelIdentifier);
    EXPECT_EQ(device->systemVersion(), "16.2.1");
    EXPECT_TRUE(device->isSystemVersionAtLeast(16, 2));
    // 16.2.1 is at least 16.2, the patch number counting in its favour, but it is below 16.3.
    EXPECT_FALSE(device->isSystemVersionAtLeast(16, 3));
    EXPECT_EQ(screen->traitCollection().horizontalSizeClass, UserInterfaceSizeClass::regular);

    // Style and text size are the system's, for the application to read.
    screen->setPreferredContentSizeCategory(ContentSizeCategory::accessibilityLarge);
    // The size is set on the screen and read through the application, so the two must not keep
    // separate values.
    EXPECT_EQ(app->preferredContentSizeCategory(), ContentSizeCategory::accessibilityLarge);
    EXPECT_TRUE(isAccessibilityCategory(app->preferredContentSizeCategory()));
    // Without a profile the screen goes back to the default phone.
    Screen::configure(nullptr);
    EXPECT_EQ(screen->bounds(), gfx::Rect(0, 0, 390, 844));
}

}  // namespace application_tests
