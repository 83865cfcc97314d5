// The application: one shared instance that holds the delegate, the run state, the windows and
// the settings of the whole process (idle timer, interface orientation), opens URLs and hands
// requests from outside to the delegate.
//
// Whatever drives the application (the device host, tests) calls launch(), setState() and the
// receive… methods; the application then calls its delegate and posts the platform's
// notifications on the default notification centre, in the platform's order:
//   launch:           didFinishLaunching (delegate, then notification), then becoming active
//   becoming active:  state active, delegate, didBecomeActive notification
//   resigning:        delegate, willResignActive notification, state inactive
//   to background:    state background, delegate, didEnterBackground notification
//   to foreground:    delegate, willEnterForeground notification, state inactive
// A change across several states (active to background) runs every step in between.
#pragma once

#include "platform/foundation/URL.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/ApplicationState.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TraitCollection.h"
#include "platform/ui/Window.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Application : public Responder {
public:
    static constexpr const char* didFinishLaunchingNotification = "ApplicationDidFinishLaunchingNotification";
    static constexpr const char* didBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";
    static constexpr const char* willResignActiveNotification = "ApplicationWillResignActiveNotification";
    static constexpr const char* didEnterBackgroundNotification = "ApplicationDidEnterBackgroundNotification";
    static constexpr const char* willEnterForegroundNotification = "ApplicationWillEnterForegroundNotification";
    static constexpr const char* willTerminateNotification = "ApplicationWillTerminateNotification";
    static constexpr const char* didReceiveMemoryWarningNotification =
        "ApplicationDidReceiveMemoryWarningNotification";

    // The URL that opens the application's page in the system settings.
    static constexpr const char* openSettingsURLString = "app-settings:";

    // The process's application, made on first use.
    static std::shared_ptr<Application> shared();
    // Replaces the shared application by a fresh one (tests; the host before a new launch).
    static void resetShared();

    // The delegate is kept for the life of the application.
    std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate);

    // ---- Run state ---------------------------------------------------------------------------
    ApplicationState applicationState() const { return state_; }
    bool isLaunched() const { return launched_; }
    // Launches: the delegate's willFinishLaunching and didFinishLaunching, the did-finish-launching
    // notification, then the application becomes active. Returns the delegate's answer to
    // didFinishLaunching. A second call does nothing and returns false.
    bool launch(const LaunchOptions& options = {});
    // Moves to the state through every step in between (see above). Before launch it does nothing.
    void setState(ApplicationState state);
    // Tells the delegate and the observers that the process ends.
    void terminate();
    bool isTerminated() const { return terminated_; }
    // Tells the view controllers of every window and the observers to free what they can.
    void receiveMemoryWarning();

    // ---- Requests from outside ---------------------------------------------------------------
    // A URL that another application opens in this one: the delegate's openURL. Returns its answer.
    bool receiveURL(const foundation::URL& url, const OpenURLOptions& options = {});
    // A home-screen quick action: the delegate's performActionForShortcutItem; `completion` gets
    // the delegate's report (false when there is no delegate).
    void receiveShortcutItem(const ShortcutItem& item, std::function<void(bool)> completion = {});
    // A user activity: the delegate's continueUserActivity. Returns its answer.
    bool receiveUserActivity(const UserActivity& activity);

    // ---- Opening URLs ------------------------------------------------------------------------
    // The application's own URL schemes: a URL of one of them that the application opens comes
    // back to its delegate's openURL.
    void registerURLScheme(std::string scheme);
    const std::vector<std::string>& urlSchemes() const { return ownSchemes_; }
    // Schemes of other applications present on the device (web, mail, maps and settings pages
    // are always present).
    void registerInstalledScheme(std::string scheme);
    bool canOpenURL(const foundation::URL& url) const;
    // Opens a URL. One of the application's own schemes: the delegate's openURL runs on the next
    // turn of the main queue. Any other that can open: recorded in openedURLs(), as the system
    // would hand it to another application. The completion runs on the next turn of the main
    // queue with whether the URL was opened.
    void open(const foundation::URL& url, std::function<void(bool success)> completion = {});
    // Every URL handed to another application, in order.
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    void clearOpenedURLs() { openedURLs_.clear(); }

    // ---- Process-wide settings ---------------------------------------------------------------
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool disabled) { idleTimerDisabled_ = disabled; }
    ContentSizeCategory preferredContentSizeCategory() const;

    // The interface orientation of the application's scene (the same for all its windows).
    InterfaceOrientation interfaceOrientation() const { return orientation_; }
    // Turns the interface, as a rotation of the device does: only to an orientation that the top
    // view controller of the key window supports. The windows take the new screen bounds and
    // their view controllers are told the new size inside a transition of 0.3 s (or none when
    // not animated). Returns whether the interface turned. The device's orientation is kept
    // either way, so that an interface held back by the screen shown can follow it later.
    bool setInterfaceOrientation(InterfaceOrientation orientation, bool animated = true);
    // The orientation the device was last turned to (unknown until it is turned).
    InterfaceOrientation deviceOrientation() const { return deviceOrientation_; }
    // Turns the interface to the device's orientation where the screen shown now allows it: after
    // a screen that kept the interface from turning has gone, as a presented controller's
    // dismissal does. Returns whether the interface turned.
    bool attemptRotationToDeviceOrientation();

    // ---- Windows -----------------------------------------------------------------------------
    // The windows that have been shown or given a root view controller, in that order.
    std::vector<std::shared_ptr<Window>> windows() const;
    std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }

    // Events for the key window.
    bool sendKeyCommand(std::string_view input, unsigned modifierFlags);
    // Typed text for the first responder when it edits text; false when none does.
    bool insertText(std::string_view text);

    std::shared_ptr<Responder> nextResponder() const override;

    Application();
    ~Application() override;

private:
    friend class Window;
    void windowDidBecomeVisible(const std::shared_ptr<Window>& window);
    void addWindow(const std::shared_ptr<Window>& window);
    void windowDidBecomeKey(const std::shared_ptr<Window>& window);
    void windowDidHide(const Window* window);
    void becomeActive();
    void resignActive();
    void enterBackground();
    void enterForeground();
    void post(const char* name);

    std::shared_ptr<ApplicationDelegate> delegate_;
    ApplicationState state_ = ApplicationState::inactive;
    bool launched_ = false;
    bool terminated_ = false;
    bool idleTimerDisabled_ = false;
    InterfaceOrientation orientation_ = InterfaceOrientation::portrait;
    InterfaceOrientation deviceOrientation_ = InterfaceOrientation::unknown;
    std::vector<std::string> ownSchemes_;
    std::vector<std::string> installedSchemes_;
    std::vector<std::string> openedURLs_;
    std::vector<std::weak_ptr<Window>> windows_;
    std::weak_ptr<Window> keyWindow_;
};

}  // namespace ui
