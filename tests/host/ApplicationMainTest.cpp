// The application main loop run in this process on the virtual clock, with a small application
// whose window shows a blue screen with an orange target view: the host's options, its
// folders, the commands reaching the application, and the messages for what goes wrong.
#include "platform/ui/ApplicationMain.h"

#include "platform/capture/AudioSession.h"
#include "platform/capture/Authorization.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/DeviceStorage.h"
#include "platform/device/HardwareButtons.h"
#include "platform/device/PairedWatch.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/layers/TextLayer.h"
#include "platform/location/LocationManager.h"
#include "platform/location/LocationManagerDelegate.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/Application.h"
#include "platform/ui/KeyCommand.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/watch/Session.h"
#include "platform/watch/WatchPeer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace application_main_tests {
namespace {

const gfx::Color kBlue{0, 0, 1, 1};
const gfx::Color kOrange{1, 0.5, 0, 1};
const gfx::Rect kTargetFrame{40, 100, 120, 80};
const gfx::Rect kBelowWindowFrame{40, 900, 120, 80};

// A queue's block waits for the main queue (or the test's end) to let it go.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;

    void wait() {
        std::unique_lock lock(mutex);
        opened.wait(lock, [&] { return open; });
    }
    void letGo() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
};

// What the application saw, in order.
struct Journal {
    std::vector<std::string> events;
    ui::LaunchOptions launchOptions;
    fs::path settingsFolderWhenMade;
    capture::AuthorizationStatus cameraAccessAtLaunch = capture::AuthorizationStatus::notDetermined;
    capture::AuthorizationStatus microphoneAccessAtLaunch = capture::AuthorizationStatus::notDetermined;
    // Set by a test before the run: a controller presented this many seconds after the launch; a
    // queue labelled as the session's kept busy until the main queue lets it go this many seconds
    // after the launch.
    double presentAfter = 0;
    double sessionBusyFor = 0;
    std::shared_ptr<dispatch::Queue> sessionQueue;
    // A block of a global queue kept running this many seconds; a location manager started this
    // many seconds after the launch.
    double globalBusyFor = 0;
    double locateAfter = 0;
    std::shared_ptr<location::LocationManager> locator;
    std::shared_ptr<location::LocationManagerDelegate> locatorDelegate;
    // The watch session's delivery of a message held until the main queue lets it go this many
    // seconds after the launch.
    double watchBusyFor = 0;
    // A frame's work on the queue the camera's frames pass through, posted this many seconds after
    // the launch and taking frameWorkTakes of real time; the clock's readings as it began and ended.
    double frameWorkAfter = 0;
    std::chrono::milliseconds frameWorkTakes{0};
    std::shared_ptr<dispatch::Queue> frameQueue;
    std::atomic<double> frameWorkBegan{-1}, frameWorkEnded{-1};
    std::shared_ptr<Gate> watchGate;
    std::shared_ptr<watch::SessionDelegate> watchDelegate;
};

// Hears the watch app's messages on the session's queue, held at the gate, and hands them to the
// main queue, as the camera hands on a crown turn.
class GatedWatchDelegate : public watch::SessionDelegate {
public:
    explicit GatedWatchDelegate(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}
    using watch::SessionDelegate::sessionDidReceiveMessage;
    void sessionActivationDidCompleteWith(const std::shared_ptr<watch::Session>&, watch::ActivationState,
                                          const std::optional<std::string>&) override {}
    void sessionDidBecomeInactive(const std::shared_ptr<watch::Session>&) override {}
    void sessionDidDeactivate(const std::shared_ptr<watch::Session>&) override {}
    void sessionDidReceiveMessage(const std::shared_ptr<watch::Session>&, const foundation::ValueDictionary&) override {
        journal_->watchGate->wait();
        auto journal = journal_;
        dispatch::Queue::main()->async([journal] { journal->events.push_back("watch message"); });
    }

private:
    std::shared_ptr<Journal> journal_;
};

class SheetController : public ui::ViewController {};

class TargetView : public ui::View {
public:
    TargetView(const gfx::Rect& frame, std::shared_ptr<Journal> journal) : View(frame), journal_(std::move(journal)) {}
    void touchesBegan(const ui::TouchSet&, const ui::Event&) override { journal_->events.push_back("touch began"); }
    void touchesMoved(const ui::TouchSet&, const ui::Event&) override { journal_->events.push_back("touch moved"); }
    void touchesEnded(const ui::TouchSet&, const ui::Event&) override { journal_->events.push_back("touch ended"); }

private:
    std::shared_ptr<Journal> journal_;
};

class RootController : public ui::ViewController {
public:
    explicit RootController(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}

    void viewDidLoad() override {
        view()->setBackgroundColor(kBlue);
        auto target = std::make_shared<TargetView>(kTargetFrame, journal_);
        target->setBackgroundColor(kOrange);
        view()->addSubview(target);
        // Texts that take no room, for the dump.
        auto label = ui::Label::make();
        label->setText("Say \"cheese\"");
        target->addSubview(label);
        auto text = layers::TextLayer::make();
        text->setString("ISO 100");
        target->layer()->addSublayer(text);
        // A target below the window's bottom, with a label over the whole of it.
        auto below = std::make_shared<TargetView>(kBelowWindowFrame, journal_);
        auto belowLabel = ui::Label::make();
        belowLabel->setText("Below the window");
        belowLabel->setFrame({{0, 0}, kBelowWindowFrame.size});
        below->addSubview(belowLabel);
        view()->addSubview(below);
    }

    std::vector<std::shared_ptr<ui::KeyCommand>> keyCommands() const override {
        auto journal = journal_;
        return {ui::KeyCommand::make("Reset", "r", ui::keyModifierCommand,
                                     [journal](const ui::KeyCommand&) { journal->events.push_back("key cmd+r"); })};
    }

private:
    std::shared_ptr<Journal> journal_;
};

class TestDelegate : public ui::ApplicationDelegate {
public:
    explicit TestDelegate(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {
        journal_->settingsFolderWhenMade = defaults::UserDefaults::storageFolder();
    }

    bool didFinishLaunching(ui::Application& application, const ui::LaunchOptions& options) override {
        journal_->launchOptions = options;
        journal_->cameraAccessAtLaunch = capture::Authorization::authorizationStatus(capture::MediaType::video);
        journal_->microphoneAccessAtLaunch = capture::Authorization::authorizationStatus(capture::MediaType::audio);
        window_ = ui::Window::make();
        window_->setRootViewController(std::make_shared<RootController>(journal_));
        window_->makeKeyAndVisible();
        auto journal = journal_;
        dispatch::Queue::main()->after(2, [journal] { journal->events.push_back("two seconds"); });
        if (journal->presentAfter > 0) {
            auto root = window_->rootViewController();
            dispatch::Queue::main()->after(journal->presentAfter, [journal, root] {
                journal->events.push_back("present");
                root->present(std::make_shared<SheetController>(), false);
            });
        }
        if (journal->sessionBusyFor > 0) {
            auto gate = std::make_shared<Gate>();
            journal->sessionQueue = dispatch::Queue::serial("session queue");
            journal->sessionQueue->async([gate] { gate->wait(); });
            dispatch::Queue::main()->after(journal->sessionBusyFor, [journal, gate] {
                journal->events.push_back("session let go");
                gate->letGo();
            });
        }
        if (journal->globalBusyFor > 0) {
            auto gate = std::make_shared<Gate>();
            dispatch::Queue::global(dispatch::QualityOfService::utility)->async([gate] { gate->wait(); });
            dispatch::Queue::main()->after(journal->globalBusyFor, [journal, gate] {
                journal->events.push_back("global let go");
                gate->letGo();
            });
        }
        if (journal->frameWorkAfter > 0) {
            journal->frameQueue = dispatch::Queue::serial("bufferFrame queue");
            dispatch::Queue::main()->after(journal->frameWorkAfter, [journal] {
                journal->frameQueue->async([journal] {
                    journal->frameWorkBegan = dispatch::Clock::now();
                    // Work that takes real time, as drawing a frame's picture does.
                    std::this_thread::sleep_for(journal->frameWorkTakes);
                    journal->frameWorkEnded = dispatch::Clock::now();
                });
            });
        }
        if (journal->watchBusyFor > 0) {
            journal->watchGate = std::make_shared<Gate>();
            journal->watchDelegate = std::make_shared<GatedWatchDelegate>(journal);
            const auto session = watch::Session::defaultSession();
            session->setDelegate(journal->watchDelegate);
            session->activate();
            dispatch::Queue::main()->after(journal->watchBusyFor, [journal] {
                journal->events.push_back("watch let go");
                journal->watchGate->letGo();
            });
        }
        if (journal->locateAfter > 0) {
            dispatch::Queue::main()->after(journal->locateAfter, [journal] {
                journal->events.push_back("start locating");
                journal->locatorDelegate = std::make_shared<location::LocationManagerDelegate>();
                journal->locator = location::LocationManager::make();
                journal->locator->setDelegate(journal->locatorDelegate);
                journal->locator->startUpdatingLocation();
            });
        }
        application.setIdleTimerDisabled(true);
        application.open(*foundation::URL::parse("https://example.com/help"));
        return true;
    }
    void applicationDidBecomeActive(ui::Application&) override { journal_->events.push_back("active"); }
    void applicationWillResignActive(ui::Application&) override { journal_->events.push_back("resign"); }
    void applicationDidEnterBackground(ui::Application&) override { journal_->events.push_back("background"); }
    void applicationWillTerminate(ui::Application&) override { journal_->events.push_back("terminate"); }
    bool openURL(ui::Application&, const foundation::URL& url, const ui::OpenURLOptions&) override {
        journal_->events.push_back("open " + url.string());
        return true;
    }
    void performActionForShortcutItem(ui::Application&, const ui::ShortcutItem& item,
                                      std::function<void(bool)> completion) override {
        journal_->events.push_back("quick-action " + item.type);
        if (completion) completion(true);
    }
    bool continueUserActivity(ui::Application&, const ui::UserActivity& activity, RestorationHandler) override {
        journal_->events.push_back("activity " + activity.activityType);
        return true;
    }
    std::shared_ptr<ui::Window> window() override { return window_; }
    void setWindow(std::shared_ptr<ui::Window> window) override { window_ = std::move(window); }

private:
    std::shared_ptr<Journal> journal_;
    std::shared_ptr<ui::Window> window_;
};

class ApplicationMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  ("orvela-host-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        device::HardwareButtons::reset();
        device::PairedWatch::reset();
    }
    void TearDown() override {
        if (journal_->watchGate) journal_->watchGate->letGo();
        watch::Session::resetDefaultSession();
        watch::WatchPeer::reset();
        ui::Application::resetShared();
        device::DeviceProfile::resetCurrent();
        device::DeviceStorage::setDataFolder({});
        fs::remove_all(folder_);
    }

    fs::path script(const std::string& text) {
        const auto path = folder_ / "script.txt";
        std::ofstream(path) << text;
        return path;
    }

    // Runs the main loop with the arguments after the program name; stderr is kept in errors_.
    int run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "orvela");
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        made_ = 0;
        ::testing::internal::CaptureStderr();
        const int status = ui::ApplicationMain(static_cast<int>(arguments.size()), argv.data(), [this] {
            ++made_;
            return std::make_shared<TestDelegate>(journal_);
        });
        errors_ = ::testing::internal::GetCapturedStderr();
        return status;
    }

    std::vector<std::string> withScript(const std::string& text, std::vector<std::string> more = {}) {
        std::vector<std::string> arguments{"--headless", "--home", folder_.string(), "--script", script(text).string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }

    fs::path folder_;
    std::shared_ptr<Journal> journal_ = std::make_shared<Journal>();
    int made_ = 0;
    std::string errors_;
};

std::vector<std::string> without(const std::vector<std::string>& events, const std::string& skipped) {
    std::vector<std::string> result;
    for (const auto& e : events) {
        if (e != skipped) result.push_back(e);
    }
    return result;
}

}  // namespace

TEST_F(ApplicationMainTest, SnapshotShowsTheScreenOfEachProfileAtItsScale) {
    const struct {
        std::string device;
        int width, height;
    } cases[] = {{"phone-notched", 1170, 2532}, {"phone-classic", 1242, 2208}, {"tablet", 2048, 2732}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        const auto file = folder_ / (c.device + ".png");
        ASSERT_EQ(run(withScript("snapshot " + file.string() + "\n", {"--device", c.device})), 0) << errors_;
        auto image = gfx::Bitmap::readPNG(file);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth(), c.width);
        EXPECT_EQ(image->pixelHeight(), c.height);
        const double scale = c.width / device::DeviceProfile::load(c.device)->screenSize.width;
        auto at = [&](double x, double y) {
            return image->pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
        };
        EXPECT_EQ(at(10, 10), (gfx::RGBA8{0, 0, 255, 255}));
        EXPECT_EQ(at(kTargetFrame.midX(), kTargetFrame.midY()).r, 255);
        EXPECT_EQ(at(kTargetFrame.midX(), kTargetFrame.midY()).b, 0);
        fs::create_directories(ORVELA_TEST_OUTPUT_DIR "/host");
        fs::copy_file(file, fs::path(ORVELA_TEST_OUTPUT_DIR "/host") / ("test-app-" + c.device + ".png"),
                      fs::copy_options::overwrite_existing);
    }
}

TEST_F(ApplicationMainTest, CommandsReachTheApplicationInOrder) {
    std::vector<foundation::ValueDictionary> watchMessages;
    device::PairedWatch::addReceiver([&](const foundation::ValueDictionary& m) { watchMessages.push_back(m); });
    std::vector<device::HardwareButton> taken;
    device::HardwareButtons::addHandler([&](device::HardwareButton b) {
        taken.push_back(b);
        return true;
    });

    const int status = run(withScript(R"(# every kind of request
open orvela://capturePhoto
activity com.zulk.orvela.focusScreen
quick-action com.zulk.orvela.capturePhoto
key cmd+r
key cmd+e
tap 100 140
tap 10 10
drag 50 110 150 170 0.1
button capture-primary
watch {"request": "capture", "count": 2, "nested": {"b": [1, 2.5, true, null]}}
state background
state active
wait 2
quit
tap 100 140
)"));
    EXPECT_EQ(status, 0) << errors_;
    EXPECT_EQ(errors_, "");
    const auto events = without(journal_->events, "touch moved");
    EXPECT_EQ(events, (std::vector<std::string>{
                          "active", "open orvela://capturePhoto", "activity com.zulk.orvela.focusScreen",
                          "quick-action com.zulk.orvela.capturePhoto", "key cmd+r",
                          // The tap at (10, 10) lands beside the target.
                          "touch began", "touch ended", "touch began", "touch ended",
                          "resign", "background", "active", "two seconds",
                          // After quit nothing more is read.
                          "resign", "background", "terminate"}))
        << ::testing::PrintToString(journal_->events);
    // A drag of 0.1 s moves once a frame.
    EXPECT_EQ(std::count(journal_->events.begin(), journal_->events.end(), "touch moved"), 6);
    EXPECT_EQ(taken, std::vector<device::HardwareButton>{device::HardwareButton::capturePrimary});
    ASSERT_EQ(watchMessages.size(), 1u);
    EXPECT_EQ(watchMessages[0].keys(), (std::vector<std::string>{"request", "count", "nested"}));
    EXPECT_EQ(watchMessages[0].find("count")->intValue(), 2);
    const auto* nested = watchMessages[0].find("nested")->ifDictionary();
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->find("b")->ifArray()->at(1).doubleValue(), 2.5);
}

TEST_F(ApplicationMainTest, BadLinesAreReportedAndTheRunGoesOn) {
    const auto file = folder_ / "after.png";
    const int status = run(withScript("tap 100 140\n"
                                      "tap 100\n"
                                      "\n"
                                      "tap 100 900\n"
                                      "fly away\n"
                                      "snapshot " + (folder_ / "missing-folder" / "x.png").string() + "\n"
                                      "button volume-up\n"
                                      "tap 100 140\n"
                                      "snapshot " + file.string() + "\n"));
    EXPECT_EQ(status, 1);
    EXPECT_NE(errors_.find("line 2: tap: expected X Y, got 1 argument\n"), std::string::npos) << errors_;
    EXPECT_NE(errors_.find("line 4: tap: 100 900 lies outside the screen (390 x 844 points)\n"), std::string::npos)
        << errors_;
    EXPECT_NE(errors_.find("line 5: unknown command \"fly\""), std::string::npos) << errors_;
    EXPECT_NE(errors_.find("line 6: snapshot: "), std::string::npos) << errors_;
    // A button nothing handles is recorded and mentioned, but is no error.
    EXPECT_EQ(errors_.find("line 7"), std::string::npos) << errors_;
    EXPECT_EQ(device::HardwareButtons::presses(), std::vector<device::HardwareButton>{device::HardwareButton::volumeUp});
    EXPECT_EQ(std::count(journal_->events.begin(), journal_->events.end(), "touch began"), 2);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(folder_ / "missing-folder"));
}

TEST_F(ApplicationMainTest, LaunchOptionsAndFoldersAreReadyBeforeTheApplication) {
    ASSERT_EQ(run(withScript("", {"--open", "orvela://capturePhoto", "--activity", "com.zulk.orvela.focusScreen",
                                  "--quick-action", "com.zulk.orvela.capturePhoto"})),
              0)
        << errors_;
    EXPECT_EQ(made_, 1);
    EXPECT_EQ(journal_->settingsFolderWhenMade, folder_ / "config");
    EXPECT_EQ(device::DeviceStorage::dataFolder(), folder_ / "data");
    EXPECT_TRUE(fs::is_directory(folder_ / "data"));

    const auto& options = journal_->launchOptions;
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(std::get<foundation::URL>(options.at(ui::LaunchOptionsKey::url)).string(), "orvela://capturePhoto");
    EXPECT_EQ(std::get<std::string>(options.at(ui::LaunchOptionsKey::userActivityType)), "com.zulk.orvela.focusScreen");
    EXPECT_EQ(std::get<ui::ShortcutItem>(options.at(ui::LaunchOptionsKey::shortcutItem)).type,
              "com.zulk.orvela.capturePhoto");

    // Settings written by the application land in the settings folder.
    defaults::UserDefaults::standard()->set(true, "written");
    EXPECT_TRUE(fs::exists(folder_ / "config" / "standard.json"));
}

TEST_F(ApplicationMainTest, AccessFlagsAndVolumeButtonsReachThePlatform) {
    capture::Authorization::reset();
    capture::AudioSession::shared()->reset();
    ASSERT_EQ(run(withScript("button volume-up\nbutton volume-up\nbutton volume-down\n",
                             {"--camera-access", "notDetermined", "--microphone-access", "denied"})),
              0)
        << errors_;
    EXPECT_EQ(journal_->cameraAccessAtLaunch, capture::AuthorizationStatus::notDetermined);
    EXPECT_EQ(journal_->microphoneAccessAtLaunch, capture::AuthorizationStatus::denied);
    // Each press moves the system volume one step; nothing else took them.
    EXPECT_FLOAT_EQ(capture::AudioSession::shared()->outputVolume(), 0.5f + capture::AudioSession::kVolumeStep);
    EXPECT_EQ(errors_.find("nothing handles it"), std::string::npos) << errors_;

    // Without the flags the statuses are left as they were; after the run the buttons are let go.
    capture::Authorization::reset();
    ASSERT_EQ(run(withScript("")), 0) << errors_;
    EXPECT_EQ(journal_->cameraAccessAtLaunch, capture::AuthorizationStatus::authorized);
    EXPECT_FALSE(device::HardwareButtons::press(device::HardwareButton::volumeUp));
    capture::Authorization::reset();
    capture::AudioSession::shared()->reset();
}

TEST_F(ApplicationMainTest, DumpWritesTheScreenTheSettingsAndTheHapticsAsText) {
    const auto first = folder_ / "first.txt";
    const auto second = folder_ / "second.txt";
    // The device turned: the window takes the landscape screen, and a turn the screen shown does
    // not allow (upside down on a phone) leaves it as it was.
    ASSERT_EQ(run(withScript("dump " + first.string() + "\nstate inactive\norient landscape-left\norient upside-down\n" +
                             "wait 0.5\ndump " + second.string() + "\n" + "dump " +
                             (folder_ / "missing-folder" / "x.txt").string() + "\n")),
              1)
        << errors_;
    EXPECT_NE(errors_.find("line 7: dump: "), std::string::npos) << errors_;
    const auto read = [](const fs::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto text = read(first);
    EXPECT_EQ(text.rfind("state active\norientation portrait\nsettings {}\nfeedback \nphotos ", 0), 0u) << text;
    EXPECT_NE(text.find("\ncontrollers application_main_tests::(anonymous namespace)::RootController\n"), std::string::npos) << text;
    // The views with their frames in the window, indented by depth.
    EXPECT_NE(text.find("\nview ui::Window (0, 0, 390, 844)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nview   ui::View [application_main_tests::(anonymous namespace)::RootController] (0, 0, 390, 844)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nview     application_main_tests::(anonymous namespace)::TargetView (40, 100, 120, 80)\n"), std::string::npos) << text;
    const auto turned = read(second);
    EXPECT_EQ(turned.rfind("state inactive\norientation landscape-left\n", 0), 0u) << turned;
    EXPECT_NE(turned.find("\nview ui::Window (0, 0, 844, 390)\n"), std::string::npos) << turned;
}

TEST_F(ApplicationMainTest, DumpShowsTextsOpenedURLsAndTheIdleTimer) {
    const auto file = folder_ / "texts.txt";
    ASSERT_EQ(run(withScript("dump " + file.string() + "\n")), 0) << errors_;
    std::ifstream in(file);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(text.find("\nopened-urls https://example.com/help\nidle-timer disabled\n"), std::string::npos) << text;
    // Under the view that shows them, at its depth: the text layer of its own layer, then the
    // label's line under the label's own.
    EXPECT_NE(text.find("\nview     application_main_tests::(anonymous namespace)::TargetView (40, 100, 120, 80)\n"
                        "text     layer \"ISO 100\"\n"
                        "view       ui::Label (40, 100, 0, 0) no-touches\n"
                        "text       label \"Say \\\"cheese\\\"\"\n"),
              std::string::npos)
        << text;
    // No camera is shown, so no camera line.
    EXPECT_EQ(text.find("\ncamera "), std::string::npos) << text;
}

// On the virtual clock the host gives a busy worker a moment of real time before each frame (see
// Host::letWorkersCatchUp): a queue held until the clock lets it go costs that moment every frame,
// so the holds below last a few frames, not seconds.
TEST_F(ApplicationMainTest, WaitUntilRunsTheLoopUntilTheConditionHoldsOrTheDeadlinePasses) {
    journal_->presentAfter = 0.05;
    journal_->sessionBusyFor = 0.15;
    const int status = run(withScript("wait-until presented SheetController 5\n"
                                      "key cmd+r\n"
                                      "wait-until idle 5\n"
                                      "activity after.idle\n"
                                      "wait-until presented RootController 0.5\n"
                                      "wait-until library-count >= 1 0.25\n"
                                      "activity after.deadlines\n"));
    EXPECT_EQ(status, 1);
    // Each wait ended with its condition, not before; the ones that could not be met failed their
    // lines at their deadlines, saying what was missing, and the run went on.
    EXPECT_EQ(without(journal_->events, "two seconds"),
              (std::vector<std::string>{"active", "present", "key cmd+r", "session let go", "activity after.idle",
                                        "activity after.deadlines", "resign", "background", "terminate"}))
        << ::testing::PrintToString(journal_->events);
    EXPECT_NE(errors_.find("line 5: wait-until presented RootController 0.5: not met within 0.5 s (on top: "
                           "application_main_tests::(anonymous namespace)::SheetController)\n"),
              std::string::npos)
        << errors_;
    EXPECT_NE(errors_.find("line 6: wait-until library-count >= 1 0.25: not met within 0.25 s"), std::string::npos)
        << errors_;
}

// A frame's work (the clipping picture drawn over the preview) is done within its frame: the
// clock stands still while it runs, however slow the machine, so that what it draws keeps up with
// the camera instead of lagging it by as much as the machine is slow.
TEST_F(ApplicationMainTest, TheClockWaitsForAFramesWork) {
    journal_->frameWorkAfter = 0.1;
    journal_->frameWorkTakes = std::chrono::milliseconds(40);
    ASSERT_EQ(run(withScript("wait 1\n")), 0) << errors_;
    EXPECT_NE(journal_->frameWorkBegan.load(), -1) << "the frame's work never ran";
    EXPECT_EQ(journal_->frameWorkEnded.load(), journal_->frameWorkBegan.load());
}

TEST_F(ApplicationMainTest, IdleWaitsForTheGlobalQueuesAndLocatedForAFixDelivered) {
    // The global queue is still held when the first wait gives up.
    journal_->globalBusyFor = 0.3;
    journal_->locateAfter = 0.5;
    const int status = run(withScript("wait-until located 0.25\n"
                                      "wait-until idle 5\n"
                                      "activity after.idle\n"
                                      "wait-until located 5\n"
                                      "activity after.located\n",
                                      {"--location", "48.8584,2.2945"}));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(without(journal_->events, "two seconds"),
              (std::vector<std::string>{"active", "global let go", "activity after.idle", "start locating",
                                        "activity after.located", "resign", "background", "terminate"}))
        << ::testing::PrintToString(journal_->events);
    EXPECT_NE(errors_.find("line 1: wait-until located 0.25: not met within 0.25 s (no position has reached the "
                           "application)\n"),
              std::string::npos)
        << errors_;
    EXPECT_EQ(errors_.find("line 4:"), std::string::npos) << errors_;
    ASSERT_TRUE(journal_->locator);
    EXPECT_TRUE(journal_->locator->location().has_value());
}

TEST_F(ApplicationMainTest, IdleWaitsForAWatchMessageToReachTheMainQueue) {
    // A crown turn crosses the watch session's queue on its way to the screen: a wait for idleness
    // right after the `watch` line must not end while the message is still on its way.
    watch::WatchPeer::setPaired(true);
    watch::WatchPeer::setWatchAppInstalled(true);
    watch::WatchPeer::setReachable(true);
    journal_->watchBusyFor = 0.15;
    const int status = run(withScript("wait-until idle 5\n"
                                      "watch {\"crownRotated\": 0.1}\n"
                                      "wait-until idle 5\n"
                                      "activity after.idle\n",
                                      {"--device", "phone-notched"}));
    EXPECT_EQ(status, 0) << errors_;
    EXPECT_EQ(without(journal_->events, "two seconds"),
              (std::vector<std::string>{"active", "watch let go", "watch message", "activity after.idle", "resign",
                                        "background", "terminate"}))
        << ::testing::PrintToString(journal_->events);
}

TEST_F(ApplicationMainTest, WaitUntilShownLooksForATextOnAViewThatCanBeSeen) {
    // The text layer's string and the label's text are on screen; a text nowhere fails its line.
    const int status = run(withScript("wait-until shown ISO 100 1\n"
                                      "wait-until shown Say \"cheese\" 1\n"
                                      "wait-until shown ISO 1000 0.25\n"));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors_.find("line 1:"), std::string::npos) << errors_;
    EXPECT_EQ(errors_.find("line 2:"), std::string::npos) << errors_;
    EXPECT_NE(errors_.find("line 3: wait-until shown ISO 1000 0.25: not met within 0.25 s (not shown)"), std::string::npos)
        << errors_;
}

// tap-shown touches a text where it is shown; one that lies outside the window is not shown, and
// its line fails saying so, touching nothing.
TEST_F(ApplicationMainTest, TapShownTouchesATextInsideTheWindowAndRefusesOneOutsideIt) {
    const int status = run(withScript("tap-shown Say \"cheese\"\n"
                                      "tap-shown Below the window\n"
                                      "tap-shown Nowhere\n"));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors_.find("line 1:"), std::string::npos) << errors_;
    EXPECT_NE(errors_.find("line 2: tap-shown: \"Below the window\" lies outside the window: it is not shown\n"),
              std::string::npos)
        << errors_;
    EXPECT_NE(errors_.find("line 3: tap-shown: nothing shows Nowhere\n"), std::string::npos) << errors_;
    EXPECT_EQ(without(journal_->events, "two seconds"),
              (std::vector<std::string>{"active", "touch began", "touch ended", "resign", "background", "terminate"}))
        << ::testing::PrintToString(journal_->events);
}

TEST_F(ApplicationMainTest, WhatCannotStartLaunchesNothing) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    } cases[] = {
        {{"--headless", "--script", "/nonexistent/script.txt"}, 1, "orvela: cannot read the script /nonexistent/script.txt"},
        {{"--headless", "--device", "phone-flip", "--script", "SCRIPT"}, 1, "orvela: unknown device profile \"phone-flip\""},
        {{"--headless", "--home", "HOME_FILE", "--script", "SCRIPT"}, 1, "orvela: "},
        {{"--window", "--script", "SCRIPT"}, 1, "orvela: cannot open a window: "},
        {{"--headless", "--window"}, 2, "orvela: --window and --headless exclude each other\nusage: orvela"},
        {{"--device"}, 2, "orvela: option --device needs a value\nusage: orvela"},
        {{"--open", "not a url"}, 2, "orvela: option --open needs an absolute URL, got \"not a url\""},
        {{"--fly"}, 2, "orvela: unknown argument \"--fly\"\nusage: orvela"},
    };
    // No display to open a window on.
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    ::unsetenv("DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    const auto scriptFile = script("quit\n");
    // A file where the home folder should be: its config folder cannot be made.
    const auto homeFile = folder_ / "plain-file";
    std::ofstream(homeFile) << "x";
    for (auto c : cases) {
        for (auto& argument : c.arguments) {
            if (argument == "SCRIPT") argument = scriptFile.string();
            if (argument == "HOME_FILE") argument = homeFile.string();
        }
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        EXPECT_EQ(run(c.arguments), c.status);
        EXPECT_EQ(errors_.rfind(c.message, 0), 0u) << errors_;
        EXPECT_EQ(made_, 0);
        EXPECT_TRUE(journal_->events.empty());
    }
    ::unsetenv("SDL_VIDEODRIVER");
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
}
}  // namespace application_main_tests
